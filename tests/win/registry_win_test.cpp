// The registry reads of the live machine against a real registry: each value
// kind written with RegSetValueExW and read back through the program's
// operations, the two views under WOW64, long value names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "common/text.h"
#include "live_fixture.h"
#include "platform/registry.h"
#include "platform/win/live_machine.h"

namespace runvane::wintest {
namespace {

using namespace std::literals;
using platform::RegRoot;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

constexpr RegRoot kHklm = RegRoot::LocalMachine;

std::vector<std::uint8_t> Wide(std::u16string_view text) { return Utf16ToLeBytes(text); }

struct LiveValueCase {
  const char* name;
  DWORD type;
  std::vector<std::uint8_t> data;
  std::string asString;  // RegReadString with the default "dflt"
  std::int32_t asDword;
  std::string asMulti;  // RegReadMultiString with the default "dflt"
};

// Each case is one value in the scratch key; all are read in one test so
// that a run of the program creates and deletes the key once.
const LiveValueCase kValueCases[] = {
    {"sz", REG_SZ, Wide(u"hello\0"sv), "hello", 0, "dflt"},
    {"sz_empty", REG_SZ, Wide(u"\0"sv), "", 0, "dflt"},
    {"sz_no_data", REG_SZ, {}, "", 0, "dflt"},
    {"sz_embedded_nul", REG_SZ, Wide(u"ab\0cd\0"sv), "ab", 0, "dflt"},
    {"sz_without_terminator", REG_SZ, Wide(u"abc"sv), "abc", 0, "dflt"},
    {"sz_non_ascii", REG_SZ, Wide(u"Gr\u00fc\u00dfe \u20ac\0"sv),
     "Gr\xC3\xBC\xC3\x9F"
     "e \xE2\x82\xAC",
     0, "dflt"},
    {"sz_digits", REG_SZ, Wide(u"1\0"sv), "1", 0, "dflt"},
    {"expand_sz", REG_EXPAND_SZ, Wide(u"%SystemRoot%\\x\0"sv), "dflt", 0, "dflt"},
    {"dword_minus_one", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, "dflt", -1, "dflt"},
    {"dword_zero", REG_DWORD, {0, 0, 0, 0}, "dflt", 0, "dflt"},
    {"dword_one", REG_DWORD, {1, 0, 0, 0}, "dflt", 1, "dflt"},
    {"dword_big", REG_DWORD, {0x78, 0x56, 0x34, 0x12}, "dflt", 0x12345678, "dflt"},
    {"qword", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, "dflt", 0, "dflt"},
    {"binary", REG_BINARY, {1, 0, 0, 0}, "dflt", 0, "dflt"},
    {"multi_two", REG_MULTI_SZ, Wide(u"a\0b\0\0"sv), "dflt", 0, "a\r\nb"},
    {"multi_empty", REG_MULTI_SZ, Wide(u"\0"sv), "dflt", 0, ""},
    {"multi_no_data", REG_MULTI_SZ, {}, "dflt", 0, ""},
    {"multi_empty_entries", REG_MULTI_SZ, Wide(u"a\0\0b\0\0\0"sv), "dflt", 0, "a\r\n\r\nb\r\n"},
    {"multi_one_terminator", REG_MULTI_SZ, Wide(u"a\0b\0"sv), "dflt", 0, "a\r\nb"},
    {"multi_no_terminator", REG_MULTI_SZ, Wide(u"a\0b"sv), "dflt", 0, "a\r\nb"},
    {"multi_leading_empty", REG_MULTI_SZ, Wide(u"\0a\0\0"sv), "dflt", 0, "\r\na"},
};

class LiveRegistryTest : public ScratchKeyTest {
 protected:
  std::unique_ptr<platform::Machine> machine_ = platform::CreateLiveMachine();
};

TEST_F(LiveRegistryTest, ReadsEachValueKindAsDefined) {
  {
    const UniqueRegKey key = CreateKey(HKEY_LOCAL_MACHINE, KeyPath(), View::Native);
    for (const auto& c : kValueCases) SetRaw(key.get(), ToWide(c.name), c.type, c.data);
  }
  const auto& m = *machine_;
  for (const auto& c : kValueCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::RegReadString(m, kHklm, KeyPath(), c.name, "dflt"), c.asString);
    EXPECT_EQ(platform::RegReadDword(m, kHklm, KeyPath(), c.name), c.asDword);
    EXPECT_EQ(platform::RegReadMultiString(m, kHklm, KeyPath(), c.name, "dflt"), c.asMulti);
  }
}

TEST_F(LiveRegistryTest, RawValueKeepsTypeAndBytes) {
  const std::vector<std::uint8_t> unterminated = Wide(u"abc"sv);
  {
    const UniqueRegKey key = CreateKey(HKEY_LOCAL_MACHINE, KeyPath(), View::Native);
    SetRaw(key.get(), L"raw", REG_SZ, unterminated);
    SetRaw(key.get(), L"empty", REG_BINARY, {});
  }
  const auto raw = machine_->QueryValue(kHklm, KeyPath(), "raw");
  ASSERT_TRUE(raw.has_value());
  EXPECT_EQ(raw->type, platform::kRegSz);
  EXPECT_EQ(raw->data, unterminated);
  const auto empty = machine_->QueryValue(kHklm, KeyPath(), "empty");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->type, platform::kRegBinary);
  EXPECT_THAT(empty->data, IsEmpty());
}

TEST_F(LiveRegistryTest, MissingKeysAndValuesGiveTheFallbacks) {
  { CreateKey(HKEY_LOCAL_MACHINE, KeyPath(), View::Native); }
  const auto& m = *machine_;
  for (const std::string& path : {KeyPath(), KeyPath("missing"), "SOFTWARE\\RunvaneNoSuchKey\\Below"s}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(m.QueryValue(kHklm, path, "v").has_value());
    EXPECT_EQ(platform::RegReadString(m, kHklm, path, "v", "dflt"), "dflt");
    EXPECT_EQ(platform::RegReadDword(m, kHklm, path, "v"), 0);
    EXPECT_EQ(platform::RegReadMultiString(m, kHklm, path, "v", "dflt"), "dflt");
    EXPECT_THAT(platform::RegEnumSubKeys(m, kHklm, path), IsEmpty());
    EXPECT_THAT(platform::RegEnumValueNames(m, kHklm, path), IsEmpty());
  }
}

TEST_F(LiveRegistryTest, TrailingBackslashAndDefaultValue) {
  {
    const UniqueRegKey key = CreateKey(HKEY_LOCAL_MACHINE, KeyPath("Full"), View::Native);
    SetRaw(key.get(), L"", REG_SZ, Wide(u"unnamed\0"sv));
    SetRaw(key.get(), L"Release", REG_DWORD, {0x44, 0x82, 0x08, 0x00});
  }
  const auto& m = *machine_;
  const std::string withSlash = KeyPath("Full") + "\\";
  EXPECT_EQ(platform::RegReadDword(m, kHklm, withSlash, "Release"), 0x088244);
  EXPECT_EQ(platform::RegReadString(m, kHklm, withSlash, ""), "unnamed");
  // The unnamed value is not a name: only "Release" is listed.
  EXPECT_THAT(platform::RegEnumValueNames(m, kHklm, withSlash), ElementsAre("Release"));
  EXPECT_THAT(platform::RegEnumSubKeys(m, kHklm, KeyPath() + "\\"), ElementsAre("Full"));
}

TEST_F(LiveRegistryTest, CurrentUserRootIsRead) {
  {
    const UniqueRegKey key = CreateKey(HKEY_CURRENT_USER, KeyPath(), View::Native);
    SetRaw(key.get(), L"who", REG_SZ, Wide(u"user\0"sv));
  }
  EXPECT_EQ(platform::RegReadString(*machine_, RegRoot::CurrentUser, KeyPath(), "who"), "user");
  EXPECT_EQ(platform::RegReadString(*machine_, kHklm, KeyPath(), "who", "dflt"), "dflt");
}

TEST_F(LiveRegistryTest, SubKeysListedWithLongestNames) {
  const std::string longest(255, 'k');
  for (const std::string& sub : {"alpha"s, "Beta"s, longest, "v4.0.30319"s}) {
    CreateKey(HKEY_LOCAL_MACHINE, KeyPath(sub), View::Native);
  }
  EXPECT_THAT(platform::RegEnumSubKeys(*machine_, kHklm, KeyPath()),
              UnorderedElementsAre("alpha", "Beta", longest, "v4.0.30319"));
}

// A name longer than 255 characters must neither end the listing nor hide
// the values after it; names up to the registry's limit of 16383 are listed.
TEST_F(LiveRegistryTest, LongValueNamesDoNotEndTheList) {
  const std::string name300(300, 'a');
  const std::string name16383(16383, 'b');
  const std::vector<std::string> names = {name300, "after300", name16383, "zafter16383"};
  {
    const UniqueRegKey key = CreateKey(HKEY_LOCAL_MACHINE, KeyPath(), View::Native);
    for (const auto& name : names) SetRaw(key.get(), ToWide(name), REG_DWORD, {7, 0, 0, 0});
  }
  EXPECT_THAT(platform::RegEnumValueNames(*machine_, kHklm, KeyPath()), UnorderedElementsAreArray(names));
  EXPECT_EQ(platform::RegReadDword(*machine_, kHklm, KeyPath(), name16383), 7);
  EXPECT_EQ(platform::RegReadDword(*machine_, kHklm, KeyPath(), "zafter16383"), 7);
}

// A value that changes size between the size query and the data query must
// read as the old text, the new text or the default, never as a buffer the
// failed data query left half-filled.
TEST_F(LiveRegistryTest, ValueRewrittenWhileReadGivesOldNewOrDefault) {
  const std::u16string longText(200, u'L');
  const std::vector<std::uint8_t> shortData = Wide(u"s\0"sv);
  const std::vector<std::uint8_t> longData = Wide(longText + u'\0');
  { CreateKey(HKEY_LOCAL_MACHINE, KeyPath(), View::Native); }
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    const UniqueRegKey key = CreateKey(HKEY_LOCAL_MACHINE, KeyPath(), View::Native);
    for (int i = 0; !stop; ++i) SetRaw(key.get(), L"flip", REG_SZ, i % 2 ? longData : shortData);
  });
  std::set<std::string> seen;
  for (int i = 0; i < 3000; ++i) seen.insert(platform::RegReadString(*machine_, kHklm, KeyPath(), "flip", "dflt"));
  stop = true;
  writer.join();
  const std::set<std::string> allowed = {"s", Utf16ToUtf8(longText), "dflt"};
  for (const auto& text : seen) EXPECT_TRUE(allowed.count(text)) << "read \"" << text << '"';
}

// Under WOW64 the native path shows the 64-bit entries and the WOW6432Node
// path the 32-bit ones; a 32-bit Windows has one view and no WOW6432Node.
TEST_F(LiveRegistryTest, ViewRuleNativePathShowsNativeEntries) {
  const bool wow64 = PrefixIsWow64();
  {
    const UniqueRegKey native = CreateKey(HKEY_LOCAL_MACHINE, KeyPath(), View::Native);
    SetRaw(native.get(), L"View", REG_SZ, Wide(u"64\0"sv));
    CreateKey(HKEY_LOCAL_MACHINE, KeyPath("only64"), View::Native);
  }
  if (wow64) {
    const UniqueRegKey wow = CreateKey(HKEY_LOCAL_MACHINE, KeyPath(), View::Wow32);
    SetRaw(wow.get(), L"View", REG_SZ, Wide(u"32\0"sv));
    CreateKey(HKEY_LOCAL_MACHINE, KeyPath("only32"), View::Wow32);
  }
  const auto& m = *machine_;
  EXPECT_EQ(platform::RegReadString(m, kHklm, KeyPath(), "View"), "64");
  EXPECT_THAT(platform::RegEnumSubKeys(m, kHklm, KeyPath()), ElementsAre("only64"));
  if (wow64) {
    EXPECT_EQ(platform::RegReadString(m, kHklm, Wow32KeyPath(), "View"), "32");
    EXPECT_THAT(platform::RegEnumSubKeys(m, kHklm, Wow32KeyPath()), ElementsAre("only32"));
    EXPECT_THAT(platform::RegEnumValueNames(m, kHklm, Wow32KeyPath()), ElementsAre("View"));
  } else {
    EXPECT_EQ(platform::RegReadString(m, kHklm, Wow32KeyPath(), "View", "dflt"), "dflt");
    EXPECT_THAT(platform::RegEnumSubKeys(m, kHklm, Wow32KeyPath()), IsEmpty());
  }
}

TEST_F(LiveRegistryTest, UninstallEntriesOfEachViewAppearInTheirPath) {
  const bool wow64 = PrefixIsWow64();
  const std::string root = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  const std::string root32 = "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  const std::string entry64 = KeyName() + "-x64";
  const std::string entry32 = KeyName() + "-x86";
  CreateForeignKey(HKEY_LOCAL_MACHINE, root + "\\" + entry64, View::Native);
  if (wow64) CreateForeignKey(HKEY_LOCAL_MACHINE, root + "\\" + entry32, View::Wow32);

  const auto native = platform::RegEnumSubKeys(*machine_, kHklm, root);
  const auto wow32 = platform::RegEnumSubKeys(*machine_, kHklm, root32);
  EXPECT_THAT(native, ::testing::Contains(entry64));
  EXPECT_THAT(native, ::testing::Not(::testing::Contains(entry32)));
  if (wow64) {
    EXPECT_THAT(wow32, ::testing::Contains(entry32));
    EXPECT_THAT(wow32, ::testing::Not(::testing::Contains(entry64)));
  } else {
    EXPECT_THAT(wow32, IsEmpty());
  }
}

}  // namespace
}  // namespace runvane::wintest
