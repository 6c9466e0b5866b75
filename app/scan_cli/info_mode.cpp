// --info: the hardware text, an empty line and the operating-system text,
// as the HW Info and OS Info boxes show them (CR LF line breaks).
#include "app/scan_cli/open_machine.h"
#include "sysinfo/hw_info.h"
#include "sysinfo/os_info.h"

namespace runvane::scan_cli {

int RunInfo(const Options& options, const Host& host) {
  const auto opened = OpenMachine(options, host);
  if (!opened) return 2;
  const auto& m = *opened->machine;
  const std::string text = sysinfo::BuildHwInfo(m) + "\r\n\r\n" + sysinfo::BuildOsInfo(m) + "\r\n";
  if (const int status = FaultStatus(*opened)) return status;
  return Emit(text, options.output, host);
}

}  // namespace runvane::scan_cli
