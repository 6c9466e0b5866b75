// runvane-pe-dump FILE...: what the PE reader takes from each file, one JSON
// object per line, for the agreement test against python3-pefile
// (pefile_agreement.py):
//   {"path": P, "machine": 332, "subsystem": 2, "imports": [...], "delay_imports": [...],
//    "clr": "v4.0.30319" or null, "assembly_refs": [...], "target_framework": T}
// or {"path": P, "error": "not a Windows program (no MZ header)"}.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "pe/pe_reader.h"

int main(int argc, char** argv) {
  using runvane::pe::OpenFileSource;
  for (int i = 1; i < argc; ++i) {
    nlohmann::ordered_json j;
    j["path"] = argv[i];
    const auto source = OpenFileSource(argv[i]);
    const auto read = source ? runvane::pe::ReadPeImage(*source) : runvane::pe::PeReadResult{{}, "cannot be opened"};
    if (!read.image) {
      j["error"] = read.error;
    } else {
      const auto& image = *read.image;
      j["machine"] = image.machine;
      j["subsystem"] = image.subsystem;
      j["imports"] = image.imports;
      j["delay_imports"] = image.delayImports;
      j["clr"] = image.clr ? nlohmann::ordered_json(image.clr->metadataVersion) : nlohmann::ordered_json(nullptr);
      if (image.clr) {
        nlohmann::ordered_json refs = nlohmann::ordered_json::array();
        for (const auto& ref : image.clr->assemblyRefs) refs.push_back(ref.name + " " + ref.version);
        j["assembly_refs"] = refs;
        j["target_framework"] = image.clr->targetFramework;
      }
      nlohmann::ordered_json manifest = nlohmann::ordered_json::array();
      for (const auto& a : image.dependentAssemblies)
        manifest.push_back(a.name + " " + a.version + " " + a.processorArchitecture);
      j["manifest"] = manifest;
    }
    std::puts(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
  }
  return 0;
}
