/*
 * Keeps display lines in order under an injected three-way compare. Add and AddWithEvidence only
 * append to an unsorted pending buffer, and every read or removal first calls Settle, which sorts
 * that buffer and merges it behind the settled lines. Evidence lives in a map keyed by exact text,
 * apart from the line vectors, so RemoveAt and RemoveWhere leave records in place. The cap counts
 * settled and pending lines together, so a dropped line never reaches the map.
 */
#include "scan/result_list.h"

#include <algorithm>

namespace runvane {

ResultList::ResultList(Compare compare) : compare_(std::move(compare)) {}

void ResultList::Clear() {
  lines_.clear();
  pending_.clear();
  evidence_.clear();
}

void ResultList::Add(std::string text) {
  // Pending lines count toward the cap, so with 32767 lines held, settled or not, the next Add is
  // dropped.
  if (lines_.size() + pending_.size() >= static_cast<std::size_t>(kMaxLines)) return;  // no merge here: O(1)
  pending_.push_back(std::move(text));
}

void ResultList::AddWithEvidence(std::string text, detect::Evidence from) {
  if (lines_.size() + pending_.size() >= static_cast<std::size_t>(kMaxLines)) return;  // dropped lines have none
  // A repeated text appends to the same record vector, so its records stay in add order.
  evidence_[text].push_back(std::move(from));
  pending_.push_back(std::move(text));
}

void ResultList::AttachEvidence(const std::string& addedText, detect::Evidence from) {
  // Only to a line the list holds: one dropped past kMaxLines has no record.
  const auto found = evidence_.find(addedText);
  if (found != evidence_.end()) found->second.push_back(std::move(from));
}

void ResultList::Settle() const {
  if (pending_.empty()) return;
  // Only a negative result orders a before b, so lines the compare calls equal stay unordered
  // between themselves and stability decides their order.
  const auto less = [this](const std::string& a, const std::string& b) { return compare_(a, b) < 0; };
  // Stable sort and stable merge keep equal lines in the order they came.
  std::stable_sort(pending_.begin(), pending_.end(), less);
  // Settled lines end at middle and the sorted batch follows them, so inplace_merge sees two
  // sorted runs; being stable, it keeps a settled "Abc" ahead of a later "abc" that compares
  // equal.
  const auto middle = static_cast<std::ptrdiff_t>(lines_.size());
  lines_.insert(lines_.end(), std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()));
  pending_.clear();
  std::inplace_merge(lines_.begin(), lines_.begin() + middle, lines_.end(), less);
}

int ResultList::Count() const {
  Settle();
  return static_cast<int>(lines_.size());
}

const std::string& ResultList::Item(int index) const {
  static const std::string kNone;
  Settle();
  // Negative or past-the-end indices return a reference to one static empty string instead of
  // failing.
  if (index < 0 || index >= static_cast<int>(lines_.size())) return kNone;
  return lines_[static_cast<std::size_t>(index)];
}

void ResultList::RemoveAt(int index) {
  Settle();
  if (index < 0 || index >= static_cast<int>(lines_.size())) return;
  lines_.erase(lines_.begin() + index);
}

void ResultList::RemoveWhere(const std::vector<bool>& flags) {
  Settle();
  // A flag vector of any other length removes nothing; Settle runs first so the length is checked
  // against the lines Lines() would return.
  if (flags.size() != lines_.size()) return;
  std::size_t out = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (flags[i]) continue;
    if (out != i) lines_[out] = std::move(lines_[i]);  // never self-move: it may empty the line
    ++out;
  }
  lines_.resize(out);
}

const std::vector<std::string>& ResultList::Lines() const {
  Settle();
  return lines_;
}

const std::vector<detect::Evidence>& ResultList::EvidenceOf(const std::string& text) const {
  static const std::vector<detect::Evidence> kNone;
  const auto found = evidence_.find(text);
  return found == evidence_.end() ? kNone : found->second;
}

void ResultList::MergeEvidence(const std::string& from, const std::string& into) {
  if (from == into) return;  // one text shares one record list already
  const auto source = evidence_.find(from);
  if (source == evidence_.end()) return;
  // The records are moved out before erase and then prepended, so from {A} into {B,C} gives
  // {A,B,C}; evidence_[into] creates the target when it has none.
  auto moved = std::move(source->second);
  evidence_.erase(source);
  auto& target = evidence_[into];
  target.insert(target.begin(), std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
}

}  // namespace runvane
