// The registry reads of the live machine where only a real registry shows
// the behaviour: a value rewritten while it is read, and the two views under
// WOW64. Value kinds, listings and missing keys are the machine contract's
// (tests/contract), run against this machine in win32_contract_win_test.cpp.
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

constexpr RegRoot kHklm = RegRoot::LocalMachine;

std::vector<std::uint8_t> Wide(std::u16string_view text) { return Utf16ToLeBytes(text); }

class LiveRegistryTest : public ScratchKeyTest {
 protected:
  std::unique_ptr<platform::Machine> machine_ = platform::CreateLiveMachine();
};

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
