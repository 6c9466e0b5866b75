// This computer's files (platform/local_files.h), one set of cases for both
// sides: the POSIX side runs them on the host (runvane_core_tests), the
// Win32 side under Wine (runvane_win_tests). The files are laid down with
// std::filesystem, which the test programs may use (they do not ship).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/local_files.h"
#include "tests/support/test_files.h"

namespace runvane::platform::local {
namespace {

namespace fs = std::filesystem;

// Copies the bytes of the path's UTF-8 form into a std::string, since u8string holds char8_t.
std::string Utf8(const fs::path& path) {
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Reverse of Utf8: the bytes are taken as UTF-8, so names beyond ASCII reach the file system
// unchanged.
fs::path FromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

// Each test gets a fresh scratch folder as root_, which is removed after the test.
class LocalFilesContract : public ::testing::Test {
 protected:
  void SetUp() override { root_ = runvane::testing::FreshTestFolder(); }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing in TearDown.
    fs::remove_all(root_, ec);
  }

  // A file with these bytes at `name` below the scratch folder; its UTF-8 path.
  std::string Make(const std::string& name, const std::string& bytes) {
    // Binary mode writes the bytes without newline translation. The temporary stream closes at the
    // end of this statement, before the path is used.
    std::ofstream(root_ / FromUtf8(name), std::ios::binary) << bytes;
    return Path(name);
  }
  // Paths are built with JoinPath, the function under test, rather than with std::filesystem.
  std::string Path(const std::string& name) const { return JoinPath(Utf8(root_), name); }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    const auto entries = ListFolder(Utf8(root_));
    // value() throws when the listing fails, and that fails the test.
    for (const auto& entry : entries.value()) names.push_back(entry.name);
    // Sorted so the comparison does not depend on listing order.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root_;
};

// Names beyond ASCII go through as UTF-8 both ways (the W calls on Windows).
const std::string kWideName =
    "\xC3\x9C"
    "bersicht \xE2\x82\xAC \xD0\x96\xD1\x83\xD0\xBA.reg";

TEST_F(LocalFilesContract, KindsOfWhatIsThere) {
  const std::string file = Make("a.txt", "x");
  const std::string wide = Make(kWideName, "y");
  fs::create_directory(root_ / "sub");
  struct Case {
    std::string path;
    FileKind want;
  };
  for (const Case& c :
       {Case{file, FileKind::File}, Case{wide, FileKind::File}, Case{Path("sub"), FileKind::Folder},
        Case{Path("absent.txt"), FileKind::Missing}, Case{JoinPath(Path("absent"), "a.txt"), FileKind::Missing}}) {
    // Each path must give the same kind with the default call and with false as the second
    // argument. A name under a missing folder counts as Missing too.
    EXPECT_EQ(KindOf(c.path), c.want) << c.path;
    EXPECT_EQ(KindOf(c.path, false), c.want) << c.path;
  }
}

TEST_F(LocalFilesContract, ListsEveryEntryWithItsKind) {
  Make("b.reg", "b");
  Make(kWideName, "w");
  fs::create_directory(root_ / "Sub");
  const auto entries = ListFolder(Utf8(root_));
  ASSERT_TRUE(entries.has_value());
  std::vector<std::pair<std::string, FileKind>> got;
  for (const auto& entry : *entries) got.emplace_back(entry.name, entry.kind);
  std::sort(got.begin(), got.end());
  const std::vector<std::pair<std::string, FileKind>> want = {
      {"Sub", FileKind::Folder}, {"b.reg", FileKind::File}, {kWideName, FileKind::File}};
  EXPECT_EQ(got, want);
  // A missing folder and a plain file both give no listing at all, not an empty one.
  EXPECT_FALSE(ListFolder(Path("absent")).has_value());
  EXPECT_FALSE(ListFolder(Path("b.reg")).has_value()) << "a file is no folder";
}

TEST_F(LocalFilesContract, ReadsAnyRangeInsideTheFileAndNothingBeyond) {
  const std::string path = Make(kWideName, "0123456789");
  const auto file = OpenForReading(path);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Size(), 10u);
  struct Case {
    std::uint64_t offset;
    std::size_t size;
    bool ok;
    std::string want;
  };
  // A read must lie wholly inside the 10 bytes. 10+0 ends exactly at the end and succeeds; 8+3
  // would end at 11 and fails; 11+0 starts past the end; ~0+2 would wrap past 2^64 to 1 and must
  // still fail.
  for (const Case& c : {Case{0, 10, true, "0123456789"}, Case{7, 3, true, "789"}, Case{10, 0, true, ""},
                        Case{8, 3, false, ""}, Case{11, 0, false, ""}, Case{~0ull, 2, false, ""}}) {
    // Filled with '?' so there are size bytes to read into.
    std::string out(c.size, '?');
    EXPECT_EQ(file->ReadAt(c.offset, c.size, out.data()), c.ok) << c.offset << "+" << c.size;
    if (c.ok) {
      EXPECT_EQ(out, c.want);
    }
  }
  fs::create_directory(root_ / "sub");
  // Opening a folder or a missing name for reading gives no file object.
  EXPECT_EQ(OpenForReading(Path("sub")), nullptr) << "a folder is no file";
  EXPECT_EQ(OpenForReading(Path("absent")), nullptr);
}

TEST_F(LocalFilesContract, ReadsAWholeFileUpToItsLimit) {
  const std::string path = Make("r.txt", std::string(100, 'r'));
  EXPECT_EQ(ReadWholeFile(path), std::string(100, 'r'));
  EXPECT_EQ(ReadWholeFile(path, 100), std::string(100, 'r'));
  // A limit one below the size fails outright; it does not give the first 99 bytes.
  EXPECT_FALSE(ReadWholeFile(path, 99).has_value());
  // An empty file reads as an empty string, not as a failure.
  EXPECT_EQ(ReadWholeFile(Make("empty.txt", "")), std::string());
  EXPECT_FALSE(ReadWholeFile(Path("absent")).has_value());
}

TEST_F(LocalFilesContract, ReplacesAWholeFileAndLeavesNothingElse) {
  const std::string path = Path(kWideName);
  ASSERT_TRUE(ReplaceWholeFile(path, "first, longer text").ok);
  ASSERT_TRUE(ReplaceWholeFile(path, "second").ok);
  // The shorter second text must replace the first entirely, leaving no tail of the longer one.
  EXPECT_EQ(ReadWholeFile(path), "second");
  EXPECT_EQ(Names(), std::vector<std::string>{kWideName}) << "no temporary file stays";

  // The parent folder is missing, so the write must fail and report both an error code and a text.
  const auto failed = ReplaceWholeFile(JoinPath(Path("absent"), "r.txt"), "x");
  EXPECT_FALSE(failed.ok);
  EXPECT_NE(failed.error, 0);
  EXPECT_FALSE(failed.errorText.empty());
  EXPECT_EQ(Names(), std::vector<std::string>{kWideName}) << "a failed write leaves nothing";
}

// Whatever stands at a name the writer might take for its temporary file
// (a leftover of a crash, a planted link on Windows) is never written.
TEST_F(LocalFilesContract, LeavesWhatStandsBesideTheTargetAlone) {
  const std::string path = Path("page.htm");
  for (const char* suffix : {".partial", ".partial2", ".tmp"}) Make(std::string("page.htm") + suffix, "keep");
  ASSERT_TRUE(ReplaceWholeFile(path, "new").ok);
  EXPECT_EQ(ReadWholeFile(path), "new");
  for (const char* suffix : {".partial", ".partial2", ".tmp"}) {
    EXPECT_EQ(ReadWholeFile(path + suffix), "keep") << suffix;
  }
  // The target plus its three neighbours: exactly four entries.
  EXPECT_EQ(Names().size(), 4u) << "no temporary file stays";
}

TEST(LocalFilesPaths, JoinsWithOneSeparator) {
  const std::string s(1, PathSeparator());
  EXPECT_EQ(JoinPath("dir", "a.reg"), "dir" + s + "a.reg");
  // A folder that already ends in the separator does not get a second one.
  EXPECT_EQ(JoinPath("dir" + s, "a.reg"), "dir" + s + "a.reg");
}

}  // namespace
}  // namespace runvane::platform::local
