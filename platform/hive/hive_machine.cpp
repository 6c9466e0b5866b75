/*
 * Answers the Machine questions for an offline Windows installation from its hive files and a host
 * folder that stands for its system drive. The constructor works out what later calls share:
 * whether the installation is 64-bit, which control set is current, the version and the Windows
 * folder. Registry calls go through Resolve, which maps a root and path onto a hive and a key in
 * it. File calls go through HostPath, which turns a Windows path into a host path under the drive
 * root.
 */
#include "platform/hive/hive_machine.h"

#include <charconv>
#include <cstdio>
#include <system_error>

#include "common/collation.h"
#include "common/text.h"
#include "platform/file_view.h"
#include "platform/registry.h"

namespace runvane::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCurrentVersion = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

// "SOFTWARE\Microsoft" -> {"SOFTWARE", "Microsoft"}; {"SOFTWARE", ""} for "SOFTWARE\".
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path) {
  while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  const auto slash = path.find('\\');
  if (slash == std::string_view::npos) return {path, {}};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

// The whole text has to be digits: "10.0", "12a" and "" give nothing, and a value above
// 4'294'967'295 fails in from_chars as out of range.
std::optional<std::uint32_t> ParseNumber(std::string_view text) {
  std::uint32_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return n;
}

// The entry of `dir` named `name`, letter case ignored; the exact name first.
std::optional<fs::path> FindEntry(const fs::path& dir, std::string_view name) {
  std::error_code ec;
  const fs::path exact = dir / std::string(name);
  // symlink_status sees a link as present without following it; on an error the directory is
  // scanned instead.
  if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) return exact;
  // The scan stops at the first failing step, and the first name that matches apart from case
  // wins, in the directory's own order.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualsNoCase(it->path().filename().string(), name)) return it->path();
  }
  return std::nullopt;
}

}  // namespace

// hives_.software is searched without a check, here and in Resolve, so the set has to hold it; the
// SYSTEM and user hives may be missing.
HiveMachine::HiveMachine(HiveSet hives) : hives_(std::move(hives)) {
  // A 32-bit installer that names WOW6432Node itself leaves that key on
  // 32-bit Windows too; only 64-bit Windows also sets the 32-bit programs'
  // folder ("C:\Program Files (x86)").
  wow64_ = hives_.software->Find("WOW6432Node") != 0 &&
           ReadString(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir (x86)");
  if (hives_.system) {
    // CurrentControlSet is made at boot; on disk Select\Current names it: 1 -> ControlSet001.
    const auto select = hives_.system->Find("Select");
    const auto current = select ? hives_.system->Value(select, "Current") : std::nullopt;
    if (current && current->type == kRegDword && current->data.size() == 4) {
      // The four bytes are little-endian: 01 00 00 00 gives 1 and the key "ControlSet001". The top
      // byte is cast first so that its shift by 24 stays unsigned.
      const std::uint32_t n = current->data[0] | current->data[1] << 8 | current->data[2] << 16 |
                              static_cast<std::uint32_t>(current->data[3]) << 24;
      char name[32];
      std::snprintf(name, sizeof name, "ControlSet%03u", n);
      currentControlSet_ = hives_.system->Find(name);
    }
  }

  const auto major = QueryValue(RegRoot::LocalMachine, kCurrentVersion, "CurrentMajorVersionNumber");
  const auto build = ParseNumber(ReadString(RegRoot::LocalMachine, kCurrentVersion, "CurrentBuildNumber").value_or(""));
  // When the major number is a DWORD and the build is a plain number, those values are used and
  // the CurrentVersion text is not read.
  if (major && major->type == kRegDword && build) {
    // Windows 10 on: CurrentVersion stays "6.3" for old programs.
    version_ = OsVersionInfo{static_cast<std::uint32_t>(RegReadDword(*this, RegRoot::LocalMachine, kCurrentVersion,
                                                                     "CurrentMajorVersionNumber")),
                             static_cast<std::uint32_t>(RegReadDword(*this, RegRoot::LocalMachine, kCurrentVersion,
                                                                     "CurrentMinorVersionNumber")),
                             *build};
  } else if (const auto text = ReadString(RegRoot::LocalMachine, kCurrentVersion, "CurrentVersion"); text && build) {
    // "5.1" splits at the dot into 5 and 1. Text without a dot, or "6.3.1" whose minor part is not
    // all digits, sets no version.
    const auto dot = text->find('.');
    const auto maj = ParseNumber(std::string_view(*text).substr(0, dot));
    const auto min = dot == std::string::npos ? std::nullopt : ParseNumber(std::string_view(*text).substr(dot + 1));
    if (maj && min) version_ = OsVersionInfo{*maj, *min, *build};
  }

  // A missing or empty SystemRoot gives "C:\Windows"; HostPath and the System shell folder both
  // build on this value.
  windowsDir_ = NormalisePath(ReadString(RegRoot::LocalMachine, kCurrentVersion, "SystemRoot").value_or("C:\\Windows"));
}

// Faults are checked in the order SOFTWARE, SYSTEM, user hive, so a later hive's fault shows only
// when the earlier ones have none.
std::string HiveMachine::Fault() const {
  for (const auto* hive : {hives_.software.get(), hives_.system.get(), hives_.user.get()}) {
    if (hive && !hive->Fault().empty()) return hive->Fault();
  }
  return {};
}

std::pair<const HiveFile*, HiveFile::Node> HiveMachine::Resolve(RegRoot root, std::string_view path) const {
  // CurrentUser paths are looked up whole from the user hive's root; with no user hive they
  // resolve to no key.
  if (root == RegRoot::CurrentUser) {
    if (!hives_.user) return {nullptr, 0};
    return {hives_.user.get(), hives_.user->Find(path)};
  }
  const auto [top, rest] = SplitFirst(path);
  // Any other root is read as local machine: the first part picks the hive, and the rest is found
  // from that hive's root, so "SOFTWARE\Microsoft" becomes Find("Microsoft") in SOFTWARE.
  if (EqualsNoCase(top, "SOFTWARE")) return {hives_.software.get(), hives_.software->Find(rest)};
  // Any top part other than SOFTWARE or SYSTEM, such as HARDWARE, resolves to no key.
  if (!EqualsNoCase(top, "SYSTEM") || !hives_.system) return {nullptr, 0};
  const auto [set, below] = SplitFirst(rest);
  // CurrentControlSet exists only on a running system, so the set chosen in the constructor takes
  // its place; without one the path has no key.
  if (EqualsNoCase(set, "CurrentControlSet")) {
    return {hives_.system.get(), currentControlSet_ ? hives_.system->Find(below, currentControlSet_) : 0};
  }
  return {hives_.system.get(), hives_.system->Find(rest)};
}

std::optional<RegValue> HiveMachine::QueryValue(RegRoot root, std::string_view path, std::string_view name) const {
  const auto [hive, key] = Resolve(root, path);
  // A null hive only ever comes with node 0, so this test also keeps a missing hive from being
  // read.
  if (!key) return std::nullopt;
  return hive->Value(key, name);
}

std::vector<std::string> HiveMachine::SubKeyNames(RegRoot root, std::string_view path) const {
  const auto [hive, key] = Resolve(root, path);
  if (!key) return {};
  return hive->SubKeyNames(key);
}

std::vector<std::string> HiveMachine::ValueNames(RegRoot root, std::string_view path) const {
  const auto [hive, key] = Resolve(root, path);
  if (!key) return {};
  return hive->ValueNames(key);
}

std::optional<std::string> HiveMachine::ReadString(RegRoot root, std::string_view path, std::string_view name) const {
  const auto value = QueryValue(root, path, name);
  // Only REG_SZ counts: the raw type is checked before RegReadString decodes the value, so
  // REG_EXPAND_SZ or a DWORD gives nothing. An empty string gives nothing too, which lets the
  // callers' value_or defaults apply.
  if (!value || value->type != kRegSz) return std::nullopt;
  const std::string text = RegReadString(*this, root, path, name, "");
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<std::string> HiveMachine::ShellFolderPath(ShellFolder folder) const {
  // The System folder comes from the Windows folder instead of the registry: "C:\Windows" ->
  // "C:\Windows\system32".
  if (folder == ShellFolder::System) return windowsDir_ + "\\system32";
  // Explorer keeps the expanded path of each shell folder here for old programs.
  return ReadString(RegRoot::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                    "Desktop");
}

std::optional<fs::path> HiveMachine::HostPath(std::string_view windowsPath) const {
  if (hives_.driveRoot.empty()) return std::nullopt;
  std::string path = NormalisePath(windowsPath);
  // On a 64-bit installation the path is first redirected as a 32-bit process would see it, so
  // System32 is looked up in SysWOW64.
  if (wow64_) path = RedirectFor32BitProcess(std::move(path), windowsDir_);
  // "C:\..." on the drive of the Windows directory, and nothing else.
  const std::string drive = windowsDir_.substr(0, 3);
  // Only absolute paths on the Windows folder's drive pass: with "C:\Windows", "c:\x" passes
  // because case is ignored, but "D:\x" and "C:x" do not.
  if (drive.size() != 3 || drive[1] != ':' || !StartsWithNoCase(path, drive.substr(0, 2)) || path.size() < 3 ||
      path[2] != '\\') {
    return std::nullopt;
  }
  fs::path host = hives_.driveRoot;
  std::string_view rest = std::string_view(path).substr(3);
  // Each part is matched against the current host folder with case ignored, so "System32" can find
  // a folder stored as "system32".
  while (!rest.empty()) {
    const auto slash = rest.find('\\');
    const std::string_view part = rest.substr(0, slash);
    if (part == "." || part == "..") return std::nullopt;  // never above the drive's folder
    std::error_code ec;
    // Each step has to land on a real directory before it is searched; a link to one ends the
    // walk.
    if (fs::symlink_status(host, ec).type() != fs::file_type::directory) return std::nullopt;
    const auto entry = FindEntry(host, part);
    if (!entry) return std::nullopt;
    host = *entry;
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  return host;
}

std::optional<std::uint64_t> HiveMachine::FileLength(std::string_view path) const {
  // "C:\Windows\notepad.exe\" names a folder, and no file answers to it.
  if (!path.empty() && (path.back() == '\\' || path.back() == '/')) return std::nullopt;
  const auto host = HostPath(path);
  if (!host) return std::nullopt;
  std::error_code ec;
  // Only a regular file has a length; a folder, a link or a failed status gives nothing.
  if (fs::symlink_status(*host, ec).type() != fs::file_type::regular) return std::nullopt;
  const auto size = fs::file_size(*host, ec);
  if (ec) return std::nullopt;
  return size;
}

int HiveMachine::CompareText(std::string_view a, std::string_view b) const { return CompareLikeWindows(a, b); }

SessionFacts HiveMachine::Session() const {
  SessionFacts facts;
  facts.computerName = ReadString(RegRoot::LocalMachine,
                                  "SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName", "ComputerName");
  // The user name comes from the hive set, not the registry, and an empty name counts as unknown.
  if (hives_.userName && !hives_.userName->empty()) facts.userName = hives_.userName;
  return facts;
}

std::optional<std::uint16_t> HiveMachine::NativeMachine() const {
  // Windows writes the processor it was installed for into the system
  // environment, as the variable every process inherits.
  const auto arch =
      ReadString(RegRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment",
                 "PROCESSOR_ARCHITECTURE");
  if (!arch) return std::nullopt;
  if (EqualsNoCase(*arch, "x86")) return kMachineX86;
  if (EqualsNoCase(*arch, "AMD64")) return kMachineX64;
  if (EqualsNoCase(*arch, "ARM64")) return kMachineArm64;
  // Any other value, such as IA64, gives no native machine, and ChooseArchitecture then decides by
  // the WOW64 flag.
  return std::nullopt;
}

// The hives give neither a version record nor time-zone rules here, so both fields stay empty.
OsFacts HiveMachine::Os() const { return {}; }

unsigned HiveMachine::AnsiCodePage() const {
  const auto acp = ReadString(RegRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP");
  // A missing or non-numeric ACP value gives 0; "1252" gives 1252.
  return ParseNumber(acp.value_or("")).value_or(0);
}

LocaleFacts HiveMachine::Locale() const {
  // This is read from the user hive, so the separators are those of the user whose hive it is.
  constexpr std::string_view kInternational = "Control Panel\\International";
  return {ReadString(RegRoot::CurrentUser, kInternational, "sDecimal"),
          ReadString(RegRoot::CurrentUser, kInternational, "sDate"),
          ReadString(RegRoot::CurrentUser, kInternational, "sTime")};
}

}  // namespace runvane::platform
