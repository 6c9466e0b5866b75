// What the result lists' own commands do: copying to the clipboard and
// showing where a line came from, from the scan's lists (never read back
// from the list controls).
#include "app/features.h"
#include "common/text.h"
#include "scan/list_text.h"

namespace runvane::features {
namespace {

constexpr char kEvidenceTitle[] = "Where Does This Come From?";
constexpr char kNoEvidence[] = "No record was kept of where this line came from.";

std::string WithCrLf(const std::string& text) { return ReplaceAll(text, "\n", "\r\n"); }

}  // namespace

void CopyLine(CommandContext& c, const std::string& line) {
  if (line.empty()) return;
  c.desktop.SetClipboardText(line);
}

void CopyAllLists(CommandContext& c) { c.desktop.SetClipboardText(WithCrLf(ListsText(c.lists, false))); }

void ShowLineEvidence(CommandContext& c, std::size_t listIndex, const std::string& line) {
  if (line.empty() || listIndex >= kCategoryCount) return;
  const std::vector<std::string> evidence = EvidenceLines(c.lists.At(listIndex), line);
  std::string text = line + "\r\n";
  if (evidence.empty()) text += "\r\n" + std::string(kNoEvidence);
  for (const std::string& from : evidence) text += "\r\n" + from;
  desktop::MessageBoxSpec box;
  box.title = kEvidenceTitle;
  box.text = text;
  box.icon = desktop::MessageIcon::Information;
  c.desktop.ShowMessage(box);
}

}  // namespace runvane::features
