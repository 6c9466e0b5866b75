// A machine described by files: a folder of .reg exports (applied in name
// order, as if imported one after another) and a machine.ini:
//
//   [windows]
//   version = 10.0.19045        ; or "unknown": the version query fails
//   wow64 = 1                   ; 64-bit Windows
//   native_machine = arm64      ; IsWow64Process2: x86, x64, arm64 or a number
//                               ; (0xAA64); absent: the call is missing
//   windows_dir = C:\Windows
//   system_dir = C:\Windows\system32          ; optional
//   desktop_dir = C:\Users\User\Desktop       ; optional
//   ansi_code_page = 1252                     ; optional, 1252 or 65001; default 1252
//   [files]
//   C:\Windows\System32\msvcrt.dll            ; real on-disk paths
//   [session]                                 ; and the other fact sections:
//   admin = 1                                 ; platform/snapshot/fact_sections.h
//
// The file view is the one a 32-bit process has: under WOW64 System32 names
// SysWOW64 and SysNative names the real System32. Names compare
// case-insensitively. Tests build one with the setters instead.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "common/text.h"
#include "platform/machine.h"
#include "platform/snapshot/registry_store.h"

namespace runvane::platform {

class SnapshotMachine final : public Machine {
 public:
  RegistryStore& Registry() { return registry_; }
  void SetWow64(bool wow64) { wow64_ = wow64; }
  void SetNativeMachine(std::optional<std::uint16_t> machine) { nativeMachine_ = machine; }
  void SetOsVersion(std::optional<OsVersionInfo> version) { version_ = version; }
  void SetWindowsDirectory(std::string dir) { windowsDir_ = std::move(dir); }
  void SetShellFolder(ShellFolder folder, std::string path);
  // A file at its real on-disk path, e.g. "C:\Windows\SysWOW64\msvcr71.dll",
  // with its length in bytes (machine.ini lists files without contents: 0).
  void AddFile(std::string_view realPath, std::uint64_t length = 0);
  void SetSession(SessionFacts facts) { session_ = std::move(facts); }
  void SetHardware(HardwareFacts facts) { hardware_ = std::move(facts); }
  void SetOs(OsFacts facts) { os_ = facts; }
  void SetLocale(LocaleFacts facts) { locale_ = std::move(facts); }
  void SetClock(ClockFacts facts) { clock_ = facts; }
  // WMI rows, in the order the service would return them. Without any row
  // set the query fails, as with the service stopped.
  void AddBaseBoard(BaseBoardRow row);
  void AddEnclosure(EnclosureRow row);
  // The size GetCompressedFileSize gives for a file, by its real path.
  void SetCompressedFileSize(std::string_view realPath, std::uint64_t bytes);
  // Network facts. An adapter row is returned by NetworkAdapters only when
  // it is IP-enabled and DHCP-enabled, as the live query filters; without
  // any row added the query fails. Without any IP Helper record or share
  // added, GetAdaptersInfo fails and the share enumeration is refused, which
  // the texts built from them do not tell apart from "none".
  void AddNetworkAdapter(AdapterConfigRow row, bool ipEnabled);
  void AddIpHelperAdapter(IpHelperAdapter record);
  void AddShare(ShareRecord share);
  // The system's ANSI code page (GetACP), in which the machine writes the
  // text and CSV reports. Not a Machine fact: the live program asks the
  // desktop to convert, runvane-scan converts for a snapshot with it.
  void SetAnsiCodePage(unsigned codePage) { ansiCodePage_ = codePage; }
  unsigned AnsiCodePage() const { return ansiCodePage_; }

  std::optional<RegValue> QueryValue(RegRoot root, std::string_view path, std::string_view name) const override;
  std::vector<std::string> SubKeyNames(RegRoot root, std::string_view path) const override;
  std::vector<std::string> ValueNames(RegRoot root, std::string_view path) const override;
  bool IsWow64() const override { return wow64_; }
  std::optional<std::uint16_t> NativeMachine() const override { return nativeMachine_; }
  std::optional<OsVersionInfo> QueryOsVersion() const override { return version_; }
  std::string WindowsDirectory() const override { return windowsDir_; }
  std::optional<std::string> ShellFolderPath(ShellFolder folder) const override;
  std::optional<std::uint64_t> FileLength(std::string_view path) const override;
  bool IsFile(std::string_view path) const override;
  int CompareText(std::string_view a, std::string_view b) const override;
  SessionFacts Session() const override { return session_; }
  HardwareFacts Hardware() const override { return hardware_; }
  OsFacts Os() const override { return os_; }
  LocaleFacts Locale() const override { return locale_; }
  ClockFacts Clock() const override { return clock_; }
  WmiRows<BaseBoardRow> BaseBoards(const WmiItemHook& afterEachItem) const override;
  WmiRows<EnclosureRow> Enclosures(const WmiItemHook& afterEachItem) const override;
  std::optional<std::uint64_t> CompressedFileSize(std::string_view path) const override;
  WmiRows<AdapterConfigRow> NetworkAdapters(const WmiItemHook& afterEachItem) const override;
  IpHelperAdapters IpHelperAdapterList() const override { return ipHelperAdapters_; }
  ShareRecords Shares(const WmiItemHook& afterEachShare) const override;

  // The real on-disk path that a 32-bit process reaches through `path`:
  // under WOW64 "C:\Windows\System32\d3d12.dll" gives
  // "C:\Windows\SysWOW64\d3d12.dll".
  std::string RealPath(std::string_view path) const;

 private:
  RegistryStore registry_;
  bool wow64_ = false;
  std::optional<std::uint16_t> nativeMachine_;
  std::optional<OsVersionInfo> version_ = OsVersionInfo{10, 0, 19045};
  std::string windowsDir_ = "C:\\Windows";
  std::optional<std::string> desktopDir_;
  std::optional<std::string> systemDir_;
  std::map<std::string, std::uint64_t, NoCaseLess> files_;  // real path -> length
  SessionFacts session_;
  HardwareFacts hardware_;
  OsFacts os_;
  LocaleFacts locale_;
  ClockFacts clock_;
  WmiRows<BaseBoardRow> baseBoards_;
  WmiRows<EnclosureRow> enclosures_;
  std::map<std::string, std::uint64_t, NoCaseLess> compressedSizes_;
  WmiRows<AdapterConfigRow> networkAdapters_;  // the rows the DHCP query returns
  IpHelperAdapters ipHelperAdapters_;
  ShareRecords shares_;
  unsigned ansiCodePage_ = 1252;
};

struct SnapshotLoadResult {
  bool ok = true;
  std::string error;  // one line naming the file (and line) at fault
};

// Reads machine.ini and every *.reg file of the folder into `machine`.
SnapshotLoadResult LoadSnapshot(const std::string& folder, SnapshotMachine& machine);

}  // namespace runvane::platform
