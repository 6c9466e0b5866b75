// The model behind each result list: display lines kept in ascending order
// under the platform's case-insensitive collation. The window renders it; the
// console, the reports and the item search read it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "detect/line_sink.h"

namespace runvane {

class ResultList final : public detect::LineSink {
 public:
  using Compare = std::function<int(std::string_view, std::string_view)>;

  explicit ResultList(Compare compare);

  void Clear();
  // Inserts at the sorted place; a line equal to existing ones under the
  // collation goes after them. Past kMaxLines a line is dropped.
  void Add(std::string text) override;
  int Count() const;
  // The line at a zero-based index; the empty text outside the list.
  const std::string& Item(int index) const;
  void RemoveAt(int index);
  // Removes, in one pass, every line whose flag is set (flags.size() == Count()).
  void RemoveWhere(const std::vector<bool>& flags);

  const std::vector<std::string>& Lines() const;

  // The count is a 16-bit signed number, as the window's list box counts:
  // the console and the reports see the same lines the window shows.
  static constexpr int kMaxLines = 32767;

 private:
  // Adds are collected unsorted and merged in on the next read, so that
  // filling a list of n lines costs O(n log n), not n sorted inserts.
  void Settle() const;

  Compare compare_;
  mutable std::vector<std::string> lines_;
  mutable std::vector<std::string> pending_;
};

}  // namespace runvane
