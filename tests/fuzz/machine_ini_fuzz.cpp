// libFuzzer target: any bytes as a machine.ini (scripts/fuzz.sh), parsed
// and each section read into a snapshot machine as LoadSnapshot does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/snapshot/fact_sections.h"
#include "platform/snapshot/machine_ini.h"
#include "platform/snapshot/snapshot_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runvane::platform;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const IniParseResult ini = ParseMachineIni(text);
  if (!ini.ok) return 0;
  SnapshotMachine machine;
  for (const IniSection& section : ini.sections) ReadFactSection(section, machine);
  machine.Session();
  machine.Hardware();
  machine.Os();
  return 0;
}
