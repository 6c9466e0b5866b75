// Commands whose features are not built yet: the menu items are there and
// reach these points with their context and index, and nothing happens.
#include "app/features.h"

namespace runvane::features {

void NetworkMenuCommand(CommandContext&, int) {}

}  // namespace runvane::features
