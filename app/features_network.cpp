// The Network menu: the window's context handed to netinfo/ with the web
// addresses this build holds.
#include "app/features.h"
#include "netinfo/network_commands.h"
#include "web/web_addresses.h"

namespace runvane::features {

void NetworkMenuCommand(CommandContext& c, int index) {
  netinfo::NetworkMenuCommand(c, web::BuiltInAddresses(), index);
}

}  // namespace runvane::features
