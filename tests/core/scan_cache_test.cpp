// The per-scan layer: the same lines as reading the machine directly, each
// key opened and each value read once, and nothing kept past the scan.
#include "platform/scan_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/collation.h"
#include "detect_fixture.h"
#include "platform/registry.h"
#include "scan/scan.h"

namespace runvane::platform {
namespace {

using detect::testing::AddUninstall;
using detect::testing::kHklm;

// Counts what the layer asks of the machine below it.
class CountingMachine final : public ForwardingMachine {
 public:
  explicit CountingMachine(const Machine& inner) : ForwardingMachine(inner) {}
  mutable std::map<std::string, int> asked;

  std::optional<RegValue> QueryValue(RegRoot r, std::string_view p, std::string_view n) const override {
    Count(Where(r, p) + " value " + std::string(n));
    return ForwardingMachine::QueryValue(r, p, n);
  }
  std::vector<std::string> SubKeyNames(RegRoot r, std::string_view p) const override {
    Count(Where(r, p) + " subkeys");
    return ForwardingMachine::SubKeyNames(r, p);
  }
  std::vector<std::string> ValueNames(RegRoot r, std::string_view p) const override {
    Count(Where(r, p) + " names");
    return ForwardingMachine::ValueNames(r, p);
  }
  // A reader that comes back here for each read, so that the reads count.
  std::unique_ptr<RegKeyReader> OpenKey(RegRoot r, std::string_view p) const override {
    Count(Where(r, p) + " open");
    return Machine::OpenKey(r, p);
  }
  bool IsFile(std::string_view p) const override {
    Count("file " + ToLower(p));
    return ForwardingMachine::IsFile(p);
  }

 private:
  static std::string Where(RegRoot r, std::string_view p) {
    return (r == RegRoot::LocalMachine ? "HKLM\\" : "HKCU\\") + ToLower(p);
  }
  void Count(const std::string& what) const { ++asked[what]; }
};

std::vector<std::vector<std::string>> ListsOf(const Machine& m) {
  std::vector<std::vector<std::string>> out;
  for (const CategoryInfo& c : Categories()) {
    ResultList list(CompareLikeWindows);
    c.detect(m, list);
    out.push_back(list.Lines());
  }
  return out;
}

TEST(ScanCache, EverySampleGivesTheSameLinesAsTheMachineItself) {
  for (const auto& entry : std::filesystem::directory_iterator(RUNVANE_SAMPLES_DIR)) {
    SnapshotMachine m;
    ASSERT_TRUE(LoadSnapshot(entry.path().string(), m).ok) << entry.path();
    const ScanCache cached(m);
    EXPECT_EQ(ListsOf(cached), ListsOf(m)) << entry.path();
  }
}

TEST(ScanCache, AsksForEachKeyValueListAndFileOnce) {
  SnapshotMachine m;
  ASSERT_TRUE(LoadSnapshot(std::string(RUNVANE_SAMPLES_DIR) + "/win10-x64", m).ok);
  const CountingMachine counting(m);
  const ScanCache cached(counting);
  ListsOf(cached);
  ASSERT_FALSE(counting.asked.empty());
  for (const auto& [what, times] : counting.asked) EXPECT_EQ(times, 1) << what;
}

TEST(ScanCache, KeyAndValueNamesIgnoreCaseAndTrailingBackslashes) {
  SnapshotMachine m;
  AddUninstall(m, kHklm, "SOFTWARE\\Test", "Entry", "Name");
  const ScanCache cached(m);
  EXPECT_EQ(RegReadString(cached, kHklm, "SOFTWARE\\Test\\Entry", "DisplayName"), "Name");
  EXPECT_EQ(RegReadString(cached, kHklm, "software\\test\\ENTRY\\", "displayname"), "Name");
  EXPECT_EQ(RegEnumSubKeys(cached, kHklm, "SOFTWARE\\TEST\\"), std::vector<std::string>{"Entry"});
  EXPECT_EQ(RegReadString(cached, kHklm, "SOFTWARE\\Missing", "DisplayName", "none"), "none");

  // A walk with one string each, asked in another case: the same pairs as
  // the machine's own walk, an entry without the value giving empty text.
  m.Registry().CreateKey(kHklm, "SOFTWARE\\Test\\Bare");
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  const auto walk = [](const Machine& on, std::string_view path, std::string_view name) {
    Pairs pairs;
    on.ForEachSubKeyString(kHklm, path, name,
                           [&](const std::string& sub, const std::string& text) { pairs.emplace_back(sub, text); });
    return pairs;
  };
  const Pairs expected{{"Bare", ""}, {"Entry", "Name"}};
  EXPECT_EQ(walk(m, "SOFTWARE\\Test", "DisplayName"), expected);
  const ScanCache fresh(m);  // the layer above read the key before Bare came
  EXPECT_EQ(walk(fresh, "SOFTWARE\\Test", "DisplayName"), expected);
  EXPECT_EQ(walk(fresh, "software\\TEST\\", "displayname"), expected);
}

TEST(RunScan, ARescanSeesWhatChangedSinceTheLastScan) {
  SnapshotMachine m;
  const std::string root = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  AddUninstall(m, kHklm, root, "A", "MySQL Connector/ODBC 8.0");
  ScanLists lists(CompareLikeWindows);
  RunScan(m, lists);
  const int before = lists[Category::Odbc].Count();
  AddUninstall(m, kHklm, root, "B", "SQLite3 ODBC Driver");
  RunScan(m, lists);
  EXPECT_EQ(lists[Category::Odbc].Count(), before + 1);
}

}  // namespace
}  // namespace runvane::platform
