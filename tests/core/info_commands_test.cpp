// The HW Info and OS Info menu commands: one information box each, with its
// title and the text built afresh, and the message pump run after each WMI
// row while the hardware text is read.
#include "sysinfo/info_commands.h"

#include <gtest/gtest.h>

#include "app/features.h"
#include "common/collation.h"
#include "fake_desktop.h"
#include "fake_power_platform.h"
#include "fake_window.h"
#include "platform/snapshot/snapshot_machine.h"
#include "sysinfo/hw_info.h"
#include "sysinfo/os_info.h"

namespace runvane {
namespace {

// Tests use the machine, desktop and context inherited from FakeWindow: they set the machine up,
// run a menu command, then read what the desktop recorded.
class InfoCommand : public ::testing::Test, protected testing::FakeWindow {};

TEST_F(InfoCommand, HwInfoShowsTheHardwareTextAfterPumpingOncePerWmiRow) {
  machine.AddBaseBoard({"Dell Inc.", "0GM819"});
  machine.AddEnclosure({std::vector<std::uint32_t>{10}});
  machine.AddEnclosure({std::vector<std::uint32_t>{3}});
  // Four pumps come before the box: vendor and model each read the one board row, and the chassis
  // reads both enclosures.
  features::RunMenuCommand(MenuCommandFor(CommandId(MenuGroup::Bar, 1)), context);

  EXPECT_EQ(desktop.calls,
            (std::vector<std::string>{"ProcessPendingMessages", "ProcessPendingMessages", "ProcessPendingMessages",
                                      "ProcessPendingMessages", "MessageBox(Runvane [HW Information])"}));
  ASSERT_EQ(desktop.boxes.size(), 1u);
  // The box must hold exactly what BuildHwInfo makes from the same machine; the prefix and chassis
  // checks then show that the rows were used.
  EXPECT_EQ(desktop.boxes[0].text, sysinfo::BuildHwInfo(machine));
  EXPECT_EQ(desktop.boxes[0].text.rfind("MB Vendor: DELL\r\nMB Model: 0GM819\r\n", 0), 0u);
  EXPECT_NE(desktop.boxes[0].text.find("\r\nCHASSIS: Laptop\r\n"), std::string::npos);
  EXPECT_EQ(desktop.boxes[0].icon, desktop::MessageIcon::Information);
  EXPECT_EQ(desktop.boxes[0].buttons, desktop::MessageButtons::Ok);
}

TEST_F(InfoCommand, OsInfoShowsTheOperatingSystemTextReadAfreshEachTime) {
  features::RunMenuCommand(MenuCommandFor(CommandId(MenuGroup::Bar, 2)), context);
  // Turning WOW64 on between two runs changes the architecture line, which shows the text is built
  // at each command. No WMI row is read, so no pump is recorded.
  machine.SetWow64(true);
  features::RunMenuCommand(MenuCommandFor(CommandId(MenuGroup::Bar, 2)), context);

  EXPECT_EQ(desktop.calls,
            (std::vector<std::string>{"MessageBox(Runvane [OS Information])", "MessageBox(Runvane [OS Information])"}));
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_NE(desktop.boxes[0].text.find("\r\nArchitecture: 32-bit (x86)\r\n"), std::string::npos);
  EXPECT_EQ(desktop.boxes[1].text, sysinfo::BuildOsInfo(machine));
  EXPECT_NE(desktop.boxes[1].text.find("\r\nArchitecture: 64-bit (x64)\r\n"), std::string::npos);
  EXPECT_EQ(desktop.boxes[1].icon, desktop::MessageIcon::Information);
  EXPECT_EQ(desktop.boxes[1].buttons, desktop::MessageButtons::Ok);
}

}  // namespace
}  // namespace runvane
