// File > Export As through the desktop seam: the empty check, the file on
// the desktop, the question and the shell, the error path; each format.
#include "reports/export_report.h"

#include <gtest/gtest.h>

#include "common/collation.h"
#include "fake_desktop.h"
#include "fake_power_platform.h"
#include "platform/snapshot/snapshot_machine.h"
#include "reports/report_writers.h"

namespace runvane::reports {
namespace {

// The information texts are fixed so that the report bytes depend only on the machine, the lists
// and the clock; the format test builds its expected body from this same function, so both sides
// see identical texts.
InfoTexts FixedTexts(const platform::Machine&) { return {"CPU Name: Test CPU", "Name: Windows 10 Pro"}; }

// Holds one export's whole world: a snapshot machine, the scan lists, the recording fakes and a
// command context over them, with its last argument 7 in the place where fake_window.h puts the
// window handle.
struct Export {
  platform::SnapshotMachine machine;
  ScanLists lists{CompareLikeWindows};
  power::FakePowerPlatform power;
  desktop::FakeDesktop desktop;
  StartupCaps caps;
  // Declared after every member it is built from, because members are initialised in declaration
  // order.
  CommandContext context{machine, lists, desktop, power, caps, 7};

  // The local clock reads 2024-01-31 23:59:59, which names the file as 20240131_235959, while UTC
  // has already reached February 1; a report that used the wrong clock would therefore show a
  // different date.
  Export() {
    machine.SetShellFolder(platform::ShellFolder::Desktop, "C:\\Users\\Dana\\Desktop");
    machine.SetSession({true, "DESKTOP-4F2K9QP", "Dana"});
    desktop.localNow = {2024, 1, 31, 23, 59, 59, 0, 3};
    desktop.utcNow = {2024, 2, 1, 4, 59, 59, 0, 4};
  }
  // The menu index picks the format: 0 to 4 give TXT, CSV, JSON, XML and HTM, as the cases below
  // show.
  void Run(int index) { ExportReport(context, index, FixedTexts); }
};

// Each index gets one list entry so that the report is not empty, and a Yes answer, so the run
// goes through the write, the question and the shell open.
TEST(ExportReport, EachFormatWritesToTheDesktopAsksAndOpensOnYes) {
  const struct {
    int index;
    const char* file;
    const char* question;
  } cases[] = {
      {0, "C:\\Users\\Dana\\Desktop\\Runvane_Rep_20240131_235959.txt", "TXT"},
      {1, "C:\\Users\\Dana\\Desktop\\Runvane_Rep_20240131_235959.csv", "CSV"},
      {2, "C:\\Users\\Dana\\Desktop\\Runvane_Rep_20240131_235959.json", "JSON"},
      {3, "C:\\Users\\Dana\\Desktop\\Runvane_Rep_20240131_235959.xml", "XML"},
      {4, "C:\\Users\\Dana\\Desktop\\Runvane_Rep_20240131_235959.htm", "HTM"},
  };
  // A fresh fixture for each case keeps the call log, the boxes and the written files from
  // carrying over between formats.
  for (const auto& c : cases) {
    Export e;
    e.lists[Category::Vc].Add("Visual C++ 2008 (x86)");
    e.desktop.answer = desktop::MessageAnswer::Yes;
    e.Run(c.index);
    const std::string file = c.file;
    // The busy cursor wraps only the write, the question comes after the cursor is back, and the
    // shell open with the verb open and show value 1 comes last.
    EXPECT_EQ(e.desktop.calls,
              (std::vector<std::string>{"BusyCursor(on)", "WriteFile(" + file + ")", "BusyCursor(off)",
                                        "MessageBox(Runvane [Export])", "ShellExecute(open, " + file + ", , , 1)"}))
        << c.question;
    ASSERT_EQ(e.desktop.boxes.size(), 1u);
    EXPECT_EQ(e.desktop.boxes[0].text, "Report saved successfully!\r\n\r\nFile: " + file +
                                           "\r\n\r\nWould you like to open the exported " + c.question +
                                           " report file now?");
    EXPECT_EQ(e.desktop.boxes[0].icon, desktop::MessageIcon::Question);
    EXPECT_EQ(e.desktop.boxes[0].buttons, desktop::MessageButtons::YesNo);
    // The file is the writer's body for this machine and moment, the JSON
    // one with the moment in UTC from the desktop's clock.
    ReportModel model = BuildReportModel(e.machine, e.lists, "01/31/2024 23:59:59", FixedTexts(e.machine));
    model.generatedUtc = "2024-02-01T04:59:59Z";
    // Every index in the cases is on the menu, so the optional can be dereferenced; the encoder
    // uses code page 1252, the fake desktop's default code page, so the bytes match what the
    // export produced through ToAnsiCodePage.
    const auto format = *FormatAtMenuIndex(c.index);
    EXPECT_EQ(e.desktop.files[file],
              ReportFileBytes(format, model, [](const std::string& s) { return desktop::EncodeForCodePage(s, 1252); }));
  }
}

// A No answer still leaves exactly one written file, the HTM one for index 4, but no shell request
// is made.
TEST(ExportReport, NoLeavesTheFileUnopened) {
  Export e;
  e.lists[Category::Legacy].Add("OpenAL");
  e.desktop.answer = desktop::MessageAnswer::No;
  e.Run(4);
  EXPECT_EQ(e.desktop.files.size(), 1u);
  EXPECT_TRUE(e.desktop.shellRequests.empty());
}

// With every list empty, each of the five indices shows only the warning: no busy cursor and no
// write, so the emptiness check comes before anything else.
TEST(ExportReport, EmptyListsWarnAndWriteNothing) {
  for (int index = 0; index < 5; ++index) {
    Export e;
    e.Run(index);
    EXPECT_EQ(e.desktop.calls, (std::vector<std::string>{"MessageBox(Runvane)"})) << index;
    ASSERT_EQ(e.desktop.boxes.size(), 1u);
    EXPECT_EQ(e.desktop.boxes[0].text, "No data to be Exported! Please click on the Rescan menu first.");
    EXPECT_EQ(e.desktop.boxes[0].icon, desktop::MessageIcon::Exclamation);
    EXPECT_EQ(e.desktop.boxes[0].buttons, desktop::MessageButtons::Ok);
    EXPECT_TRUE(e.desktop.files.empty());
  }
}

// The fake refuses the write and stores no bytes, so every format must restore the cursor, then
// show its own error line joined to the writer's message by CRLF, with no question and no shell
// open.
TEST(ExportReport, AFailedWriteShowsTheFormatsErrorLineWithTheCursorBack) {
  const char* lines[] = {"Error exporting TXT report:", "Error exporting CSV report:", "Error exporting JSON report:",
                         "Error exporting XML report:", "Error exporting HTM report:"};
  for (int index = 0; index < 5; ++index) {
    Export e;
    e.lists[Category::Net].Add(".NET Framework 4.8");
    e.desktop.writeResult = {false, "Access is denied."};
    e.Run(index);
    // Checking the size first guards the indexing into calls[2] and calls[3]; the four calls are
    // cursor on, write, cursor off and the box.
    ASSERT_EQ(e.desktop.calls.size(), 4u) << index;
    EXPECT_EQ(e.desktop.calls[2], "BusyCursor(off)");
    EXPECT_EQ(e.desktop.calls[3], "MessageBox(Runvane)");
    EXPECT_EQ(e.desktop.boxes[0].text, std::string(lines[index]) + "\r\nAccess is denied.");
    EXPECT_EQ(e.desktop.boxes[0].icon, desktop::MessageIcon::Stop);
    EXPECT_TRUE(e.desktop.files.empty());
    EXPECT_TRUE(e.desktop.shellRequests.empty());
  }
}

// With "." as the date separator and ":" as the time separator, the local moment 01/31/2024
// 23:59:59 must be written as 01.31.2024 23:59:59, keeping the month-day-year order.
TEST(ExportReport, TheGenerationTimeFollowsTheLocaleSeparators) {
  Export e;
  e.lists[Category::Net].Add(".NET Framework 4.8");
  e.machine.SetLocale({",", ".", ":"});
  e.desktop.answer = desktop::MessageAnswer::No;
  e.Run(0);
  ASSERT_EQ(e.desktop.files.size(), 1u);
  // The CRLF on both sides makes the search match a whole line of the TXT report, not a fragment.
  EXPECT_NE(e.desktop.files.begin()->second.find("\r\nGenerated: 01.31.2024 23:59:59\r\n"), std::string::npos);
}

// 5 lies just past the last format and -1 lies before the first; the lists are not empty, yet
// neither call reaches the desktop at all, not even for a warning.
TEST(ExportReport, AnIndexOutsideTheMenuDoesNothing) {
  Export e;
  e.lists[Category::Net].Add(".NET Framework 4.8");
  e.Run(5);
  e.Run(-1);
  EXPECT_TRUE(e.desktop.calls.empty());
}

}  // namespace
}  // namespace runvane::reports
