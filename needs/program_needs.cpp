#include "needs/program_needs.h"

#include <algorithm>

#include "common/text.h"

namespace runvane::needs {
namespace {

void AddOnce(std::vector<std::string>& list, const std::string& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

Requirement LineRequirement(const std::string& name, const std::optional<std::string>& minimum,
                            const std::optional<std::string>& below = std::nullopt) {
  Requirement r;
  r.name = name;
  r.text = minimum ? name + ">=" + *minimum : name;
  r.minimum = minimum;
  r.below = below;
  return r;
}

// A Visual C++ generation for one architecture: "Visual C++ 2013 (x86)".
Need VcNeed(const std::string& generation, const std::string& arch, const pe::PeImage& image,
            const std::string& because) {
  Need need;
  need.runtime = generation + " " + arch;
  const VcGeneration* g = FindVcGeneration(generation);
  // Toolset 14.N writes linker version 14.N; other linkers (GNU ld) say nothing about it.
  if (g && g->minimumFromLinker) {
    need.minimum = "14." + std::to_string(image.linkerMajor == 14 ? image.linkerMinor : 0);
  }
  if (g) {
    for (const char* line : g->lines) need.lines.push_back(LineRequirement(ReplaceAll(line, "{}", arch), need.minimum));
  }
  need.because.push_back(because);
  return need;
}

// "v4.0.30319" -> "4.0.30319"; ".NETFramework,Version=v4.0,Profile=Client" -> "4.0".
std::string VersionAfterV(std::string_view text) {
  const auto v = text.rfind('v');
  if (v == std::string_view::npos) return {};
  text.remove_prefix(v + 1);
  text = text.substr(0, text.find(','));
  const LineVersion split = SplitLineVersion("x " + std::string(text));
  return split.version.value_or("");
}

// The leading number of a dotted part, 0 when there is none; long runs
// of digits are cut, so that a damaged file cannot overflow it.
unsigned long PartNumber(std::string_view part) {
  unsigned long n = 0;
  for (std::size_t i = 0; i < part.size() && i < 9 && part[i] >= '0' && part[i] <= '9'; ++i) {
    n = n * 10 + static_cast<unsigned long>(part[i] - '0');
  }
  return n;
}

std::string MajorMinor(const std::string& version, int parts) {
  std::string out;
  int seen = 0;
  for (const char c : version) {
    if (c == '.' && ++seen == parts) break;
    out += c;
  }
  return out;
}

// The next major version: "8.0.1" -> "9".
std::string NextMajor(const std::string& version) { return std::to_string(PartNumber(version) + 1); }

// The next minor version: "8.0.1" -> "8.1".
std::string NextMinor(const std::string& version) {
  const auto dot = version.find('.');
  if (dot == std::string::npos) return NextMajor(version);
  return std::to_string(PartNumber(version)) + "." +
         std::to_string(PartNumber(std::string_view(version).substr(dot + 1)) + 1);
}

// One .NET Framework runtime line: the 1.x, 2.0-3.5 and 4.x families, each
// a range of ".NET Framework N" lines.
Need FrameworkNeed(const std::string& clrVersion, std::string minimum, const std::string& because) {
  Need need;
  if (clrVersion.starts_with("1.")) {
    need.runtime = ".NET Framework 1.x";
    need.below = "2.0";
    if (minimum.empty()) minimum = MajorMinor(clrVersion, 2);
  } else if (clrVersion.starts_with("2.")) {
    need.runtime = ".NET Framework 2.0-3.5";
    need.below = "4";
    if (minimum.empty()) minimum = "2.0";
  } else {
    need.runtime = ".NET Framework 4.x";
    if (minimum.empty()) minimum = "4.0";
  }
  need.minimum = minimum;
  need.lines.push_back(LineRequirement(".NET Framework", need.minimum, need.below));
  need.because.push_back(because);
  return need;
}

// The highest 3.0/3.5 framework assembly a 2.0 program references
// (System.Core 3.5.0.0, PresentationFramework 3.0.0.0), or "".
std::string Clr2Minimum(const pe::ClrInfo& clr) {
  std::string best;
  for (const auto& ref : clr.assemblyRefs) {
    const bool framework =
        ref.name.starts_with("System") || ref.name.starts_with("Presentation") || ref.name == "WindowsBase";
    if (!framework || CompareVersions(ref.version, "3.0") < 0 || CompareVersions(ref.version, "3.5.99") > 0) {
      continue;
    }
    const std::string version = MajorMinor(ref.version, 2);
    if (best.empty() || CompareVersions(version, best) > 0) best = version;
  }
  return best;
}

void AddDotNetNeeds(const pe::PeImage& image, const std::string& fileName, const SideFiles& side, FileNeeds& out) {
  // A shared framework of .NET (Core) and .NET 5 and later, with its roll-forward rule.
  for (const auto& f : side.frameworks) {
    const char* line = SharedFrameworkLine(f.name);
    Need need;
    need.runtime = line ? line : f.name;
    need.minimum = f.version;
    if (f.rollForward == "Minor" || f.rollForward == "LatestMinor") need.below = NextMajor(f.version);
    if (f.rollForward == "LatestPatch" || f.rollForward == "Disable") need.below = NextMinor(f.version);
    need.lines.push_back(LineRequirement(need.runtime, need.minimum, need.below));
    need.because.push_back(side.runtimeConfigName);
    MergeNeed(out.needs, need);
  }
  // The .exe.config decides which Framework loads a program, in its order of preference.
  if (!side.supportedRuntimes.empty() && !image.isDll) {
    Need need;
    for (const auto& runtime : side.supportedRuntimes) {
      const std::string minimum = runtime.sku.empty() ? "" : VersionAfterV(runtime.sku);
      Need one = FrameworkNeed(VersionAfterV(runtime.version), minimum, side.configName);
      if (need.lines.empty())
        need = one;
      else
        need.lines.push_back(one.lines.front());
    }
    MergeNeed(out.needs, need);
  } else if (image.clr) {
    const std::string& target = image.clr->targetFramework;
    if (target.starts_with(".NETCoreApp") || target.starts_with(".NETStandard")) {
      // A .NET (Core) program names its runtime in its runtimeconfig.json; a
      // library runs on what its host loads.
      if (!image.isDll && side.frameworks.empty()) {
        const std::string version = VersionAfterV(target);
        Need need;
        need.runtime = ".NET Runtime";
        need.minimum = version;
        need.below = NextMajor(version);
        need.lines.push_back(LineRequirement(need.runtime, need.minimum, need.below));
        need.because.push_back(fileName);
        MergeNeed(out.needs, need);
      }
    } else {
      const std::string clrVersion = VersionAfterV(image.clr->metadataVersion);
      std::string minimum = target.starts_with(".NETFramework") ? VersionAfterV(target) : "";
      if (clrVersion.starts_with("2.")) minimum = Clr2Minimum(*image.clr);
      MergeNeed(out.needs, FrameworkNeed(clrVersion, minimum, fileName));
    }
  }
  // The XNA Framework by the version of the assemblies referenced.
  if (image.clr) {
    for (const auto& ref : image.clr->assemblyRefs) {
      if (!ref.name.starts_with("Microsoft.Xna.Framework")) continue;
      const std::string version = MajorMinor(ref.version, 2);
      Need need;
      need.runtime = "Microsoft XNA Framework v" + version;
      need.lines.push_back(LineRequirement(need.runtime, std::nullopt));
      need.because.push_back(ref.name);
      MergeNeed(out.needs, need);
    }
  }
}

}  // namespace

std::string ArchitectureMark(std::uint16_t machine) {
  switch (machine) {
    case pe::kMachineX86:
      return "(x86)";
    case pe::kMachineX64:
      return "(x64)";
    case pe::kMachineArm64:
      return "(arm64)";
  }
  return {};
}

void MergeNeed(std::vector<Need>& needs, const Need& need) {
  const auto same = std::find_if(needs.begin(), needs.end(), [&](const Need& n) { return n.runtime == need.runtime; });
  if (same == needs.end()) {
    needs.push_back(need);
    return;
  }
  if (need.minimum && (!same->minimum || CompareVersions(*need.minimum, *same->minimum) > 0)) {
    same->minimum = need.minimum;
    for (auto& line : same->lines) {
      line.minimum = need.minimum;
      line.text = line.name + ">=" + *need.minimum;
    }
  }
  for (const auto& dll : need.dlls) AddOnce(same->dlls, dll);
  for (const auto& because : need.because) AddOnce(same->because, because);
}

FileNeeds NeedsOf(const pe::PeImage& image, const std::string& fileName, const SideFiles& side,
                  const std::function<InFolder(const std::string& dll)>& inProgramFolder) {
  FileNeeds out;
  const std::string arch = ArchitectureMark(image.machine);
  std::vector<std::string> imported;
  for (const auto* list : {&image.imports, &image.delayImports}) {
    for (const auto& name : *list) AddOnce(imported, ToLower(name));
  }
  for (const auto& dll : imported) {
    if (dll.ends_with(".exe")) {
      out.hosts.push_back(dll);
      continue;
    }
    // Every .NET assembly imports the CLR's loader, which comes with the
    // .NET runtime its metadata names (judged below).
    if (image.clr && dll == "mscoree.dll") continue;
    const InFolder place = inProgramFolder ? inProgramFolder(dll) : InFolder::No;
    if (place == InFolder::Yes) {
      out.local.push_back(dll);
      continue;
    }
    if (place == InFolder::OtherMachine) out.otherMachine.push_back(dll);
    const DllRow* row = FindDllRow(dll);
    if (!row) {
      // A DLL of another processor is named as such, not searched for again.
      if (place == InFolder::No) out.dlls.push_back(dll);
      continue;
    }
    if (row->metBy == MetBy::Lines) {
      MergeNeed(out.needs, VcNeed(row->runtime, arch, image, dll));
      continue;
    }
    Need need;
    need.runtime = row->perArchitecture ? std::string(row->runtime) + " " + arch : row->runtime;
    need.metBy = row->metBy;
    need.dlls.push_back(dll);
    need.because.push_back(dll);
    MergeNeed(out.needs, need);
  }
  for (const auto& assembly : image.dependentAssemblies) {
    if (const char* runtime = AssemblyRuntime(assembly.name)) {
      MergeNeed(out.needs, VcNeed(runtime, arch, image, assembly.name));
    }
  }
  AddDotNetNeeds(image, fileName, side, out);
  return out;
}

}  // namespace runvane::needs
