/*
 * Answers the Network menu: NetworkMenuCommand builds the chosen item's text afresh and ShowInfo
 * puts it in an information box with an OK button, titled "Runvane [topic]".
 */
#include "netinfo/network_commands.h"

#include <string>

#include "netinfo/adapter_info.h"
#include "netinfo/public_address.h"
#include "netinfo/share_list.h"

namespace runvane::netinfo {
namespace {

void ShowInfo(CommandContext& c, const char* topic, const std::string& text) {
  c.desktop.ShowMessage(
      {std::string("Runvane [") + topic + "]", text, desktop::MessageIcon::Information, desktop::MessageButtons::Ok});
}

}  // namespace

void NetworkMenuCommand(CommandContext& c, const web::WebAddresses& addresses, int index) {
  switch (index) {
    case 0:
      return ShowInfo(c, "Public IP Address", GetPublicAddress(c.desktop, addresses));
    case 2:
      return ShowInfo(c, "Network Info", BuildNetworkInfo(c.machine, c.caps.Win2000));
    case 3:
      // The share list lets the window's pending messages run after each share is read.
      return ShowInfo(c, "Network Shares", BuildShareList(c.machine, [&c] { c.desktop.ProcessPendingMessages(); }));
    // Index 1 is the separator; it and any index beyond 3 show nothing.
    default:
      return;
  }
}

}  // namespace runvane::netinfo
