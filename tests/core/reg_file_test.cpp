// Reading registry export files in their two formats and three encodings.
#include "platform/snapshot/reg_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/text.h"
#include "platform/registry.h"
#include "platform/snapshot/snapshot_machine.h"
#include "tests/support/test_files.h"

namespace runvane::platform {
namespace {

using namespace std::literals;
// Short alias for the root that most reads below use.
constexpr RegRoot kHklm = RegRoot::LocalMachine;

// Builds UTF-16 LE file bytes: the FF FE byte-order mark, then the UTF-8 text converted to UTF-16
// code units and laid out little-endian.
std::string Utf16File(std::string_view utf8) {
  auto bytes = Utf16ToLeBytes(Utf8ToUtf16(utf8));
  return std::string("\xFF\xFE") + std::string(bytes.begin(), bytes.end());
}

// One export with every value form, as Version 5.00 writes it.
constexpr std::string_view kVersion5 =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n"
    "@=\"the default\"\r\n"
    "\"Quoted\"=\"say \\\"hi\\\" C:\\\\dir\"\r\n"
    "\"Name\"=\"Caf\xC3\xA9\"\r\n"
    "\"Dword\"=dword:ffffffff\r\n"
    "\"Binary\"=hex:01,02,ff\r\n"
    "\"Expand\"=hex(2):25,00,41,00,25,00,00,00\r\n"
    "\"Multi\"=hex(7):61,00,00,00,e9,00,00,00,\\\r\n"
    "  00,00\r\n"
    "\"Qword\"=hex(b):01,00,00,00,00,00,00,00\r\n"
    "\"None\"=hex(0):\r\n"
    "\"BigEndian\"=hex(5):00,00,00,01\r\n"
    "\"Odd\"=hex(4d2):aa\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Test]\r\n"
    "\"Dword\"=dword:0000002a\r\n";

// Checks every value of kVersion5 through the read helpers. Escaped quotes and backslashes come
// back unescaped, and dword:ffffffff reads as -1. Reads of the wrong kind give their fallback: the
// expand string yields "dflt" to RegReadString, and the qword yields 0 to RegReadDword. The
// unknown type 0x4d2 is kept as given.
void ExpectVersion5Content(const SnapshotMachine& m) {
  EXPECT_EQ(RegReadString(m, kHklm, "SOFTWARE\\Test", ""), "the default");
  EXPECT_EQ(RegReadString(m, kHklm, "SOFTWARE\\Test", "Quoted"), "say \"hi\" C:\\dir");
  EXPECT_EQ(RegReadString(m, kHklm, "SOFTWARE\\Test", "Name"), "Caf\xC3\xA9");
  EXPECT_EQ(RegReadDword(m, kHklm, "SOFTWARE\\Test", "Dword"), -1);
  EXPECT_EQ(m.QueryValue(kHklm, "SOFTWARE\\Test", "Binary")->data, (std::vector<std::uint8_t>{1, 2, 0xFF}));
  EXPECT_EQ(m.QueryValue(kHklm, "SOFTWARE\\Test", "Expand")->type, kRegExpandSz);
  EXPECT_EQ(RegReadString(m, kHklm, "SOFTWARE\\Test", "Expand", "dflt"), "dflt");
  // The hex(7) list continues past a trailing backslash onto an indented line. Its bytes are
  // UTF-16 LE, converted back to UTF-8 and joined with CR LF.
  EXPECT_EQ(RegReadMultiString(m, kHklm, "SOFTWARE\\Test", "Multi"), "a\r\n\xC3\xA9");
  EXPECT_EQ(m.QueryValue(kHklm, "SOFTWARE\\Test", "Qword")->type, kRegQword);
  EXPECT_EQ(RegReadDword(m, kHklm, "SOFTWARE\\Test", "Qword"), 0);
  EXPECT_EQ(m.QueryValue(kHklm, "SOFTWARE\\Test", "None")->type, kRegNone);
  EXPECT_TRUE(m.QueryValue(kHklm, "SOFTWARE\\Test", "None")->data.empty());
  EXPECT_EQ(m.QueryValue(kHklm, "SOFTWARE\\Test", "BigEndian")->type, kRegDwordBigEndian);
  EXPECT_EQ(m.QueryValue(kHklm, "SOFTWARE\\Test", "Odd")->type, 0x4d2u);
  EXPECT_EQ(RegReadDword(m, RegRoot::CurrentUser, "Software\\Test", "Dword"), 42);
}

// The same content is read in three encodings: UTF-16 LE with a byte-order mark, plain UTF-8, and
// UTF-8 with its byte-order mark. ApplyRegFile tells them apart from the bytes alone.
TEST(RegFile, Version5InUtf16AndUtf8ReadTheSame) {
  for (const std::string& bytes :
       {Utf16File(kVersion5), std::string(kVersion5), std::string("\xEF\xBB\xBF") + std::string(kVersion5)}) {
    SnapshotMachine m;
    const auto result = ApplyRegFile(bytes, m.Registry());
    // result.line and result.error locate the failing line, so they go into the message.
    ASSERT_TRUE(result.ok) << result.line << ": " << result.error;
    ExpectVersion5Content(m);
  }
}

TEST(RegFile, ChunksOfAnySizeReadAsTheWholeFile) {
  // A surrogate pair, a CR LF and a continued hex list: each is cut by some
  // chunk boundary below.
  const std::string text = std::string(kVersion5) +
                           "[HKEY_CURRENT_USER\\Software\\Wide]\r\n"
                           "\"Clef\"=\"\xF0\x9D\x84\x9E\"\r\n";
  // A first byte of 0xFF marks the UTF-16 copy, since the UTF-8 text starts with "W". With
  // two-byte units, every odd chunk size splits a code unit.
  for (const std::string& file : {Utf16File(text), text}) {
    const bool utf16 = file[0] == '\xFF';
    for (std::size_t chunk = 1; chunk <= 7; ++chunk) {
      SnapshotMachine m;
      // RegFileReader takes its encoding from the caller rather than from a byte-order mark, so
      // the two mark bytes are skipped before feeding. Feed accepts pieces of any size, and Finish
      // reports on the whole.
      RegFileReader reader(m.Registry(), utf16 ? RegFileEncoding::Utf16Le : RegFileEncoding::Utf8);
      const std::string_view body = std::string_view(file).substr(utf16 ? 2 : 0);
      // Chunk sizes 1 through 7 cut the four-byte character, the CR LF pairs and the continued hex
      // list at different offsets.
      for (std::size_t at = 0; at < body.size(); at += chunk) reader.Feed(body.substr(at, chunk));
      const auto result = reader.Finish();
      ASSERT_TRUE(result.ok) << "chunk " << chunk << ": " << result.line << ": " << result.error;
      ExpectVersion5Content(m);
      EXPECT_EQ(RegReadString(m, RegRoot::CurrentUser, "Software\\Wide", "Clef"), "\xF0\x9D\x84\x9E")
          << "chunk " << chunk << (utf16 ? " utf-16" : " utf-8");
    }
  }
}

// ApplyRegFileAt must store exactly what ApplyRegFile stores from the same bytes. The third file
// is REGEDIT4 with LF endings and a code-page byte in its string.
TEST(RegFile, ReadFromDiskAsFromMemory) {
  const auto path = testing::FreshTestFolder() / "test.reg";
  for (const std::string& bytes :
       {Utf16File(kVersion5), std::string(kVersion5),
        std::string("REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Old]\n\"Name\"=\"Caf\xE9\"\n")}) {
    // The temporary ofstream is destroyed at the end of the statement, so the bytes are flushed
    // and the file closed before it is read.
    std::ofstream(path, std::ios::binary) << bytes;
    SnapshotMachine fromDisk, fromMemory;
    const auto a = ApplyRegFileAt(path.string(), fromDisk.Registry());
    const auto b = ApplyRegFile(bytes, fromMemory.Registry());
    ASSERT_TRUE(a.ok && b.ok) << a.error << b.error;
    // Both keys are checked for every file. A key the file does not contain gives empty name lists
    // on both sides, and the comparison still holds.
    for (const char* key : {"SOFTWARE\\Test", "SOFTWARE\\Old"}) {
      for (const auto& name : fromMemory.ValueNames(kHklm, key)) {
        EXPECT_EQ(fromDisk.QueryValue(kHklm, key, name)->data, fromMemory.QueryValue(kHklm, key, name)->data) << name;
      }
      EXPECT_EQ(fromDisk.ValueNames(kHklm, key), fromMemory.ValueNames(kHklm, key));
    }
  }
  // Once the file is removed, reading the missing path must report failure rather than an empty
  // success.
  std::filesystem::remove(path);
  EXPECT_FALSE(ApplyRegFileAt(path.string(), SnapshotMachine().Registry()).ok);
}

// In REGEDIT4, quoted strings and the hex(2)/hex(7) bytes are one byte per character in the code
// page. Reads return them as UTF-8, and the expand value is stored as UTF-16 LE "%A%" plus its
// terminator.
TEST(RegFile, Regedit4StringBytesAreCodePageText) {
  // "Caf\xE9" in Windows-1252, in a quoted string and as hex(7) bytes.
  const std::string file =
      "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Old]\n"
      "\"Name\"=\"Caf\xE9\"\n"
      "\"Multi\"=hex(7):61,00,43,61,66,e9,00,00\n"
      "\"Expand\"=hex(2):25,41,25,00\n";
  SnapshotMachine m;
  ASSERT_TRUE(ApplyRegFile(file, m.Registry()).ok);
  EXPECT_EQ(RegReadString(m, kHklm, "SOFTWARE\\Old", "Name"), "Caf\xC3\xA9");
  EXPECT_EQ(RegReadMultiString(m, kHklm, "SOFTWARE\\Old", "Multi"), "a\r\nCaf\xC3\xA9");
  EXPECT_EQ(m.QueryValue(kHklm, "SOFTWARE\\Old", "Expand")->data, Utf16ToLeBytes(u"%A%\0"sv));
}

// The second file is applied on top of the first. "[-...]" deletes key A with its subkey B,
// matched ignoring case (software\a against SOFTWARE\A). "Z"=- deletes value z, also ignoring
// case. Then w is added beside it.
TEST(RegFile, DeletionsAndLaterFilesApplyInOrder) {
  SnapshotMachine m;
  ASSERT_TRUE(ApplyRegFile("REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A\\B]\n\"x\"=\"1\"\n\"y\"=\"2\"\n"
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\C]\n\"z\"=\"3\"\n",
                           m.Registry())
                  .ok);
  ASSERT_TRUE(ApplyRegFile("REGEDIT4\n[-HKEY_LOCAL_MACHINE\\software\\a]\n"
                           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\C]\n\"Z\"=-\n\"w\"=\"4\"\n",
                           m.Registry())
                  .ok);
  EXPECT_TRUE(RegEnumSubKeys(m, kHklm, "SOFTWARE\\A").empty());
  EXPECT_EQ(RegReadString(m, kHklm, "SOFTWARE\\A\\B", "x"), "");
  EXPECT_EQ(RegEnumValueNames(m, kHklm, "SOFTWARE\\C"), (std::vector<std::string>{"w"}));
}

TEST(RegFile, MalformedLinesNameTheirLine) {
  struct Case {
    std::string file;
    int line;
  };
  const Case cases[] = {
      {"not a reg file\n", 1},
      {"", 0},
      {"REGEDIT4\n\n\"x\"=\"outside a key\"\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\S]\n\"x\"=dword:xyz\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\S]\n\"x\"=dword:123456789\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\S]\n\"x\"=hex:1,zz\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\S]\n\"x\"=hex(q):01\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\S]\n\"x\"=\"open\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\S]\n\"x\"=str:1\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\S\n", 2},
      {"REGEDIT4\n[HKEY_NOWHERE\\S]\n", 2},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\S]\ngarbage\n", 3},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\S]\n\"x\"=hex:01,\\\n  02,\\\n  zz\n\"y\"=\"\"\n", 3},
  };
  for (const auto& c : cases) {
    SnapshotMachine m;
    const auto result = ApplyRegFile(c.file, m.Registry());
    // The file text goes into each message, because the cases have no names.
    EXPECT_FALSE(result.ok) << c.file;
    EXPECT_EQ(result.line, c.line) << c.file;
    EXPECT_FALSE(result.error.empty());
  }
}

}  // namespace
}  // namespace runvane::platform
