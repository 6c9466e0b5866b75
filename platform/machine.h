// The one interface between the portable core and a Windows machine.
//
// Two implementations: the live Win32 machine (platform/win32_machine_win.cpp)
// and a snapshot read from files (platform/snapshot_machine.h), which the tests
// and runvane-scan use. The detectors and text builders see only this class;
// they never include <windows.h>.
//
// Every operation answers with a plain value and never throws: "not there"
// and "failed" both come back as the empty optional or list. A snapshot
// describes each fact in a machine.ini section of its own (README).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/facts/hardware.h"
#include "platform/facts/network.h"
#include "platform/facts/os_info.h"
#include "platform/facts/session.h"
#include "platform/facts/wmi.h"
#include "platform/image_machine.h"

namespace runvane::platform {

enum class RegRoot { LocalMachine, CurrentUser };

// Registry value types, numbered as Windows numbers them.
enum RegType : std::uint32_t {
  kRegNone = 0,
  kRegSz = 1,
  kRegExpandSz = 2,
  kRegBinary = 3,
  kRegDword = 4,
  kRegDwordBigEndian = 5,
  kRegLink = 6,
  kRegMultiSz = 7,
  kRegQword = 11,
};

// A value as the registry holds it. The data of the string types (1, 2, 6, 7)
// is UTF-16LE, as the W forms of the registry API return it.
struct RegValue {
  std::uint32_t type = kRegNone;
  std::vector<std::uint8_t> data;
};

struct OsVersionInfo {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t build = 0;
};

enum class ShellFolder { Desktop, System };

// One registry key held open for several reads, so that reading many values
// of a key costs one open. The reads answer as the machine's path reads do.
class RegKeyReader {
 public:
  virtual ~RegKeyReader() = default;
  virtual std::optional<RegValue> QueryValue(std::string_view name) const = 0;
  virtual std::vector<std::string> SubKeyNames() const = 0;
  virtual std::vector<std::string> ValueNames() const = 0;
};

class Machine {
 public:
  virtual ~Machine() = default;

  // --- Registry, read-only. Paths are relative to the root, backslash
  // separated; a trailing backslash changes nothing. On 64-bit Windows the
  // native path names the 64-bit view; callers name WOW6432Node themselves.
  virtual std::optional<RegValue> QueryValue(RegRoot root, std::string_view path, std::string_view name) const = 0;
  // Direct subkeys and value names in the order the registry lists them.
  // The default (unnamed) value is not a name and is never listed.
  virtual std::vector<std::string> SubKeyNames(RegRoot root, std::string_view path) const = 0;
  virtual std::vector<std::string> ValueNames(RegRoot root, std::string_view path) const = 0;
  // The key at the path for several reads; null when it cannot be opened.
  // By default a reader that asks the path reads above each time.
  virtual std::unique_ptr<RegKeyReader> OpenKey(RegRoot root, std::string_view path) const;
  // visit(subkey, text) for each subkey of the key (as RegEnumSubKeys lists
  // them) with its string value `name` (as RegReadString reads it, empty
  // when missing). By default the reads above, each time; the per-scan layer
  // walks a key once and answers the detectors' later walks from memory.
  using SubKeyStringVisit = std::function<void(const std::string& subKey, const std::string& text)>;
  virtual void ForEachSubKeyString(RegRoot root, std::string_view path, std::string_view name,
                                   const SubKeyStringVisit& visit) const;

  // --- Process and OS.
  // True for a 32-bit process on 64-bit Windows, which this program always is
  // there: the detectors take it as "64-bit Windows".
  virtual bool IsWow64() const = 0;
  // The machine Windows itself runs on, as IsWow64Process2 names it:
  // kMachineArm64 for this x86 program emulated on Windows 11 on ARM, where
  // IsWow64 is true as on x64. Empty where that call is missing (before
  // Windows 10 1511) or fails.
  virtual std::optional<std::uint16_t> NativeMachine() const = 0;
  // Empty when the version query fails.
  virtual std::optional<OsVersionInfo> QueryOsVersion() const = 0;

  // --- Folders and files, as the 32-bit process sees them.
  // The Windows directory as Windows reports it ("C:\Windows"), empty on failure.
  virtual std::string WindowsDirectory() const = 0;
  virtual std::optional<std::string> ShellFolderPath(ShellFolder folder) const = 0;
  // Length of the file at the path; empty when missing, unreadable or a folder.
  virtual std::optional<std::uint64_t> FileLength(std::string_view path) const = 0;
  // True only for an existing file, never for a folder.
  virtual bool IsFile(std::string_view path) const = 0;

  // --- Text collation of the user's locale, case ignored: <0, 0 or >0.
  // The order of the sorted result lists.
  virtual int CompareText(std::string_view a, std::string_view b) const = 0;

  // --- Facts: plain records the text builders read. Each family is one
  // record (platform/facts/), read afresh at every call; a fact Windows
  // could not give is empty, as the live call's failure leaves it.
  virtual SessionFacts Session() const = 0;
  virtual HardwareFacts Hardware() const = 0;
  virtual OsFacts Os() const = 0;
  virtual LocaleFacts Locale() const = 0;
  virtual ClockFacts Clock() const = 0;
  // WMI rows; `afterEachItem` (may be empty) runs after each row is read.
  virtual WmiRows<BaseBoardRow> BaseBoards(const WmiItemHook& afterEachItem) const = 0;
  virtual WmiRows<EnclosureRow> Enclosures(const WmiItemHook& afterEachItem) const = 0;
  // GetCompressedFileSize: the bytes a file takes on disk (a page file's
  // size); empty when it cannot be measured.
  virtual std::optional<std::uint64_t> CompressedFileSize(std::string_view path) const = 0;
  // The network: WMI rows of the IP-enabled DHCP adapters, the IP Helper
  // adapter list, the shares (`afterEachShare` runs after each record).
  virtual WmiRows<AdapterConfigRow> NetworkAdapters(const WmiItemHook& afterEachItem) const = 0;
  virtual IpHelperAdapters IpHelperAdapterList() const = 0;
  virtual ShareRecords Shares(const WmiItemHook& afterEachShare) const = 0;
};

}  // namespace runvane::platform
