// libFuzzer target: any bytes as a Windows program (scripts/fuzz.sh). The
// PE reader must end with an image or one line saying what is wrong, never
// crash or read outside the bytes; what it found then goes through the
// runtime table as a program's needs would.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "needs/program_needs.h"
#include "pe/app_config.h"
#include "pe/pe_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace runvane;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  pe::MemorySource source(bytes);
  const pe::PeReadResult read = pe::ReadPeImage(source);
  if (!read.image) {
    if (read.error.empty() || read.error.find('\n') != std::string::npos) __builtin_trap();
  } else {
    // Each import in turn absent, in the folder, or there for another processor.
    needs::NeedsOf(*read.image, "Fuzz.exe", {},
                   [](const std::string& dll) { return static_cast<needs::InFolder>(dll.size() % 3); });
  }
  // The same bytes as the files beside a program.
  pe::SupportedRuntimes(bytes);
  const auto config = pe::ParseRuntimeConfig(bytes);
  if (config.frameworks) {
    needs::SideFiles side;
    side.frameworks = *config.frameworks;
    pe::PeImage image;
    needs::NeedsOf(image, "Fuzz.exe", side, {});
  }
  return 0;
}
