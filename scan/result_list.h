// The model behind each result list: display lines kept in ascending order
// under the platform's case-insensitive collation. The window renders it; the
// console, the reports and the item search read it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "detect/line_sink.h"

namespace runvane {

class ResultList final : public detect::LineSink {
 public:
  using Compare = std::function<int(std::string_view, std::string_view)>;

  explicit ResultList(Compare compare);

  // Keeps, from now on, where each line came from (--explain). Off by
  // default: a plain scan stores nothing beside the lines.
  void KeepEvidence(bool keep) { SetKeepsEvidence(keep); }

  // Empties the list (and its evidence); whether evidence is kept stays.
  void Clear();
  // Inserts at the sorted place; a line equal to existing ones under the
  // collation goes after them. Past kMaxLines a line is dropped.
  void Add(std::string text) override;
  using detect::LineSink::Add;
  int Count() const;
  // The line at a zero-based index; the empty text outside the list.
  const std::string& Item(int index) const;
  void RemoveAt(int index);
  // Removes, in one pass, every line whose flag is set (flags.size() == Count()).
  void RemoveWhere(const std::vector<bool>& flags);

  const std::vector<std::string>& Lines() const;

  // Where the lines with exactly this text came from, in the order they were
  // added; empty when evidence is not kept.
  const std::vector<detect::Evidence>& EvidenceOf(const std::string& text) const;
  // Puts the evidence of the lines with text `from` in front of `into`'s,
  // when a duplicate standing above `into` is removed in its favour.
  void MergeEvidence(const std::string& from, const std::string& into);

  // The count is a 16-bit signed number, as the window's list box counts:
  // the console and the reports see the same lines the window shows.
  static constexpr int kMaxLines = 32767;

 private:
  // Adds are collected unsorted and merged in on the next read, so that
  // filling a list of n lines costs O(n log n), not n sorted inserts.
  void Settle() const;
  void AddWithEvidence(std::string text, detect::Evidence from) override;
  void AttachEvidence(const std::string& addedText, detect::Evidence from) override;

  Compare compare_;
  mutable std::vector<std::string> lines_;
  mutable std::vector<std::string> pending_;
  // By exact line text: lines with the same text share their records.
  std::unordered_map<std::string, std::vector<detect::Evidence>> evidence_;
};

}  // namespace runvane
