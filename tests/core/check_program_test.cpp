// File > Check a Program... and files dropped onto the window: the open
// dialog asked for programs, the programs chosen read from real files and
// judged against the window's scan, the verdict in the text window with
// what is missing first and where to download it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/features.h"
#include "fake_window.h"
#include "pe_image_builder.h"
#include "tests/support/test_files.h"

namespace runvane {
namespace {

namespace fs = std::filesystem;
using testing::BuildPeImage;
using testing::PeImageSpec;
using testing::SampleWindow;

class CheckProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a new folder. TearDown removes it together with every file written into it.
    dir_ = testing::FreshTestFolder();
    // A window whose sample scan failed to load would leave nothing to judge against, so the test
    // stops here.
    ASSERT_TRUE(window_.loaded);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return (dir_ / name).string();
  }
  // Builds an image whose import table names exactly the given DLLs, in the given order, writes it
  // under name and returns its full path.
  std::string Program(const std::string& name, std::vector<std::string> imports) {
    PeImageSpec shape;
    shape.imports = std::move(imports);
    return Write(name, BuildPeImage(shape).bytes);
  }
  // The text window's text with "\n" line breaks.
  std::string Shown() const {
    // Exactly one text window is expected, because the verdicts of all checked programs share it.
    EXPECT_EQ(window_.desktop.textWindows.size(), 1u);
    if (window_.desktop.textWindows.empty()) return {};
    EXPECT_EQ(window_.desktop.textWindows[0].title, "Check a Program");
    std::string text = window_.desktop.textWindows[0].text;
    // Each pass turns one CRLF into LF. The check after the loop makes sure no lone CR was left
    // behind.
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
    EXPECT_EQ(text.find('\r'), std::string::npos);
    return text;
  }

  fs::path dir_;
  SampleWindow window_{"win10-x64"};
};

TEST_F(CheckProgram, TheMenuAsksForProgramsAndACancelShowsNothing) {
  // The fake desktop has no chosen files, so the dialog returns nothing. Only the dialog call is
  // recorded: no busy cursor and no text window.
  features::RunMenuCommand(MenuCommandFor(kCmdCheckProgram), window_.context);
  EXPECT_EQ(window_.power.calls, std::vector<std::string>{"OpenDialog(Check a Program)"});
  ASSERT_EQ(window_.desktop.openDialogs.size(), 1u);
  const auto& filters = window_.desktop.openDialogs[0].filters;
  ASSERT_EQ(filters.size(), 2u);
  // The first filter offers programs and DLLs. The second offers every file.
  EXPECT_EQ(filters[0].patterns, "*.exe;*.dll");
  EXPECT_EQ(filters[1].patterns, "*.*");
}

TEST_F(CheckProgram, ChosenFilesShowWhatIsMissingFirstWithItsDownloadPage) {
  // kernel32.dll belongs to Windows itself, so it gets no row of its own, neither ok nor missing.
  const std::string game = Program("Game.exe", {"msvcr120.dll", "xinput1_3.dll", "kernel32.dll", "bink2w32.dll"});
  // "MZ" followed by a few text bytes is too short for a DOS header. This file gets a one-line
  // error and is still followed by the next program's verdict.
  const std::string broken = Write("Broken.exe", "MZ but nothing else");
  window_.desktop.chosenFiles = {broken, game};
  features::RunMenuCommand(MenuCommandFor(kCmdCheckProgram), window_.context);
  // The busy cursor is on while both files are read and judged. The text window opens only after
  // the cursor is off.
  EXPECT_EQ(window_.power.calls, (std::vector<std::string>{"OpenDialog(Check a Program)", "BusyCursor(on)",
                                                           "BusyCursor(off)", "TextWindow(Check a Program)"}));
  // Missing rows come before ok rows. The space padding (52 and 34) keeps the third column aligned
  // across one program's rows. A DLL with a known redistributable gets a download line under its
  // row. An unknown DLL states where it was looked for and which file imported it.
  EXPECT_EQ(Shown(), broken + ": truncated DOS header\n\n" + game +
                         "  (32-bit, Windows GUI, needs Windows XP or newer)\n"
                         "  MISSING  DirectX End-User Runtime (June 2010)" +
                         std::string(52, ' ') +
                         "xinput1_3.dll\n"
                         "           download: https://www.microsoft.com/download/details.aspx?id=8109\n"
                         "  MISSING  bink2w32.dll                          not in the program's folder or the system "
                         "folder  imported by Game.exe\n"
                         "  ok       Visual C++ 2013 (x86)                 found 12.0.40664" +
                         std::string(34, ' ') + "msvcr120.dll\n");
}

TEST_F(CheckProgram, ADroppedFolderChecksItsProgramsWithTheirOwnDlls) {
  // engine.dll beside the programs is theirs: its needs count, and it is not missing.
  Program("engine.dll", {"msvcr120.dll"});
  // b is written before a, yet a's verdict is shown first. engine.dll gets no verdict of its own.
  const std::string b = Program("b.exe", {"engine.dll"});
  const std::string a = Program("a.exe", {"kernel32.dll"});
  features::CheckPrograms(window_.context, {dir_.string()});
  // b's msvcr120.dll row comes through engine.dll, its neighbour. The columns here are narrower
  // than in the chosen-files test because this program's widest name is shorter.
  EXPECT_EQ(Shown(), a +
                         "  (32-bit, Windows GUI, needs Windows XP or newer)\n"
                         "  nothing beyond Windows itself\n\n" +
                         b +
                         "  (32-bit, Windows GUI, needs Windows XP or newer)\n"
                         "  ok       Visual C++ 2013 (x86)  found 12.0.40664  msvcr120.dll\n");
}

TEST_F(CheckProgram, NothingDroppedShowsNothing) {
  // An empty drop list makes no platform call at all, not even the busy cursor.
  features::CheckPrograms(window_.context, {});
  EXPECT_TRUE(window_.power.calls.empty());
}

}  // namespace
}  // namespace runvane
