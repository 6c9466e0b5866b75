#include "platform/snapshot/name_table.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace runvane::platform {
namespace {

struct Named {
  std::string name;
};

// Erasing from the middle of runs that wrap around the end of the slots
// must leave every other entry findable, in whatever case it is asked for.
TEST(NameTable, EntriesStayFindableAcrossErasesAndGrowth) {
  std::pmr::monotonic_buffer_resource arena;
  NameTable<Named> table(&arena);
  std::deque<Named> items;
  for (int i = 0; i < 3000; ++i) {
    items.push_back({"Key" + std::to_string(i)});
    Named* item = &items.back();
    ASSERT_EQ(table.FindOrAdd(item->name, [item] { return item; }), item);
  }
  for (int i = 0; i < 3000; i += 3) table.Erase("KEY" + std::to_string(i));
  table.Erase("absent");
  EXPECT_EQ(table.size(), 2000u);
  for (int i = 0; i < 3000; ++i) {
    Named* found = table.Find("key" + std::to_string(i));
    if (i % 3 == 0) {
      EXPECT_EQ(found, nullptr) << i;
    } else {
      ASSERT_NE(found, nullptr) << i;
      EXPECT_EQ(found->name, "Key" + std::to_string(i));
    }
  }
  // An existing entry is found, not added again.
  EXPECT_EQ(table.FindOrAdd("KEY1", [] { return static_cast<Named*>(nullptr); })->name, "Key1");
  EXPECT_EQ(table.size(), 2000u);
}

}  // namespace
}  // namespace runvane::platform
