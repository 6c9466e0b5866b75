// The "Network Shares" text: one line per share by type and flag, paths too
// short to show, control characters in names, and the text for none.
#include "netinfo/share_list.h"

#include <gtest/gtest.h>

#include "platform/snapshot/snapshot_machine.h"

namespace runvane::netinfo {
namespace {

using platform::ShareRecord;

// The administrative bit 0x80000000 decides first, whatever the low bits are; otherwise values 0
// to 3 name a type, and anything else, 0x40000000 alone included, is Undefined.
TEST(ShareTypeText, ByValueWithTheAdministrativeBitFirst) {
  const struct {
    std::uint32_t type;
    const char* text;
  } cases[] = {
      {0, "Disk"},           {1, "Printer"},
      {2, "CommDev"},        {3, "Ipc"},
      {4, "Undefined"},      {0x40000000, "Undefined"},  // STYPE_TEMPORARY alone
      {0x80000000, "Admin"},                             // C$, ADMIN$
      {0x80000003, "Admin"},                             // IPC$
      {0xC0000001, "Admin"}, {0xFFFFFFFF, "Admin"},
  };
  // std::hex prints the failing type in hexadecimal, matching how the cases are written.
  for (const auto& c : cases) EXPECT_EQ(ShareTypeText(c.type), c.text) << std::hex << c.type;
}

// Each line is a U+2022 bullet in UTF-8, then the name, the type in braces and the path in
// brackets, ending in CRLF. A path whose trimmed length is under three characters, counted in code
// points, shows as [Unknown]; any other path is shown exactly as stored.
TEST(BuildShareList, OneLinePerShareInTheSystemsOrder) {
  const struct {
    const char* name;
    std::vector<ShareRecord> shares;
    std::string text;
  } cases[] = {
      {"administrative_ipc_and_folder",
       {{"C$", 0x80000000, "C:\\"}, {"IPC$", 0x80000003, ""}, {"Public", 0, "C:\\Users\\Public"}},
       "\xE2\x80\xA2 C$ {Admin} [C:\\]\r\n"
       "\xE2\x80\xA2 IPC$ {Admin} [Unknown]\r\n"
       "\xE2\x80\xA2 Public {Disk} [C:\\Users\\Public]\r\n"},
      {"printer_device_and_an_unknown_type",
       {{"HPLJ", 1, ""}, {"COM1", 2, "  C:  "}, {"Odd", 9, "D:\\Odd"}},
       "\xE2\x80\xA2 HPLJ {Printer} [Unknown]\r\n"
       "\xE2\x80\xA2 COM1 {CommDev} [Unknown]\r\n"
       "\xE2\x80\xA2 Odd {Undefined} [D:\\Odd]\r\n"},
      {"a_three_character_path_is_kept_untrimmed",
       {{"D$", 0x80000000, " D:\\ "}},
       "\xE2\x80\xA2 D$ {Admin} [ D:\\ ]\r\n"},
      {"three_characters_counted_not_bytes",
       {{"Zoë", 0, "Ö:"}, {"Ö", 0, "Ö:\\"}},
       "\xE2\x80\xA2 Zoë {Disk} [Unknown]\r\n\xE2\x80\xA2 Ö {Disk} [Ö:\\]\r\n"},
      {"control_characters_become_blanks",
       {{"Tab\tShare", 0, "C:\\Tab\tFolder"},
        {"Line\r\nBreak", 0, "C:\\Line\nBreak"},
        {"\x1B[31mRed\x7F", 1, ""},
        {"C1\xC2\x85Next", 0, "C:\\x"}},
       "\xE2\x80\xA2 Tab Share {Disk} [C:\\Tab Folder]\r\n"
       "\xE2\x80\xA2 Line  Break {Disk} [C:\\Line Break]\r\n"
       "\xE2\x80\xA2  [31mRed  {Printer} [Unknown]\r\n"
       "\xE2\x80\xA2 C1 Next {Disk} [C:\\x]\r\n"},
      {"an_empty_name", {{"", 0, "C:\\x"}}, "\xE2\x80\xA2  {Disk} [C:\\x]\r\n"},
  };
  // Each case uses a fresh machine, and lines follow the order in which the shares were added.
  for (const auto& c : cases) {
    platform::SnapshotMachine m;
    for (const ShareRecord& share : c.shares) m.AddShare(share);
    EXPECT_EQ(BuildShareList(m), c.text) << c.name;
  }
}

TEST(BuildShareList, ARefusedEnumerationFindsNothingAndThePumpRunsAfterEachShare) {
  const platform::SnapshotMachine refused;
  // A machine with no shares gives this text, with no bullet and no CRLF.
  EXPECT_EQ(BuildShareList(refused), "No Shared resources found!");

  platform::SnapshotMachine m;
  m.AddShare({"C$", 0x80000000, "C:\\"});
  m.AddShare({"IPC$", 0x80000003, ""});
  int pumped = 0;
  BuildShareList(m, [&pumped] { ++pumped; });
  // The callback runs once per share, here two times.
  EXPECT_EQ(pumped, 2);
}

TEST(BlankControlCharacters, EachControlCharacterIsOneBlank) {
  // The explicit length keeps the NUL byte inside the string, and it becomes a blank like any
  // other control character.
  EXPECT_EQ(BlankControlCharacters(std::string("a\0b", 3)), "a b");
  // C0 controls and DEL become one blank each, and a two-byte C1 control such as U+009F also
  // becomes a single blank, while U+00A0 is kept: "\r\n\t\x1F" gives four blanks, then comes the
  // literal space.
  EXPECT_EQ(BlankControlCharacters("\r\n\t\x1F x\x7F\xC2\x9F\xC2\xA0"), "     x  \xC2\xA0");
  // Ordinary multi-byte UTF-8, a four-byte emoji included, passes through unchanged.
  EXPECT_EQ(BlankControlCharacters("Zoë's \xE2\x80\xA2\xF0\x9F\x98\x80"), "Zoë's \xE2\x80\xA2\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace runvane::netinfo
