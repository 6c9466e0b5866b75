// A small Windows image made in memory for the PE reader's tests: the
// headers, one section, and in it whatever tables a test asks for (imports,
// delay imports, a manifest resource, a CLR header with its metadata).
// The layout follows the PE/COFF and CLI metadata formats; every offset
// the reader checks is known to the test (see the members).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace runvane::testing {

struct PeImageSpec {
  std::uint16_t machine = 0x014c;
  bool pe32Plus = false;
  bool dll = false;
  std::uint16_t subsystem = 2;
  std::uint16_t subsystemMajor = 5, subsystemMinor = 1;
  std::uint8_t linkerMajor = 14, linkerMinor = 38;
  std::vector<std::string> imports;
  std::vector<std::string> delayImports;
  std::string manifest;  // RT_MANIFEST resource 1 when not empty
  // A CLR header with metadata: its version string, assembly references
  // (name, major, minor) and the TargetFrameworkAttribute value (none when empty).
  bool clr = false;
  std::string metadataVersion = "v4.0.30319";
  struct Ref {
    std::string name;
    std::uint16_t major, minor;
  };
  std::vector<Ref> assemblyRefs;
  std::string targetFramework;
};

struct BuiltImage {
  std::string bytes;
  std::uint32_t importTableOffset = 0;  // file offset of the import descriptors
  std::uint32_t sectionOffset = 0;      // file offset of the section's data
};

BuiltImage BuildPeImage(const PeImageSpec& shape);

}  // namespace runvane::testing
