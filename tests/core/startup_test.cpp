// Start-up decisions: the command line, the version check and the start-up
// flags with the order of their probes.
#include "app/startup.h"

#include <gtest/gtest.h>

#include "commands/startup_caps.h"
#include "fake_power_platform.h"
#include "platform/snapshot/snapshot_machine.h"
#include "sysinfo/privilege.h"

namespace runvane {
namespace {

struct ArgsCase {
  const char* line;
  const char* want;
};

// The program path may be quoted or bare. What follows has its outer spaces and tabs trimmed and
// is otherwise kept verbatim, with case and inner quotes intact. No blank is needed after a
// closing quote. An unterminated quote takes the whole line, which leaves nothing.
TEST(CommandLineArguments, DropsTheProgramPathAndOuterBlanks) {
  const ArgsCase cases[] = {
      {"runvane.exe", ""},
      {"\"C:\\Program Files\\Runvane\\runvane.exe\"", ""},
      {"\"C:\\Program Files\\Runvane\\runvane.exe\"  -rst0 ", "-rst0"},
      {"\"C:\\Program Files\\Runvane\\runvane.exe\"-mon", "-mon"},
      {"C:\\Apps\\runvane.exe   -MON   ", "-MON"},
      {"runvane.exe\t/?\t", "/?"},
      {"runvane.exe -mon -lck", "-mon -lck"},
      {"runvane.exe \"C:\\My Files\\a.txt\"", "\"C:\\My Files\\a.txt\""},
      {"\"unterminated path", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CommandLineArguments(c.line), c.want) << c.line;
}

struct VersionCase {
  const char* text;
  bool supported;
};

// A major version of 5 or higher is required. Text that does not parse, such as "Unknown", empty
// text or "4.99", counts as unsupported.
TEST(IsSupportedWindowsVersion, NeedsWindows2000OrNewer) {
  const VersionCase cases[] = {
      {"5.0.2195", true},  {"5.1.2600", true}, {"10.0.19045", true}, {"6.1.7601", true},
      {"4.0.1381", false}, {"Unknown", false}, {"", false},          {"4.99", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSupportedWindowsVersion(c.text), c.supported) << c.text;
}

struct CapsCase {
  const char* name;
  std::optional<platform::OsVersionInfo> version;
  bool suspend, hibernate;
  std::optional<power::IdleTimeouts> policies;
  StartupCaps want;
};

// Compares the six flags that each case's brace list sets.
bool operator==(const StartupCaps& a, const StartupCaps& b) {
  return a.Win2000 == b.Win2000 && a.VistaOrLater == b.VistaOrLater && a.Win10OrLater == b.Win10OrLater &&
         a.Win11OrLater == b.Win11OrLater && a.SleepAvailable == b.SleepAvailable &&
         a.HibernateAvailable == b.HibernateAvailable;
}

// Win2000 holds only for 5.0. Sleep needs suspend allowed and policies whose first timeout is
// nonzero. XP fails the timeout ({0, 600}), Windows 7 fails suspend, and Windows 11 has no
// policies. Win11OrLater is decided by build 22631 under 10.0. A failed version query leaves every
// flag false.
TEST(ComputeStartupCaps, FillsEveryFlag) {
  using V = platform::OsVersionInfo;
  const CapsCase cases[] = {
      {"Windows2000", V{5, 0, 2195}, true, true, power::IdleTimeouts{900, 0}, {true, false, false, false, true, true}},
      {"WindowsXpNoSleepTimer",
       V{5, 1, 2600},
       true,
       false,
       power::IdleTimeouts{0, 600},
       {false, false, false, false, false, false}},
      {"Windows7", V{6, 1, 7601}, false, true, power::IdleTimeouts{900, 900}, {false, true, false, false, false, true}},
      {"Windows10", V{10, 0, 19045}, true, true, power::IdleTimeouts{900, 900}, {false, true, true, false, true, true}},
      {"Windows11", V{10, 0, 22631}, true, false, std::nullopt, {false, true, true, true, false, false}},
      {"VersionQueryFailed", std::nullopt, false, false, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SnapshotMachine m;
    m.SetOsVersion(c.version);
    power::FakePowerPlatform p;
    p.suspendAllowed = c.suspend;
    p.hibernateAllowed = c.hibernate;
    p.policies = c.policies;
    // A fresh machine and fake power platform for each case keep recorded calls and settings from
    // leaking between cases.
    EXPECT_TRUE(ComputeStartupCaps(m, p) == c.want);
  }
}

// The machine has no version set. Even when suspend is refused, the power status and the current
// policies are still read after the two allow checks.
TEST(ComputeStartupCaps, AsksHibernateBeforeSleepAndBothSleepProbes) {
  platform::SnapshotMachine m;
  power::FakePowerPlatform p;
  p.suspendAllowed = false;  // the sleep timer is asked all the same
  ComputeStartupCaps(m, p);
  EXPECT_EQ(p.calls, (std::vector<std::string>{"IsPwrHibernateAllowed", "IsPwrSuspendAllowed", "GetSystemPowerStatus",
                                               "GetCurrentPowerPolicies"}));
}

TEST(PrivilegeText, AdminOnlyWhenTheQuerySaysSo) {
  EXPECT_EQ(sysinfo::PrivilegeText(true), "Admin mode");
  EXPECT_EQ(sysinfo::PrivilegeText(false), "User mode");
  // A failed privilege query reads as user mode, the same as a plain user.
  EXPECT_EQ(sysinfo::PrivilegeText(std::nullopt), "User mode");
}

}  // namespace
}  // namespace runvane
