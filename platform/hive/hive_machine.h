// A Windows installation that is not running, read from its registry hive
// files and its disk: a disk mounted on Linux, a copied image, a backup.
//
//   HKLM\SOFTWARE\...  the SOFTWARE hive (Windows\System32\config\SOFTWARE)
//   HKLM\SYSTEM\...    the SYSTEM hive, when there is one; CurrentControlSet
//                      is the ControlSetNNN that Select\Current names
//   HKCU\...           the user's NTUSER.DAT, when there is one
//
// Other HKLM keys (HARDWARE, SAM) live in no file and read as missing.
// What the hives tell:
// - 64-bit Windows (IsWow64) when the SOFTWARE hive has the WOW6432Node key
//   (the 32-bit view) and Microsoft\Windows\CurrentVersion holds
//   "ProgramFilesDir (x86)": a 32-bit installer that names WOW6432Node
//   itself leaves that key on 32-bit Windows too.
// - The native machine from PROCESSOR_ARCHITECTURE of the session manager's
//   environment (SYSTEM): "x86", "AMD64", "ARM64".
// - The version from Windows NT\CurrentVersion: CurrentMajorVersionNumber
//   and CurrentMinorVersionNumber (Windows 10 on), else CurrentVersion
//   ("6.1"), with CurrentBuildNumber ("19045").
// - The Windows directory from its SystemRoot value ("C:\WINNT").
// - The computer name (SYSTEM), the locale separators and the desktop
//   folder (NTUSER.DAT), the time zone (SYSTEM).
// Facts only a running Windows knows (rights, hardware, clock, WMI) answer
// as a failed live call does: empty.
//
// Files: a path on the Windows directory's drive ("C:\Windows\System32\x.dll")
// is looked up below the installation's folder one component at a time,
// letter case ignored, with the view of a 32-bit process (System32 names
// SysWOW64 on 64-bit Windows). Symbolic links are not followed: a link on a
// mounted disk points into the host, not into that Windows. Other drives
// are not there.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/hive/hive_file.h"
#include "platform/machine.h"

namespace runvane::platform {

struct HiveSet {
  std::unique_ptr<HiveFile> software;  // required
  std::unique_ptr<HiveFile> system;    // may be null
  std::unique_ptr<HiveFile> user;      // may be null
  // The folder that stands for the Windows drive ("/mnt/win"); empty: no
  // files at all (hives named one by one).
  std::filesystem::path driveRoot;
  std::optional<std::string> userName;  // the profile folder's name
};

class HiveMachine final : public Machine {
 public:
  explicit HiveMachine(HiveSet hives);

  std::optional<RegValue> QueryValue(RegRoot root, std::string_view path, std::string_view name) const override;
  std::vector<std::string> SubKeyNames(RegRoot root, std::string_view path) const override;
  std::vector<std::string> ValueNames(RegRoot root, std::string_view path) const override;
  bool IsWow64() const override { return wow64_; }
  std::optional<std::uint16_t> NativeMachine() const override;
  std::optional<OsVersionInfo> QueryOsVersion() const override { return version_; }
  std::string WindowsDirectory() const override { return windowsDir_; }
  std::optional<std::string> ShellFolderPath(ShellFolder folder) const override;
  std::optional<std::uint64_t> FileLength(std::string_view path) const override;
  bool IsFile(std::string_view path) const override { return FileLength(path).has_value(); }
  int CompareText(std::string_view a, std::string_view b) const override;
  SessionFacts Session() const override;
  HardwareFacts Hardware() const override { return {}; }
  OsFacts Os() const override;
  LocaleFacts Locale() const override;
  ClockFacts Clock() const override { return {}; }
  WmiRows<BaseBoardRow> BaseBoards(const WmiItemHook&) const override { return std::nullopt; }
  WmiRows<EnclosureRow> Enclosures(const WmiItemHook&) const override { return std::nullopt; }
  std::optional<std::uint64_t> CompressedFileSize(std::string_view path) const override { return FileLength(path); }
  // Adapters and shares are the running system's: a disk at rest has none
  // to report (the DNS values of the legacy text come from SYSTEM).
  WmiRows<AdapterConfigRow> NetworkAdapters(const WmiItemHook&) const override { return std::nullopt; }
  IpHelperAdapters IpHelperAdapterList() const override { return std::nullopt; }
  ShareRecords Shares(const WmiItemHook&) const override { return std::nullopt; }

  // GetACP as Windows sets it at boot from Control\Nls\CodePage's ACP
  // ("1252"); 0 when the SYSTEM hive does not say.
  unsigned AnsiCodePage() const;

  // The first damaged record a read met ("FILE: damaged key at 0x2020"),
  // empty when every read succeeded.
  std::string Fault() const;

  // Where a Windows path lies on the host, empty when not on this disk.
  std::optional<std::filesystem::path> HostPath(std::string_view windowsPath) const;

 private:
  // The hive and key a registry path names; {nullptr, 0} when none.
  std::pair<const HiveFile*, HiveFile::Node> Resolve(RegRoot root, std::string_view path) const;
  std::optional<std::string> ReadString(RegRoot root, std::string_view path, std::string_view name) const;

  HiveSet hives_;
  HiveFile::Node currentControlSet_ = 0;  // in the SYSTEM hive
  bool wow64_ = false;
  std::optional<OsVersionInfo> version_;
  std::string windowsDir_;
};

}  // namespace runvane::platform
