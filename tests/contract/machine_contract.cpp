// The suites and case tables of the machine contract (machine_contract.h).
#include "machine_contract.h"

#include <gmock/gmock.h>

#include "common/text.h"
#include "platform/registry.h"

namespace runvane::contract {
namespace {

using namespace std::literals;
using platform::RegRoot;
using platform::RegValue;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

constexpr RegRoot kHklm = RegRoot::LocalMachine;
constexpr RegRoot kHkcu = RegRoot::CurrentUser;

// The text as UTF-16 little-endian bytes, including every NUL written in the literal.
std::vector<std::uint8_t> Wide(std::u16string_view text) { return Utf16ToLeBytes(text); }

// Little-endian REG_DWORD bytes: 0x12345678 gives 78 56 34 12.
RegValue Dword(std::uint32_t v) {
  return {platform::kRegDword,
          {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
           static_cast<std::uint8_t>(v >> 24)}};
}

// "SOFTWARE\RunvaneContract-1-2" and "Full\" give "SOFTWARE\RunvaneContract-1-2\Full\".
std::string Below(const std::string& key, const std::string& sub) { return sub.empty() ? key : key + "\\" + sub; }

}  // namespace

// Each value is written raw, then read back four ways: raw, as a string with fallback "dflt", as a
// DWORD, and as a multi-string with fallback "dflt". As a string, only REG_SZ yields text: it
// stops at the first NUL, drops an odd trailing byte, and is empty with no data; REG_EXPAND_SZ and
// other types give the fallback. As a DWORD, only REG_DWORD counts, read little-endian from at
// most four bytes (34 12 gives 0x1234). Five bytes, the big-endian type, or no data give 0.
const std::vector<ValueCase>& ValueCases() {
  using namespace platform;
  // The edge values first: no data, no terminator, embedded NULs, data of
  // the wrong length for its type.
  static const std::vector<ValueCase> cases = {
      {"sz", {kRegSz, Wide(u"hello\0"sv)}, "hello", 0, "dflt"},
      {"sz_empty", {kRegSz, Wide(u"\0"sv)}, "", 0, "dflt"},
      {"sz_no_data", {kRegSz, {}}, "", 0, "dflt"},
      {"sz_embedded_nul", {kRegSz, Wide(u"ab\0cd\0"sv)}, "ab", 0, "dflt"},
      {"sz_unterminated", {kRegSz, Wide(u"abc"sv)}, "abc", 0, "dflt"},
      {"sz_odd_byte", {kRegSz, {'a', 0, 'b'}}, "a", 0, "dflt"},
      {"sz_non_ascii",
       {kRegSz, Wide(u"Gr\u00fc\u00dfe \u20ac\0"sv)},
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC",
       0,
       "dflt"},
      {"sz_digits", {kRegSz, Wide(u"1\0"sv)}, "1", 0, "dflt"},
      {"expand_sz", {kRegExpandSz, Wide(u"%SystemRoot%\\x\0"sv)}, "dflt", 0, "dflt"},
      {"dword_zero", Dword(0), "dflt", 0, "dflt"},
      {"dword_one", Dword(1), "dflt", 1, "dflt"},
      {"dword_all_bits", Dword(0xFFFFFFFFu), "dflt", -1, "dflt"},
      {"dword_big", Dword(0x12345678u), "dflt", 0x12345678, "dflt"},
      {"dword_short", {kRegDword, {0x34, 0x12}}, "dflt", 0x1234, "dflt"},
      {"dword_no_data", {kRegDword, {}}, "dflt", 0, "dflt"},
      {"dword_too_long", {kRegDword, {1, 0, 0, 0, 0}}, "dflt", 0, "dflt"},
      {"dword_big_endian", {kRegDwordBigEndian, {0, 0, 0, 1}}, "dflt", 0, "dflt"},
      {"qword", {kRegQword, {1, 0, 0, 0, 0, 0, 0, 0}}, "dflt", 0, "dflt"},
      {"binary", {kRegBinary, {1, 0, 0, 0}}, "dflt", 0, "dflt"},
      {"binary_no_data", {kRegBinary, {}}, "dflt", 0, "dflt"},
      {"none", {kRegNone, {1, 0, 0, 0}}, "dflt", 0, "dflt"},
      {"multi_two", {kRegMultiSz, Wide(u"a\0b\0\0"sv)}, "dflt", 0, "a\r\nb"},
      {"multi_empty", {kRegMultiSz, Wide(u"\0"sv)}, "dflt", 0, ""},
      {"multi_no_data", {kRegMultiSz, {}}, "dflt", 0, ""},
      {"multi_one_terminator", {kRegMultiSz, Wide(u"a\0b\0"sv)}, "dflt", 0, "a\r\nb"},
      {"multi_unterminated", {kRegMultiSz, Wide(u"a\0b"sv)}, "dflt", 0, "a\r\nb"},
      {"multi_empty_entry", {kRegMultiSz, Wide(u"a\0\0b\0\0"sv)}, "dflt", 0, "a\r\n\r\nb"},
      {"multi_empty_last_entry", {kRegMultiSz, Wide(u"a\0\0b\0\0\0"sv)}, "dflt", 0, "a\r\n\r\nb\r\n"},
      {"multi_leading_empty", {kRegMultiSz, Wide(u"\0a\0\0"sv)}, "dflt", 0, "\r\na"},
      {"multi_non_ascii", {kRegMultiSz, Wide(u"\u00e9\0\u20ac\0\0"sv)}, "dflt", 0, "\xC3\xA9\r\n\xE2\x82\xAC"},
  };
  // As a multi-string, only REG_MULTI_SZ counts, and its entries are joined with CR LF. "a\0b",
  // "a\0b\0" and "a\0b\0\0" all give a and b. Empty entries inside the list or at its front are
  // kept. No data, or a lone NUL, gives an empty text.
  return cases;
}

// Each case creates subkeys and DWORD values under a scratch key in its root, then lists the given
// path. Subkeys must come in this order, which ignores letter case ("alpha", "Beta", "sub1",
// "Sub2"); value names may come in any order. The unnamed default value is never listed, and a
// missing key or parent lists nothing.
const std::vector<KeyCase>& KeyCases() {
  // Static, so these strings are built once along with the table; 255 characters is the longest
  // key name the cases use.
  static const std::string longestKey(255, 'k');
  static const std::string name300(300, 'a');
  static const std::string name16383(16383, 'b');
  static const std::vector<KeyCase> cases = {
      {"values_all_listed", kHklm, {}, {{"", "b"}, {"", "a"}, {"", "C"}}, "", {}, {"b", "a", "C"}},
      {"default_value_never_listed", kHklm, {}, {{"", ""}, {"", "Release"}}, "", {}, {"Release"}},
      {"only_the_default_value", kHklm, {}, {{"", ""}}, "", {}, {}},
      {"subkeys_in_name_order",
       kHklm,
       {"Sub2", "sub1", "Beta", "alpha"},
       {},
       "",
       {"alpha", "Beta", "sub1", "Sub2"},
       {}},
      {"only_direct_subkeys", kHklm, {"a\\deep\\er", "b"}, {{"a\\deep", "x"}}, "", {"a", "b"}, {}},
      {"trailing_backslash", kHklm, {"Full\\Sub"}, {{"Full", "Release"}}, "Full\\", {"Sub"}, {"Release"}},
      {"path_in_other_case", kHklm, {"MixedCase\\Child"}, {{"MixedCase", "Value"}}, "mIXEDcASE", {"Child"}, {"Value"}},
      {"key_without_values", kHklm, {"Empty"}, {}, "Empty", {}, {}},
      {"missing_key", kHklm, {"present"}, {}, "missing", {}, {}},
      {"missing_parent", kHklm, {"present"}, {}, "missing\\below", {}, {}},
      {"longest_key_name", kHklm, {"v4.0.30319", longestKey}, {}, "", {longestKey, "v4.0.30319"}, {}},
      // A name longer than 255 characters neither ends the list nor hides
      // the values after it; 16383 characters is the registry's limit.
      {"long_value_names",
       kHklm,
       {},
       {{"", name300}, {"", "after300"}, {"", name16383}, {"", "zafter16383"}},
       "",
       {},
       {name300, "after300", name16383, "zafter16383"}},
      {"current_user_root", kHkcu, {"UserSub"}, {{"", "who"}}, "", {"UserSub"}, {"who"}},
  };
  return cases;
}

// Each case lays down folders and files under a scratch folder and probes one path for its length.
// Letter case is ignored and forward slashes are accepted. Folders, a trailing backslash after a
// file, a file used as a folder, and missing names all give no length.
const std::vector<FileCase>& FileCases() {
  static const std::vector<FileCase> cases = {
      {"empty_file", {}, {{"empty.dll", ""}}, "empty.dll", 0},
      {"file_with_bytes", {}, {{"five.dll", "12345"}}, "five.dll", 5},
      {"name_in_other_case", {}, {{"Mixed.DLL", "abc"}}, "mIXED.dll", 3},
      {"forward_slashes", {"sub"}, {{"sub\\x.dll", "ab"}}, "sub/x.dll", 2},
      {"folder", {"folder"}, {}, "folder", std::nullopt},
      {"folder_trailing_backslash", {"folder"}, {}, "folder\\", std::nullopt},
      {"folder_holding_files", {"full"}, {{"full\\a.dll", ""}}, "full", std::nullopt},
      {"file_trailing_backslash", {}, {{"plain.dll", "x"}}, "plain.dll\\", std::nullopt},
      {"file_as_folder", {}, {{"plain.dll", "x"}}, "plain.dll\\x.dll", std::nullopt},
      {"missing_file", {}, {{"other.dll", ""}}, "missing.dll", std::nullopt},
      {"missing_folder", {}, {}, "nosuchfolder\\x.dll", std::nullopt},
  };
  return cases;
}

// Each case sets COMPUTERNAME, USERNAME and the admin answer, then gives the names the machine
// must report. A non-ASCII user name passes through as UTF-8.
const std::vector<SessionCase>& SessionCases() {
  static const std::vector<SessionCase> cases = {
      {"names_set", "DESKTOP-4F2K9QP", "Dana", true, "DESKTOP-4F2K9QP", "Dana"},
      {"non_ascii_user", "WS-07", "J\xC3\xBCrgen M\xC3\xBCller", false, "WS-07", "J\xC3\xBCrgen M\xC3\xBCller"},
      {"names_unset", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      // A variable without text tells no more than a missing one.
      {"names_empty", "", "", true, std::nullopt, std::nullopt},
  };
  return cases;
}

// Native machines to lay down; "not_told" lays down no value at all.
const std::vector<NativeMachineCase>& NativeMachineCases() {
  static const std::vector<NativeMachineCase> cases = {
      {"arm64", platform::kMachineArm64},
      {"x64", platform::kMachineX64},
      {"x86", platform::kMachineX86},
      {"not_told", std::nullopt},
  };
  return cases;
}

// Letter case is ignored, so "amd64" and "AMD64" both give the x64 machine; any other text gives
// none.
std::optional<std::uint16_t> MachineOfProcessorArchitecture(std::string_view text) {
  if (EqualsNoCase(text, "ARM64")) return platform::kMachineArm64;
  if (EqualsNoCase(text, "AMD64")) return platform::kMachineX64;
  if (EqualsNoCase(text, "x86")) return platform::kMachineX86;
  return std::nullopt;
}

// The raw type and bytes must come back unchanged before the three typed readers are checked
// against the case.
TEST_P(RegistryValueContract, ReadsRawAndAsEachKind) {
  const ValueCase& c = TheCase();
  const std::string key = Mut().ScratchKey();
  Mut().SetValue(kHklm, key, "v", c.value);
  const platform::Machine& m = Mut().Machine();
  const auto raw = m.QueryValue(kHklm, key, "v");
  ASSERT_TRUE(raw.has_value());
  EXPECT_EQ(raw->type, c.value.type);
  EXPECT_EQ(raw->data, c.value.data);
  EXPECT_EQ(platform::RegReadString(m, kHklm, key, "v", "dflt"), c.asString);
  EXPECT_EQ(platform::RegReadDword(m, kHklm, key, "v"), c.asDword);
  EXPECT_EQ(platform::RegReadMultiString(m, kHklm, key, "v", "dflt"), c.asMulti);
}

TEST_P(RegistryKeyContract, ListsAndProbesTheLayout) {
  const KeyCase& c = TheCase();
  const std::string scratch = Mut().ScratchKey();
  for (const auto& key : c.keys) Mut().CreateKey(c.root, Below(scratch, key));
  // Every value holds DWORD 7, which the read loop below checks for each listed name.
  for (const auto& [key, name] : c.values) Mut().SetValue(c.root, Below(scratch, key), name, Dword(7));
  const platform::Machine& m = Mut().Machine();
  const std::string path = Below(scratch, c.path);
  const auto subKeys = m.SubKeyNames(c.root, path);
  const auto valueNames = m.ValueNames(c.root, path);
  // Subkeys are compared in order, value names in any order.
  EXPECT_THAT(subKeys, ElementsAreArray(c.subKeys));
  EXPECT_THAT(valueNames, UnorderedElementsAreArray(c.valueNames));
  // The free registry functions must give the same lists as the Machine's own methods.
  EXPECT_EQ(platform::RegEnumSubKeys(m, c.root, path), subKeys);
  EXPECT_EQ(platform::RegEnumValueNames(m, c.root, path), valueNames);
  // Every listed name reads; a name never written does not.
  for (const auto& name : valueNames) EXPECT_EQ(platform::RegReadDword(m, c.root, path, name), 7) << name.size();
  EXPECT_FALSE(m.QueryValue(c.root, path, "never written").has_value());
}

TEST_P(FileProbeContract, ProbesThePath) {
  const FileCase& c = TheCase();
  const std::string folder = Mut().ScratchFolder();
  for (const auto& sub : c.folders) Mut().MakeFolder(folder + sub);
  for (const auto& [path, bytes] : c.files) Mut().MakeFile(folder + path, bytes);
  const platform::Machine& m = Mut().Machine();
  const std::string probe = folder + c.probe;
  // IsFile must be true exactly when the case expects a length.
  EXPECT_EQ(m.FileLength(probe), c.length) << probe;
  EXPECT_EQ(m.IsFile(probe), c.length.has_value()) << probe;
}

TEST_P(SessionContract, ReportsTheSessionLaidDown) {
  const SessionCase& c = TheCase();
  Mut().SetEnvironment("COMPUTERNAME", c.computerName);
  Mut().SetEnvironment("USERNAME", c.userName);
  // SetAdmin returns the answer the machine is expected to report, and the facts are compared with
  // it.
  const std::optional<bool> admin = Mut().SetAdmin(c.admin);
  const platform::SessionFacts facts = Mut().Machine().Session();
  EXPECT_EQ(facts.computerName, c.wantComputerName);
  EXPECT_EQ(facts.userName, c.wantUserName);
  EXPECT_EQ(facts.isUserAnAdmin, admin);
}

TEST_P(NativeMachineContract, ReportsTheMachineLaidDown) {
  // The value SetNativeMachine returns is what the machine must report.
  const std::optional<std::uint16_t> native = Mut().SetNativeMachine(TheCase().machine);
  EXPECT_EQ(Mut().Machine().NativeMachine(), native);
}

// The unnamed default value is read through the empty name, with or without a trailing backslash
// on the key path, and a named value beside it must read as well.
TEST_P(RegistryContract, DefaultValueReadsThroughTheEmptyName) {
  const std::string key = Mut().ScratchKey() + "\\Full";
  Mut().SetValue(kHklm, key, "", {platform::kRegSz, Wide(u"unnamed\0"sv)});
  Mut().SetValue(kHklm, key, "Release", Dword(0x088244));
  const platform::Machine& m = Mut().Machine();
  for (const std::string& path : {key, key + "\\"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(platform::RegReadString(m, kHklm, path, ""), "unnamed");
    EXPECT_EQ(platform::RegReadDword(m, kHklm, path, "Release"), 0x088244);
  }
}

// One read lower-cases the whole key path, the other changes only the value name's case; both must
// find the value.
TEST_P(RegistryContract, KeyAndValueNamesIgnoreLetterCase) {
  const std::string key = Mut().ScratchKey() + "\\NET Framework Setup\\NDP\\v4\\Full";
  Mut().SetValue(kHklm, key, "Release", Dword(0x088244));
  const platform::Machine& m = Mut().Machine();
  EXPECT_EQ(platform::RegReadDword(m, kHklm, ToLower(key), "RELEASE"), 0x088244);
  EXPECT_EQ(platform::RegReadDword(m, kHklm, key, "release"), 0x088244);
}

// The same key path gets a different value under each root. Each value reads only under its own
// root; the other root gives the fallback.
TEST_P(RegistryContract, TheTwoRootsAreApart) {
  const std::string key = Mut().ScratchKey();
  Mut().SetValue(kHkcu, key, "who", {platform::kRegSz, Wide(u"user\0"sv)});
  Mut().SetValue(kHklm, key, "what", {platform::kRegSz, Wide(u"machine\0"sv)});
  const platform::Machine& m = Mut().Machine();
  EXPECT_EQ(platform::RegReadString(m, kHkcu, key, "who", "dflt"), "user");
  EXPECT_EQ(platform::RegReadString(m, kHklm, key, "who", "dflt"), "dflt");
  EXPECT_EQ(platform::RegReadString(m, kHklm, key, "what", "dflt"), "machine");
  EXPECT_EQ(platform::RegReadString(m, kHkcu, key, "what", "dflt"), "dflt");
}

// An existing key without values, a missing key, and a key under a missing key all behave the
// same: no raw value for a name or for the default, the string and multi-string fallbacks, 0 as a
// DWORD, and no value names.
TEST_P(RegistryContract, MissingValuesGiveTheFallbacks) {
  const std::string key = Mut().ScratchKey();
  Mut().CreateKey(kHklm, key);
  const platform::Machine& m = Mut().Machine();
  for (const std::string& path : {key, key + "\\missing", key + "\\missing\\below"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(m.QueryValue(kHklm, path, "v").has_value());
    EXPECT_FALSE(m.QueryValue(kHklm, path, "").has_value());
    EXPECT_EQ(platform::RegReadString(m, kHklm, path, "v", "dflt"), "dflt");
    EXPECT_EQ(platform::RegReadDword(m, kHklm, path, "v"), 0);
    EXPECT_EQ(platform::RegReadMultiString(m, kHklm, path, "v", "dflt"), "dflt");
    EXPECT_THAT(m.ValueNames(kHklm, path), IsEmpty());
  }
}

}  // namespace runvane::contract
