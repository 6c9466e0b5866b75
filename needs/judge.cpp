/*
 * Turns a read program record into a verdict for one machine: first whether the image can run here
 * at all (processor, WOW64, ARM64 emulation, minimum Windows version), then each runtime need and
 * each imported DLL. The constructor takes the OS version and the installed versions once, and
 * requirement results are cached across Verdict calls, so one Judge serves every program of a run.
 * When the OS version is unknown, the checks against it are skipped or count as met. DLLs are
 * probed in the system folder of the program's own architecture, reached through SysNative where
 * this view of the machine needs it.
 */
#include "needs/judge.h"

#include <algorithm>

#include "common/text.h"
#include "platform/architecture.h"
#include "platform/os_version.h"
#include "platform/paths.h"
#include "scan/installed_version.h"

namespace runvane::needs {
namespace {

// One row of the name table: a major.minor pair and the release name WindowsName gives it.
struct WindowsRelease {
  unsigned major;
  unsigned minor;
  const char* name;
};
const WindowsRelease kReleases[] = {
    {3, 10, "Windows NT 3.1"},
    {3, 50, "Windows NT 3.5"},
    {3, 51, "Windows NT 3.51"},
    {4, 0, "Windows NT 4.0"},
    {5, 0, "Windows 2000"},
    {5, 1, "Windows XP"},
    {5, 2, "Windows XP x64 / Server 2003"},
    {6, 0, "Windows Vista"},
    {6, 1, "Windows 7"},
    {6, 2, "Windows 8"},
    {6, 3, "Windows 8.1"},
    {10, 0, "Windows 10"},
};

// Compares the major first and the minor only on a tie: 6.1 against 5.2 is true from the majors
// alone, while 6.0 against 6.1 is false on the minor.
bool AtLeast(const platform::OsVersionInfo& os, unsigned major, unsigned minor) {
  return os.major != major ? os.major > major : os.minor >= minor;
}

// No ARM64 desktop Windows came before Windows 10.
constexpr WindowsVersion kFirstArm64Windows{10, 0};

// "14.44.35211.0" -> "14.44"
std::string MajorMinor(const std::string& version) {
  // Cuts before the second dot; a version with no dot, or with only one, comes back whole, since
  // substr with npos keeps the rest.
  const auto first = version.find('.');
  return first == std::string::npos ? version : version.substr(0, version.find('.', first + 1));
}

}  // namespace

// Exact pairs only: 6.4 matches no row and reads "Windows 6.4".
std::string WindowsName(unsigned major, unsigned minor) {
  for (const auto& r : kReleases) {
    if (r.major == major && r.minor == minor) return r.name;
  }
  return "Windows " + std::to_string(major) + "." + std::to_string(minor);
}

// A program that cannot run here fails outright; otherwise every need must be met, and an empty
// list counts as met.
bool ProgramVerdict::AllMet() const {
  if (!runsHere) return false;
  for (const auto& n : needs) {
    if (!n.met) return false;
  }
  return true;
}

// os_ stays empty when the machine gives no OS version, and later checks then read that as no
// version limit.
Judge::Judge(const platform::Machine& machine, const ScanLists& lists, WindowsParts windowsParts)
    : machine_(machine),
      lists_(lists),
      installed_(InstalledVersions(machine, lists)),
      windowsParts_(windowsParts),
      os_(machine.QueryOsVersion()) {}

// The file on disk decides first. Only a ByVersion judge then trusts the table of Windows' parts:
// a DLL the table does not list stays absent, and a listed one is present when the OS version is
// unknown or new enough.
bool Judge::InSystemFolder(const std::string& dll, const std::string& probeFolder) const {
  if (platform::FsoFileExists(machine_, probeFolder + dll)) return true;
  if (windowsParts_ != WindowsParts::ByVersion) return false;
  const auto since = WindowsDllSince(dll);
  return since && (!os_ || AtLeast(*os_, since->major, since->minor));
}

// Reads os_ unguarded, so its callers call it only once the OS version is known.
std::string Judge::TooOld(const std::string& what, const WindowsVersion& since) const {
  return what + ": needs " + WindowsName(since.major, since.minor) + " or newer, this is " +
         WindowsName(os_->major, os_->minor);
}

bool Judge::MeetsLines(const std::vector<Requirement>& lines, NeedVerdict& verdict) const {
  std::string firstFound;
  for (const auto& requirement : lines) {
    // The same requirement comes back for program after program of a folder.
    const std::string key =
        requirement.name + '\n' + requirement.minimum.value_or("") + '\n' + requirement.below.value_or("");
    // The newline-joined key keeps name, minimum and bound apart, and an absent minimum keys like
    // an empty one; the map is mutable so the const Verdict can fill it program after program.
    auto known = checked_.find(key);
    if (known == checked_.end()) {
      known = checked_.emplace(key, CheckRequirement(requirement, lists_, installed_)).first;
    }
    const RequirementResult& result = known->second;
    // The first met line wins and ends the search, so later lines are not looked at.
    if (result.met) {
      // A line without a version, its entry without one either: installed, version unknown.
      if (!result.version.empty()) verdict.found = result.version;
      return true;
    }
    // "found 3.5, 4.0": what the machine has instead, for the first that holds any version.
    if (firstFound.empty() && !result.versions.empty()) firstFound = Join(result.versions, ", ");
  }
  // Reached only on failure: found then names the versions the machine has instead, or stays empty
  // when no line had any.
  if (!firstFound.empty()) verdict.found = firstFound;
  return false;
}

NeedVerdict Judge::RuntimeVerdict(const Need& need, const std::string& arch, const std::string& systemFolder,
                                  const std::string& probeFolder) const {
  NeedVerdict v;
  v.name = need.runtime;
  v.minimum = need.minimum;
  v.below = need.below;
  v.because = need.because;
  switch (need.metBy) {
    case MetBy::Lines:
      v.met = MeetsLines(need.lines, v);
      break;
    case MetBy::SystemFolder:
      v.met = true;
      // The probe is called before the &&, so every DLL is looked for even after one fails; an
      // empty list leaves the need met, with the system folder as found.
      for (const auto& dll : need.dlls) v.met = InSystemFolder(dll, probeFolder) && v.met;
      if (v.met) {
        v.found = systemFolder;
        v.foundKind = FoundKind::Folder;
      }
      break;
    case MetBy::UniversalCrt:
      // Three tiers: Windows 10 or later carries the runtime; failing that, ucrtbase.dll in the
      // system folder; failing that, an installed entry of the redistributable.
      if (platform::IsWin10OrLater(machine_)) {
        v.met = true;
        v.found = "Windows 10";
        v.foundKind = FoundKind::Windows;
      } else if (InSystemFolder("ucrtbase.dll", probeFolder)) {
        v.met = true;
        v.found = systemFolder;
        v.foundKind = FoundKind::Folder;
      } else {
        // The 2015-2022 redistributable installs it before Windows 10; the
        // redistributable is what "found" names, not its version alone.
        const VcGeneration* vc = FindVcGeneration("Visual C++ 2015-2022");
        const std::string runtime = std::string(vc->runtime) + " " + arch;
        std::vector<Requirement> lines;
        // Each of the generation's lines, with {} replaced by the architecture mark and no minimum
        // or bound.
        for (const char* line : vc->lines) lines.push_back({line, ReplaceAll(line, "{}", arch), {}, {}});
        v.met = MeetsLines(lines, v);
        if (!v.met) {
          // Drops the versions of the redistributable that MeetsLines set, so found does not pass
          // them off as this runtime's.
          v.found.reset();
        } else {
          // From "14.44.35211.0", found becomes the runtime name, a space and "14.44"; with no
          // version, it is the runtime name alone.
          v.found = v.found ? runtime + " " + MajorMinor(*v.found) : runtime;
          v.foundKind = FoundKind::Runtime;
        }
      }
      break;
  }
  return v;
}

ProgramVerdict Judge::Verdict(const ProgramRecord& program) const {
  const pe::PeImage& image = program.image;
  ProgramVerdict verdict;
  verdict.path = program.path;
  verdict.machine = pe::MachineName(image.machine);
  verdict.subsystem = image.subsystem == pe::kSubsystemGui       ? "gui"
                      : image.subsystem == pe::kSubsystemConsole ? "console"
                                                                 : std::to_string(image.subsystem);
  // The header's subsystem version is the minimum Windows; for ARM64 it is raised to 10.0, so a
  // header saying 6.2 reads 10.0.
  WindowsVersion minimum{image.subsystemMajor, image.subsystemMinor};
  if (image.machine == pe::kMachineArm64) minimum = std::max(minimum, kFirstArm64Windows);
  verdict.minWindows = std::to_string(minimum.major) + "." + std::to_string(minimum.minor);
  verdict.isDll = image.isDll;
  verdict.is64 = image.is64;

  // The checks below run in order and the first that fails gives the only whyNot; the needs are
  // still judged for a program that cannot run.
  const bool wow64 = machine_.IsWow64();
  const platform::WindowsArchitecture windows64 = platform::GetWindowsArchitecture(machine_);
  if (image.machine != pe::kMachineX86 && image.machine != pe::kMachineX64 && image.machine != pe::kMachineArm64) {
    verdict.runsHere = false;
    verdict.whyNot = "a program for another processor (machine " + verdict.machine + ")";
  } else if (image.machine == pe::kMachineArm64 && windows64 != platform::WindowsArchitecture::Arm64) {
    verdict.runsHere = false;
    verdict.whyNot = "an ARM64 program, which runs on ARM64 Windows only";
  } else if (image.machine == pe::kMachineX64 && !wow64) {
    verdict.runsHere = false;
    verdict.whyNot = "a 64-bit program on 32-bit Windows";
  } else if (image.machine == pe::kMachineX64 && windows64 == platform::WindowsArchitecture::Arm64 && os_ &&
             !platform::IsWin11OrLater(machine_)) {
    // ARM64 Windows 10 emulates x86 programs only; Windows 11 emulates x64
    // ones too, which then need the x64 runtimes.
    verdict.runsHere = false;
    verdict.whyNot = "an x64 program, which ARM64 Windows runs from Windows 11 on";
  } else if (os_ && !AtLeast(*os_, minimum.major, minimum.minor)) {
    // With a 6.0 minimum on 5.1 this reads "needs Windows Vista or newer; this is Windows XP".
    verdict.runsHere = false;
    verdict.whyNot = "needs " + WindowsName(minimum.major, minimum.minor) + " or newer; this is " +
                     WindowsName(os_->major, os_->minor);
  }

  // The system folder of the program's architecture, and how this 32-bit
  // view of the machine reaches it.
  const std::string windows = platform::GetWindowsDir(machine_);
  // An x86 image under WOW64 gets SysWOW64, probed directly; an x64 or ARM64 image under WOW64
  // gets System32, probed as SysNative; without WOW64 both are System32.
  const bool native = image.machine != pe::kMachineX86 && wow64;
  const std::string folder = wow64 && !native ? "SysWOW64" : "System32";
  const std::string systemFolder = windows + folder;
  // The probe folder ends in a backslash so a DLL name can be appended to it; systemFolder has
  // none, as it is what found shows.
  const std::string probeFolder = windows + (native ? "SysNative" : folder) + "\\";
  const std::string arch = ArchitectureMark(image.machine);

  for (const Need& need : program.needs) verdict.needs.push_back(RuntimeVerdict(need, arch, systemFolder, probeFolder));
  for (const auto& dll : program.dlls) {
    NeedVerdict v = DllVerdict(dll, probeFolder);
    // Hosts are shown whatever the machine; other DLLs only when they fail.
    if (!v.met || v.kind == NeedKind::Host) verdict.needs.push_back(std::move(v));
  }
  return verdict;
}

// Branches in priority order: a host import, a DLL built for another processor, a problem the
// reader found, an API set, then a plain file lookup; the two middle cases always stay unmet.
NeedVerdict Judge::DllVerdict(const ProgramRecord::Dll& dll, const std::string& probeFolder) const {
  NeedVerdict v;
  v.kind = NeedKind::Dll;
  v.name = dll.name;
  v.because = dll.importedBy;
  if (dll.host) {
    v.kind = NeedKind::Host;
    v.met = true;
    v.problem = "provided by the program that loads this plug-in";
  } else if (!dll.otherMachine.empty()) {
    v.kind = NeedKind::OtherMachine;
    v.otherMachine = dll.otherMachine;
  } else if (!dll.problem.empty()) {
    v.problem = dll.problem;
  } else if (IsApiSetName(dll.name)) {
    // Resolved inside the loader from its Windows version on, with no file
    // behind the name (or a forwarder installed with the Universal C runtime).
    const auto known = ApiSetSince(dll.name);
    // An API set missing from the table is taken as arriving with Windows 10.
    const WindowsVersion since = known.value_or(WindowsVersion{10, 0});
    // Met with no OS version, on a new enough Windows, or when a file of that name is found in the
    // probe folder.
    v.met = !os_ || AtLeast(*os_, since.major, since.minor) || InSystemFolder(dll.name, probeFolder);
    if (!v.met) {
      v.problem = TooOld(known ? "an API set" : "an API set this check does not know, taken as Windows 10's", since);
    }
  } else {
    v.met = InSystemFolder(dll.name, probeFolder);
    const auto since = WindowsDllSince(dll.name);
    // The version reason is given only when the table dates the DLL after this Windows; every
    // other miss gets the plain not-found text.
    if (!v.met && since && os_ && !AtLeast(*os_, since->major, since->minor)) {
      v.problem = TooOld("part of Windows", *since);
    } else if (!v.met) {
      v.problem = "not in the program's folder or the system folder";
    }
  }
  return v;
}

}  // namespace runvane::needs
