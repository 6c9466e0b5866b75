// Menu commands reach their features with the window's context.
#include "app/features.h"

#include <gtest/gtest.h>

#include "fake_window.h"

namespace runvane {
namespace {

// The desktop shares power.calls, so the pump, the post to the context's window 4242 and the
// restart question all land in one log. The No answer is set only after the first command, and
// with it the restart stops at its question.
TEST(RunMenuCommand, PowerItemsUseTheContextsPlatformsAndWindow) {
  testing::FakeWindow w;
  auto& [machine, lists, power, desktop, caps, context] = w;

  features::RunMenuCommand(MenuCommandFor(CommandId(MenuGroup::Power, 2)), context);
  desktop.answer = desktop::MessageAnswer::No;
  features::RunMenuCommand(MenuCommandFor(kCmdPowerRestart), context);
  EXPECT_EQ(power.calls,
            (std::vector<std::string>{"ProcessPendingMessages", "PostMessage(4242, WM_SYSCOMMAND, SC_MONITORPOWER, 2)",
                                      "MessageBox(Runvane [Power Action])"}));
}

TEST(RunMenuCommand, WindowCommandsAndSeparatorsDoNothingHere) {
  testing::FakeWindow w;
  auto& [machine, lists, power, desktop, caps, context] = w;
  // None of these ids, including 0, adds anything to the shared log.
  for (const int id : {kCmdRescan, kCmdExit, CommandId(MenuGroup::Power, 3), 0}) {
    features::RunMenuCommand(MenuCommandFor(id), context);
  }
  EXPECT_TRUE(power.calls.empty());
}

// Export item 3 writes the XML file. No clock is set, so the fake's default local time 2026-12-13
// 10:30:15 names it 20261213_103015, and the No answer leaves it unopened.
TEST(RunMenuCommand, ExportAsItemsWriteTheirReportToTheDesktop) {
  platform::SnapshotMachine machine;
  machine.SetShellFolder(platform::ShellFolder::Desktop, "C:\\Users\\Dana\\Desktop");
  ScanLists lists(CompareLikeWindows);
  lists[Category::Odbc].Add("SQL Server (x86)");
  power::FakePowerPlatform power;
  desktop::FakeDesktop desktop(power.calls);
  desktop.answer = desktop::MessageAnswer::No;
  const StartupCaps caps;
  CommandContext context{machine, lists, desktop, power, caps, 4242};
  features::RunMenuCommand(MenuCommandFor(CommandId(MenuGroup::ExportAs, 3)), context);
  EXPECT_EQ(power.calls, (std::vector<std::string>{
                             "BusyCursor(on)", "WriteFile(C:\\Users\\Dana\\Desktop\\Runvane_Rep_20261213_103015.xml)",
                             "BusyCursor(off)", "MessageBox(Runvane [Export])"}));
}

}  // namespace
}  // namespace runvane
