// --network: the texts of the Network menu's boxes, an empty line between
// two: the public address (with --public-address), the adapter text, the
// share list; CR LF line breaks and one at the end.
#include "app/scan_cli/open_machine.h"
#include "netinfo/adapter_info.h"
#include "netinfo/share_list.h"
#include "platform/os_version.h"

namespace runvane::scan_cli {

int RunNetwork(const Options& options, const Host& host) {
  if (options.publicAddress && !host.publicAddress) {
    return NoteFailure("--public-address: only the Windows build asks the web service");
  }
  const auto opened = OpenMachine(options, host);
  if (!opened) return 2;
  const auto& m = *opened->machine;
  std::string out;
  if (options.publicAddress) out = host.publicAddress() + "\r\n\r\n";
  out += netinfo::BuildNetworkInfo(m, platform::IsWin2000(m)) + "\r\n\r\n" + netinfo::BuildShareList(m);
  if (!out.ends_with("\r\n")) out += "\r\n";
  if (const int status = FaultStatus(*opened)) return status;
  return Emit(out, options.output, host);
}

}  // namespace runvane::scan_cli
