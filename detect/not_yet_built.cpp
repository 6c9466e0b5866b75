// Detectors whose catalogues are not built yet leave their lists empty.
#include "detect/detectors.h"

namespace runvane::detect {

void DetectLegacy(const platform::Machine&, ResultList&) {}

}  // namespace runvane::detect
