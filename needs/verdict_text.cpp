#include "needs/verdict_text.h"

#include <algorithm>

#include "common/text.h"
#include "needs/needs_table.h"

namespace runvane::needs {
namespace {

std::string Pad(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// "found 14.38.33130", "found in C:\Windows\SysWOW64", "installed" (no version known).
std::string FoundText(const NeedVerdict& n) {
  if (!n.found) return n.met ? "installed" : "";
  const bool version = !n.found->empty() && n.found->front() >= '0' && n.found->front() <= '9';
  return (version ? "found " : "found in ") + *n.found;
}

void TrimRight(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

}  // namespace

std::string ProgramSummary(const ProgramVerdict& p) {
  std::string bits = p.machine == "x86"     ? "32-bit"
                     : p.machine == "x64"   ? "64-bit"
                     : p.machine == "arm64" ? "ARM64"
                                            : "machine " + p.machine;
  if (p.isDll) bits += " DLL";
  const std::string subsystem = p.subsystem == "gui"       ? "Windows GUI"
                                : p.subsystem == "console" ? "console"
                                                           : "subsystem " + p.subsystem;
  const auto dot = p.minWindows.find('.');
  const std::string windows = WindowsName(static_cast<unsigned>(std::stoul(p.minWindows.substr(0, dot))),
                                          static_cast<unsigned>(std::stoul(p.minWindows.substr(dot + 1))));
  return "(" + bits + ", " + subsystem + ", needs " + windows + " or newer)";
}

std::string NeedTitle(const NeedVerdict& n) {
  std::string title = n.name;
  if (n.minimum) title += " >= " + *n.minimum;
  if (n.below) title += ", < " + *n.below;
  return title;
}

std::string VerdictText(const ProgramVerdict& p, const std::vector<const NeedVerdict*>& order, bool downloadPages) {
  std::string text = p.path + "  " + ProgramSummary(p) + "\n";
  if (!p.runsHere) text += "  CANNOT RUN  " + p.whyNot + "\n";
  if (order.empty()) text += "  nothing beyond Windows itself\n";
  std::size_t titleWidth = 0;
  std::size_t foundWidth = 0;
  for (const NeedVerdict* n : order) {
    titleWidth = std::max(titleWidth, NeedTitle(*n).size());
    if (!n->isDll) foundWidth = std::max(foundWidth, FoundText(*n).size());
  }
  for (const NeedVerdict* n : order) {
    std::string line = "  " + Pad(n->met ? "ok" : "MISSING", 7) + "  " + Pad(NeedTitle(*n), titleWidth) + "  ";
    if (n->isDll) {
      line += n->problem + " (imported by " + Join(n->because, ", ") + ")";
    } else {
      line += Pad(FoundText(*n), foundWidth) + "  " + Join(n->because, ", ");
    }
    TrimRight(line);
    text += line + "\n";
    if (downloadPages && !n->met && !n->isDll) {
      const std::string_view page = DownloadPage(n->name);
      // Under the title: past "  MISSING  ".
      if (!page.empty()) text += std::string(11, ' ') + "download: " + std::string(page) + "\n";
    }
  }
  return text;
}

std::string VerdictsText(const std::vector<ProgramVerdict>& programs) {
  std::string text;
  for (const auto& p : programs) {
    std::vector<const NeedVerdict*> order;
    for (const auto& n : p.needs) order.push_back(&n);
    text += (text.empty() ? "" : "\n") + VerdictText(p, order);
  }
  return text;
}

std::string CheckReportText(const std::vector<ProgramVerdict>& programs, const std::vector<std::string>& unreadable) {
  std::string text;
  for (const auto& error : unreadable) text += error + "\n";
  for (const auto& p : programs) {
    std::vector<const NeedVerdict*> order;
    for (const auto& n : p.needs) order.push_back(&n);
    std::stable_partition(order.begin(), order.end(), [](const NeedVerdict* n) { return !n->met; });
    text += (text.empty() ? "" : "\n") + VerdictText(p, order, true);
  }
  return text;
}

}  // namespace runvane::needs
