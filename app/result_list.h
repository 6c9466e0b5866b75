// The model behind each of the four result list boxes: display lines kept in
// ascending order under the platform's case-insensitive collation.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace runvane {

class ResultList {
 public:
  using Compare = std::function<int(std::string_view, std::string_view)>;

  explicit ResultList(Compare compare);

  void Clear();
  // Inserts at the sorted place; a line equal to existing ones under the
  // collation goes after them.
  void Add(std::string text);
  int Count() const;
  const std::string& Item(int index) const;
  void RemoveAt(int index);
  // Removes, in one pass, every line whose flag is set (flags.size() == Count()).
  void RemoveWhere(const std::vector<bool>& flags);
  // The line selected in the window's list box; the console has none.
  std::string SelectedText() const;
  void SetSelectedIndex(int index) { selected_ = index; }

  const std::vector<std::string>& Lines() const;

  // The count is a 16-bit signed number in the window's list box.
  static constexpr int kMaxLines = 32767;

 private:
  // Adds are collected unsorted and merged in on the next read, so that
  // filling a list of n lines costs O(n log n), not n sorted inserts.
  void Settle() const;

  Compare compare_;
  mutable std::vector<std::string> lines_;
  mutable std::vector<std::string> pending_;
  int selected_ = -1;
};

// The lines of a scan, one list per category, in window order.
struct ScanLists {
  explicit ScanLists(const ResultList::Compare& compare) : net(compare), vc(compare), odbc(compare), legacy(compare) {}
  ResultList net;     // lstNet
  ResultList vc;      // lstVc
  ResultList odbc;    // lstOdbc
  ResultList legacy;  // lstLegacy
};

}  // namespace runvane
