/*
 * Holds a machine built from a snapshot folder: file lengths and compressed sizes keyed by
 * normalised path, optional WMI-style row lists, shell folders, Windows settings and a
 * RegistryStore. LoadSnapshot reads machine.ini first, then applies every .reg file in the folder
 * to the registry in case-insensitive name order. Path lookups go through RealPath, so when wow64
 * is set the asked path is redirected as for a 32-bit process before it meets the stored real
 * paths. A row list that was never added stays absent, which callers can tell apart from an empty
 * list.
 */
#include "platform/snapshot/snapshot_machine.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "common/collation.h"
#include "platform/file_view.h"
#include "platform/local_files.h"
#include "platform/snapshot/fact_sections.h"
#include "platform/snapshot/machine_ini.h"
#include "platform/snapshot/reg_file.h"

namespace runvane::platform {

void SnapshotMachine::SetShellFolder(ShellFolder folder, std::string path) {
  (folder == ShellFolder::Desktop ? desktopDir_ : systemDir_) = std::move(path);
}

void SnapshotMachine::AddFile(std::string_view realPath, std::uint64_t length) {
  // Stored without 32-bit redirection, only normalised: lookups redirect the asked path, so files
  // must be recorded under their real location. A second add of the same path replaces the length.
  files_[NormalisePath(realPath)] = length;
}

std::optional<RegValue> SnapshotMachine::QueryValue(RegRoot root, std::string_view path, std::string_view name) const {
  return registry_.Value(root, path, name);
}

std::vector<std::string> SnapshotMachine::SubKeyNames(RegRoot root, std::string_view path) const {
  return registry_.SubKeyNames(root, path);
}

std::vector<std::string> SnapshotMachine::ValueNames(RegRoot root, std::string_view path) const {
  return registry_.ValueNames(root, path);
}

std::optional<std::string> SnapshotMachine::ShellFolderPath(ShellFolder folder) const {
  // With no desktop_dir or system_dir given, the defaults are a fixed desktop path and the Windows
  // directory plus "\system32".
  if (folder == ShellFolder::Desktop) return desktopDir_.value_or("C:\\Users\\User\\Desktop");
  // The shell names System32 for a 32-bit process too (not SysWOW64).
  return systemDir_.value_or(NormalisePath(windowsDir_) + "\\system32");
}

std::string SnapshotMachine::RealPath(std::string_view path) const {
  std::string p = NormalisePath(path);
  // Redirection happens only for a wow64 machine; otherwise the normalised path is the real path.
  return wow64_ ? RedirectFor32BitProcess(std::move(p), NormalisePath(windowsDir_)) : p;
}

std::optional<std::uint64_t> SnapshotMachine::FileLength(std::string_view path) const {
  // "C:\Windows\notepad.exe\" names a folder, and no file answers to it.
  if (!path.empty() && (path.back() == '\\' || path.back() == '/')) return std::nullopt;
  const auto it = files_.find(RealPath(path));
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

bool SnapshotMachine::IsFile(std::string_view path) const { return FileLength(path).has_value(); }

void SnapshotMachine::AddBaseBoard(BaseBoardRow row) {
  if (!baseBoards_) baseBoards_.emplace();
  baseBoards_->push_back(std::move(row));
}

void SnapshotMachine::AddEnclosure(EnclosureRow row) {
  if (!enclosures_) enclosures_.emplace();
  enclosures_->push_back(std::move(row));
}

namespace {

// The live reader lets the hook run after each row it reads; so does this one.
template <typename Row>
WmiRows<Row> ReadRows(const WmiRows<Row>& rows, const WmiItemHook& afterEachItem) {
  // The hook runs once per stored row, all before the copy is returned. An absent list runs it
  // zero times.
  if (rows && afterEachItem) {
    for (std::size_t i = 0; i < rows->size(); ++i) afterEachItem();
  }
  return rows;
}

}  // namespace

WmiRows<BaseBoardRow> SnapshotMachine::BaseBoards(const WmiItemHook& afterEachItem) const {
  return ReadRows(baseBoards_, afterEachItem);
}

WmiRows<EnclosureRow> SnapshotMachine::Enclosures(const WmiItemHook& afterEachItem) const {
  return ReadRows(enclosures_, afterEachItem);
}

void SnapshotMachine::AddNetworkAdapter(AdapterConfigRow row, bool ipEnabled) {
  if (!networkAdapters_) networkAdapters_.emplace();
  // The list is made even when the row is dropped, so adapters that are all filtered out still
  // answer an empty list rather than none. Only rows with ipEnabled set and dhcpEnabled equal to
  // true are kept.
  if (ipEnabled && row.dhcpEnabled == true) networkAdapters_->push_back(std::move(row));
}

WmiRows<AdapterConfigRow> SnapshotMachine::NetworkAdapters(const WmiItemHook& afterEachItem) const {
  return ReadRows(networkAdapters_, afterEachItem);
}

void SnapshotMachine::AddIpHelperAdapter(IpHelperAdapter record) {
  if (!ipHelperAdapters_) ipHelperAdapters_.emplace();
  ipHelperAdapters_->push_back(std::move(record));
}

void SnapshotMachine::AddShare(ShareRecord share) {
  if (!shares_) shares_.emplace();
  shares_->push_back(std::move(share));
}

ShareRecords SnapshotMachine::Shares(const WmiItemHook& afterEachShare) const {
  return ReadRows(shares_, afterEachShare);
}

void SnapshotMachine::SetCompressedFileSize(std::string_view realPath, std::uint64_t bytes) {
  compressedSizes_[NormalisePath(realPath)] = bytes;
}

std::optional<std::uint64_t> SnapshotMachine::CompressedFileSize(std::string_view path) const {
  const auto found = compressedSizes_.find(RealPath(path));
  if (found == compressedSizes_.end()) return std::nullopt;
  return found->second;
}

int SnapshotMachine::CompareText(std::string_view a, std::string_view b) const { return CompareLikeWindows(a, b); }

namespace {

// "unknown" gives no version with ok true. Otherwise the parsed fields come back even on failure,
// with ok false. "10.0.19045" gives 10, 0, 19045. "10.0" fails the third read, and "10.0.1x" fails
// the end-of-input check.
std::optional<OsVersionInfo> ParseVersion(const std::string& text, bool& ok) {
  ok = true;
  if (EqualsNoCase(text, "unknown")) return std::nullopt;
  OsVersionInfo v;
  char dot1 = 0, dot2 = 0;
  std::istringstream in(text);
  if (!(in >> v.major >> dot1 >> v.minor >> dot2 >> v.build) || dot1 != '.' || dot2 != '.' || !in.eof()) ok = false;
  return v;
}

// "arm64" (or "x86", "x64") as machine.ini names the native machine, or
// the IMAGE_FILE_MACHINE number itself: "0xAA64".
std::optional<std::uint16_t> ParseNativeMachine(const std::string& text) {
  if (EqualsNoCase(text, "x86")) return kMachineX86;
  if (EqualsNoCase(text, "x64")) return kMachineX64;
  if (EqualsNoCase(text, "arm64")) return kMachineArm64;
  // The hex form needs at least one digit after "0x". "0xAA64" parses "AA64" in base 16. Values
  // above 0xFFFF fail with out-of-range, and zero is refused.
  if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return std::nullopt;
  std::uint16_t number = 0;
  const char* end = text.data() + text.size();
  const auto [last, status] = std::from_chars(text.data() + 2, end, number, 16);
  if (status != std::errc() || last != end || number == 0) return std::nullopt;
  return number;
}

// Sections are handled in file order. The first fault stops the load, reported as "name:line:
// reason" with the section's or line's number.
SnapshotLoadResult LoadIni(const std::string& name, SnapshotMachine& machine) {
  const auto text = local::ReadWholeFile(name);
  if (!text) return {false, name + ": cannot read the machine description"};
  const IniParseResult ini = ParseMachineIni(*text);
  if (!ini.ok) return {false, name + ":" + std::to_string(ini.line) + ": " + ini.error};
  for (const IniSection& section : ini.sections) {
    const auto fail = [&](int number, const std::string& why) {
      return SnapshotLoadResult{false, name + ":" + std::to_string(number) + ": " + why};
    };
    if (section.name == "files") {
      // Each line of [files] is taken whole as a path, with no key = value split.
      for (const IniLine& line : section.lines) machine.AddFile(line.text);
      continue;
    }
    if (section.name != "windows") {
      // Any section other than files and windows goes to the fact reader. It reports an unknown
      // name through known, and a bad line through a nonzero line.
      const FactSectionResult facts = ReadFactSection(section, machine);
      if (!facts.known) return fail(section.number, "unknown section [" + section.name + "]");
      if (facts.line != 0) return fail(facts.line, facts.error);
      continue;
    }
    for (const IniLine& line : section.lines) {
      if (!line.hasValue) return fail(line.number, "expected key = value");
      const std::string& key = line.key;
      const std::string& value = line.value;
      if (key == "version") {
        bool ok = false;
        // The version is stored before ok is checked, but a malformed one still ends the load.
        machine.SetOsVersion(ParseVersion(value, ok));
        if (!ok) return fail(line.number, "version must look like 10.0.19045 or be unknown");
      } else if (key == "wow64") {
        if (value != "0" && value != "1") return fail(line.number, "wow64 must be 0 or 1");
        machine.SetWow64(value == "1");
      } else if (key == "native_machine") {
        const auto native = ParseNativeMachine(value);
        if (!native) return fail(line.number, "native_machine must be x86, x64, arm64 or a number like 0xAA64");
        machine.SetNativeMachine(native);
      } else if (key == "windows_dir") {
        machine.SetWindowsDirectory(value);
      } else if (key == "system_dir") {
        machine.SetShellFolder(ShellFolder::System, value);
      } else if (key == "desktop_dir") {
        machine.SetShellFolder(ShellFolder::Desktop, value);
      } else if (key == "ansi_code_page") {
        if (value != "1252" && value != "65001") return fail(line.number, "ansi_code_page must be 1252 or 65001");
        // stoul cannot throw here: the value is one of the two literals just checked.
        machine.SetAnsiCodePage(static_cast<unsigned>(std::stoul(value)));
      } else {
        return fail(line.number, "unknown key " + key);
      }
    }
  }
  return {};
}

bool HasRegExtension(const std::string& name) {
  // The length must exceed 4, so a file named exactly ".reg" is not taken.
  return name.size() > 4 && EqualsNoCase(std::string_view(name).substr(name.size() - 4), ".reg");
}

}  // namespace

SnapshotLoadResult LoadSnapshot(const std::string& folder, SnapshotMachine& machine) {
  // The ini must load fully before any .reg file is read, and a fault in it stops the load with
  // the registry untouched.
  if (local::KindOf(folder) != local::FileKind::Folder) return {false, folder + ": no such machine folder"};
  const std::string ini = local::JoinPath(folder, "machine.ini");
  if (local::KindOf(ini) != local::FileKind::File) return {false, ini + ": missing machine description"};
  if (auto result = LoadIni(ini, machine); !result.ok) return result;

  const auto entries = local::ListFolder(folder);
  if (!entries) return {false, folder + ": cannot list the folder"};
  std::vector<std::string> regFiles;
  for (const auto& entry : *entries) {
    // Only entries whose kind is File are taken; folders named like "x.reg" are skipped.
    if (HasRegExtension(entry.name) && local::KindBehind(folder, entry) == local::FileKind::File)
      regFiles.push_back(entry.name);
  }
  // Sorting makes the order independent of the listing order. Since SetValue replaces in place, a
  // value set by "b.reg" wins over the same value in "A.reg".
  std::sort(regFiles.begin(), regFiles.end(), NoCaseLess{});

  for (const auto& name : regFiles) {
    const std::string file = local::JoinPath(folder, name);
    const auto result = ApplyRegFileAt(file, machine.Registry());
    if (!result.ok) {
      // A line of 0 marks a fault of the whole file, so no number is added. Otherwise the message
      // looks like "folder\a.reg:12: bad dword value".
      return {false, file + (result.line > 0 ? ":" + std::to_string(result.line) : "") + ": " + result.error};
    }
  }
  return {};
}

}  // namespace runvane::platform
