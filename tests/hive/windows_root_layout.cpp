/*
 * Turns a loaded sample machine into the on-disk folder of an offline Windows installation.
 * WriteSampleWindowsRoot loads the snapshot and fills its registry store with values Windows
 * itself keeps. It adds them only where the .reg exports lack them, takes the profile from the
 * desktop folder and the file list from machine.ini, then passes store and layout to
 * WriteWindowsRoot. That writer maps every Windows path to a host path through MakeHostPath, which
 * reuses folders already there whatever their letter case.
 */
#include "windows_root_layout.h"

#include <fstream>
#include <system_error>

#include "common/text.h"
#include "hive_builder.h"
#include "platform/snapshot/machine_ini.h"
#include "platform/snapshot/snapshot_machine.h"
#include "tests/support/test_files.h"

namespace runvane::hivetest {
namespace {

namespace fs = std::filesystem;
using platform::RegRoot;

// "C:\Users\Dana\Desktop" -> {"Users", "Dana", "Desktop"}.
std::vector<std::string> Components(const std::string& windowsPath) {
  std::vector<std::string> parts;
  std::string_view rest = windowsPath;
  // The drive prefix is dropped only when the second character is ':', and either slash separates;
  // empty parts are skipped, so "C:\\Windows\\" gives just {"Windows"}.
  if (rest.size() >= 2 && rest[1] == ':') rest.remove_prefix(2);
  std::string part;
  for (const char c : rest) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

// Looks for an entry of `dir` whose name matches `name` in any letter case and returns it; an
// unreadable or missing `dir`, or no match, gives `dir / name` as asked.
fs::path Reuse(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualsNoCase(it->path().filename().string(), name)) return it->path();
  }
  return dir / name;
}

// A key counts as present when it has subkeys, named values or a default value; a key with none of
// these is treated as absent.
bool HasKey(const platform::RegistryStore& store, RegRoot root, const std::string& path) {
  return !store.SubKeyNames(root, path).empty() || !store.ValueNames(root, path).empty() ||
         store.Value(root, path, "").has_value();
}

// REG_SZ data is UTF-16LE with a two-byte terminator, so "6.3" becomes 6 bytes of text plus 2 zero
// bytes.
platform::RegValue Text(std::string_view utf8) {
  auto bytes = Utf16ToLeBytes(Utf8ToUtf16(utf8));
  bytes.push_back(0);
  bytes.push_back(0);
  return {platform::kRegSz, std::move(bytes)};
}

// Little-endian, as REG_DWORD stores it: 10 becomes {0x0A, 0, 0, 0}.
platform::RegValue Dword(std::uint32_t v) {
  return {platform::kRegDword,
          {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
           static_cast<std::uint8_t>(v >> 24)}};
}

void SetIfAbsent(platform::RegistryStore& store, RegRoot root, const std::string& path, const std::string& name,
                 platform::RegValue value) {
  // A value already loaded from the .reg exports wins over the one derived here.
  if (!store.Value(root, path, name)) store.SetValue(root, path, name, std::move(value));
}

}  // namespace

fs::path MakeHostPath(const fs::path& root, const std::string& windowsPath) {
  fs::path at = root;
  for (const auto& part : Components(windowsPath)) at = Reuse(at, part);
  return at;
}

bool WriteWindowsRoot(const platform::RegistryStore& store, const WindowsRootLayout& layout, const fs::path& root,
                      std::string& error) {
  std::error_code ec;
  // Built through MakeHostPath, so an existing "windows" folder under ROOT is reused instead of a
  // second "Windows" beside it.
  const fs::path config = MakeHostPath(root, layout.windowsDir + "\\System32\\config");
  fs::create_directories(config, ec);
  if (ec) {
    error = config.string() + ": " + ec.message();
    return false;
  }
  if (!WriteHive(store, RegRoot::LocalMachine, "SOFTWARE", (config / "SOFTWARE").string(), error)) return false;
  // SYSTEM is written only if that key holds something, with CurrentControlSet stored as
  // ControlSet001.
  if (HasKey(store, RegRoot::LocalMachine, "SYSTEM") &&
      !WriteHive(store, RegRoot::LocalMachine, "SYSTEM", (config / "SYSTEM").string(), error,
                 {{"CurrentControlSet", "ControlSet001"}})) {
    return false;
  }
  if (layout.userName) {
    const fs::path profile = MakeHostPath(root, layout.profilesFolder + "\\" + *layout.userName);
    fs::create_directories(profile, ec);
    // `ec` is tested first so a folder that could not be made is reported as such; otherwise
    // WriteHive has already set `error`.
    if (ec || !WriteHive(store, RegRoot::CurrentUser, "", (profile / "NTUSER.DAT").string(), error)) {
      if (ec) error = profile.string() + ": " + ec.message();
      return false;
    }
  }
  for (const auto& folder : layout.folders) fs::create_directories(MakeHostPath(root, folder), ec);
  for (const auto& [path, bytes] : layout.files) {
    const fs::path file = MakeHostPath(root, path);
    fs::create_directories(file.parent_path(), ec);
    // Truncated, so a rerun over the same ROOT replaces earlier contents.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush()) {
      error = file.string() + ": cannot write";
      return false;
    }
  }
  return true;
}

bool WriteSampleWindowsRoot(const std::string& sampleDir, const fs::path& root, std::string& error) {
  platform::SnapshotMachine machine;
  // A snapshot that fails to load returns its error before anything is written below ROOT.
  const auto loaded = platform::LoadSnapshot(sampleDir, machine);
  if (!loaded.ok) {
    error = loaded.error;
    return false;
  }
  platform::RegistryStore& store = machine.Registry();
  WindowsRootLayout layout;
  layout.windowsDir = machine.WindowsDirectory();

  // What Windows itself keeps in the hives and machine.ini says instead.
  const std::string currentVersion = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  if (const auto v = machine.QueryOsVersion()) {
    if (v->major >= 10) {
      SetIfAbsent(store, RegRoot::LocalMachine, currentVersion, "CurrentMajorVersionNumber", Dword(v->major));
      SetIfAbsent(store, RegRoot::LocalMachine, currentVersion, "CurrentMinorVersionNumber", Dword(v->minor));
      // From major version 10 on, CurrentVersion is the fixed text "6.3" and the real numbers go
      // into the two DWORDs; older versions get "major.minor" as text.
      SetIfAbsent(store, RegRoot::LocalMachine, currentVersion, "CurrentVersion", Text("6.3"));
    } else {
      SetIfAbsent(store, RegRoot::LocalMachine, currentVersion, "CurrentVersion",
                  Text(std::to_string(v->major) + "." + std::to_string(v->minor)));
    }
    SetIfAbsent(store, RegRoot::LocalMachine, currentVersion, "CurrentBuildNumber", Text(std::to_string(v->build)));
  }
  SetIfAbsent(store, RegRoot::LocalMachine, currentVersion, "SystemRoot", Text(layout.windowsDir));
  if (machine.IsWow64()) {
    store.CreateKey(RegRoot::LocalMachine, "SOFTWARE\\WOW6432Node");
    // The drive is the first two characters of the Windows folder: "D:\\WINNT" gives "D:\\Program
    // Files (x86)".
    SetIfAbsent(store, RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir (x86)",
                Text(layout.windowsDir.substr(0, 2) + "\\Program Files (x86)"));
  }
  // Set unconditionally: it must name control set 1 to match the ControlSet001 mapping used when
  // SYSTEM is written, and it also makes HasKey find SYSTEM.
  store.SetValue(RegRoot::LocalMachine, "SYSTEM\\Select", "Current", Dword(1));
  // An absent or unlisted machine type gives no architecture, and PROCESSOR_ARCHITECTURE is then
  // left out.
  const auto native = machine.NativeMachine().value_or(0);
  const char* arch = native == platform::kMachineArm64 ? "ARM64"
                     : native == platform::kMachineX64 ? "AMD64"
                     : native == platform::kMachineX86 ? "x86"
                                                       : nullptr;
  if (arch != nullptr) {
    SetIfAbsent(store, RegRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment",
                "PROCESSOR_ARCHITECTURE", Text(arch));
  }
  if (const auto name = machine.Session().computerName) {
    SetIfAbsent(store, RegRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName",
                "ComputerName", Text(*name));
  }
  SetIfAbsent(store, RegRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP",
              Text(std::to_string(machine.AnsiCodePage())));

  // The profile is the desktop folder's parent: C:\Users\Dana\Desktop.
  if (const auto desktop = machine.ShellFolderPath(platform::ShellFolder::Desktop)) {
    const auto parts = Components(*desktop);
    // A desktop path such as "C:\\Desktop" has too few parts, so no user profile and no HKCU hive
    // are written.
    if (parts.size() >= 3) {
      layout.userName = parts[parts.size() - 2];
      layout.profilesFolder.clear();
      // All parts but the last two form the profiles folder: {"Documents and Settings", "NAME",
      // "Desktop"} gives "Documents and Settings" and user "NAME".
      for (std::size_t i = 0; i + 2 < parts.size(); ++i) layout.profilesFolder += (i ? "\\" : "") + parts[i];
      SetIfAbsent(store, RegRoot::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                  "Desktop", Text(*desktop));
    }
  }

  // [files] of machine.ini: real paths on the Windows drive.
  const auto parsed = platform::ParseMachineIni(testing::ReadFile(fs::path(sampleDir) / "machine.ini"));
  for (const auto& section : parsed.sections) {
    if (section.name != "files") continue;
    for (const auto& line : section.lines) {
      // Only paths on the Windows folder's drive are kept, compared in any letter case, and each
      // becomes an empty file.
      if (line.text.size() >= 2 && EqualsNoCase(line.text.substr(0, 2), layout.windowsDir.substr(0, 2))) {
        layout.files.emplace_back(line.text, "");
      }
    }
  }
  // All registry additions above must come before this, since the hives are written from the store
  // here.
  return WriteWindowsRoot(store, layout, root, error);
}

}  // namespace runvane::hivetest
