// Decoding of raw registry values into the program's reads, with the edge
// values at the top of the table.
#include <gtest/gtest.h>

#include "common/text.h"
#include "platform/registry.h"
#include "platform/snapshot/snapshot_machine.h"

namespace runvane::platform {
namespace {

using namespace std::literals;
constexpr RegRoot kHklm = RegRoot::LocalMachine;
constexpr const char* kKey = "SOFTWARE\\Test";

// Registry string data as UTF-16 LE bytes. The terminating NULs are written into each literal, and
// the sv suffix keeps them in the view.
std::vector<std::uint8_t> Wide(std::u16string_view text) { return Utf16ToLeBytes(text); }

// Holds one raw value and the expected result of each of the three reads. The test passes
// "default" as the fallback to the string and multi reads, so "default" in asString or asMulti
// marks a read that rejects the value's type.
struct ValueCase {
  const char* name;
  RegValue value;
  std::string asString;
  std::int32_t asDword;
  std::string asMulti;
};

// Gives gtest the case name when it prints a parameter, instead of a byte dump of the struct.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class RegistryOpsTest : public ::testing::TestWithParam<ValueCase> {};

// Each value goes through all three reads. The string read accepts only kRegSz, the multi read
// only kRegMultiSz, and the dword read only kRegDword of at most four bytes; anything else gives
// the fallback or 0.
TEST_P(RegistryOpsTest, ReadsValueAsEachKind) {
  const auto& c = GetParam();
  SnapshotMachine m;
  m.Registry().SetValue(kHklm, kKey, "v", c.value);
  EXPECT_EQ(RegReadString(m, kHklm, kKey, "v", "default"), c.asString);
  EXPECT_EQ(RegReadDword(m, kHklm, kKey, "v"), c.asDword);
  EXPECT_EQ(RegReadMultiString(m, kHklm, kKey, "v", "default"), c.asMulti);
}

// The string read stops at the first NUL and takes unterminated data whole. A dword shorter than
// four bytes is read little-endian from the bytes present (34 12 gives 0x1234), while five bytes
// give 0. Multi entries join with CR LF, an empty middle entry is kept, and trailing terminators
// are dropped. The lambda turns each case name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Values, RegistryOpsTest,
    ::testing::Values(ValueCase{"sz", {kRegSz, Wide(u"hello\0"sv)}, "hello", 0, "default"},
                      ValueCase{"sz_empty", {kRegSz, Wide(u"\0"sv)}, "", 0, "default"},
                      ValueCase{"sz_no_data", {kRegSz, {}}, "", 0, "default"},
                      ValueCase{"sz_embedded_nul", {kRegSz, Wide(u"ab\0cd\0"sv)}, "ab", 0, "default"},
                      ValueCase{"sz_unterminated", {kRegSz, Wide(u"abc"sv)}, "abc", 0, "default"},
                      ValueCase{"sz_non_ascii",
                                {kRegSz, Wide(u"Gr\u00fc\u00dfe\0"sv)},
                                "Gr\xC3\xBC\xC3\x9F"
                                "e",
                                0,
                                "default"},
                      ValueCase{"expand_sz", {kRegExpandSz, Wide(u"%windir%\0"sv)}, "default", 0, "default"},
                      ValueCase{"dword_one", {kRegDword, {1, 0, 0, 0}}, "default", 1, "default"},
                      ValueCase{"dword_zero", {kRegDword, {0, 0, 0, 0}}, "default", 0, "default"},
                      ValueCase{"dword_all_bits", {kRegDword, {0xFF, 0xFF, 0xFF, 0xFF}}, "default", -1, "default"},
                      ValueCase{"dword_short", {kRegDword, {0x34, 0x12}}, "default", 0x1234, "default"},
                      ValueCase{"dword_too_long", {kRegDword, {1, 0, 0, 0, 0}}, "default", 0, "default"},
                      ValueCase{"qword", {kRegQword, {1, 0, 0, 0, 0, 0, 0, 0}}, "default", 0, "default"},
                      ValueCase{"binary", {kRegBinary, {1, 0, 0, 0}}, "default", 0, "default"},
                      ValueCase{"multi_two", {kRegMultiSz, Wide(u"a\0b\0\0"sv)}, "default", 0, "a\r\nb"},
                      ValueCase{"multi_empty", {kRegMultiSz, Wide(u"\0"sv)}, "default", 0, ""},
                      ValueCase{"multi_no_data", {kRegMultiSz, {}}, "default", 0, ""},
                      ValueCase{"multi_one_nul_end", {kRegMultiSz, Wide(u"a\0b\0"sv)}, "default", 0, "a\r\nb"},
                      ValueCase{"multi_empty_entry", {kRegMultiSz, Wide(u"a\0\0b\0\0"sv)}, "default", 0, "a\r\n\r\nb"},
                      ValueCase{"multi_unterminated", {kRegMultiSz, Wide(u"a\0b"sv)}, "default", 0, "a\r\nb"}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing key and an existing key without the value give the same fallbacks. RegReadDword takes
// no fallback and gives 0. Enumerating under a missing subkey gives an empty list.
TEST(RegistryOps, MissingKeyOrValueGivesTheFallbacks) {
  SnapshotMachine m;
  m.Registry().CreateKey(kHklm, kKey);
  for (const char* key : {"SOFTWARE\\Missing", kKey}) {
    EXPECT_EQ(RegReadString(m, kHklm, key, "v", "dflt"), "dflt");
    EXPECT_EQ(RegReadDword(m, kHklm, key, "v"), 0);
    EXPECT_EQ(RegReadMultiString(m, kHklm, key, "v", "dflt"), "dflt");
    EXPECT_TRUE(RegEnumSubKeys(m, kHklm, std::string(key) + "\\x").empty());
  }
}

// Value names come back in insertion order ("b" before "a"), with the default value "" left out.
// Subkey names come back as "sub1" before "Sub2", although Sub2 was created first. Key paths match
// ignoring case and a trailing backslash.
TEST(RegistryOps, EnumerationsSkipTheDefaultValueAndAcceptTrailingBackslash) {
  SnapshotMachine m;
  m.Registry().SetValue(kHklm, kKey, "", {kRegSz, Wide(u"default\0"sv)});
  m.Registry().SetValue(kHklm, kKey, "b", {kRegDword, {1, 0, 0, 0}});
  m.Registry().SetValue(kHklm, kKey, "a", {kRegDword, {1, 0, 0, 0}});
  m.Registry().CreateKey(kHklm, "SOFTWARE\\Test\\Sub2");
  m.Registry().CreateKey(kHklm, "SOFTWARE\\Test\\sub1");
  EXPECT_EQ(RegEnumValueNames(m, kHklm, "SOFTWARE\\Test\\"), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(RegEnumSubKeys(m, kHklm, "software\\test\\"), (std::vector<std::string>{"sub1", "Sub2"}));
  EXPECT_EQ(RegReadString(m, kHklm, "SOFTWARE\\Test\\", ""), "default");
}

}  // namespace
}  // namespace runvane::platform
