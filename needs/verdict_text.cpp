/*
 * Renders judged programs as text tables. Each program gets a heading from ProgramSummary, a
 * CANNOT RUN line when it cannot run here, and then one row per need. The kind, title and state
 * columns of those rows are padded to the widest entry within that program. A missing runtime's
 * row may be followed by a download line. VerdictsText keeps the needs in check order, while
 * CheckReportText first lists the unreadable paths and moves unmet needs ahead of met ones.
 */
#include "needs/verdict_text.h"

#include <algorithm>

#include "common/text.h"
#include "needs/needs_table.h"

namespace runvane::needs {
namespace {

// Never truncates: text at or past `width` is returned as is, so Pad("ok", 7) gives "ok" plus five
// spaces, and an overlong word pushes later columns right.
std::string Pad(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// "found 14.38.33130", "found in C:\Windows\SysWOW64", "part of Windows 10",
// "with Visual C++ 2015-2022 (x86) 14.44", "installed" (no version known).
std::string FoundText(const NeedVerdict& n) {
  // Nothing found and not met leaves the state column blank.
  if (!n.found) return n.met ? "installed" : "";
  switch (n.foundKind) {
    case FoundKind::Version:
      return "found " + *n.found;
    case FoundKind::Folder:
      return "found in " + *n.found;
    case FoundKind::Windows:
      return "part of " + *n.found;
    case FoundKind::Runtime:
      return "with " + *n.found;
  }
  // Reached only when `foundKind` holds a value outside the four cases.
  return *n.found;
}

// "32-bit", "64-bit", "ARM64", "machine 0x1c4".
std::string Bits(const std::string& machine) {
  return machine == "x86"     ? "32-bit"
         : machine == "x64"   ? "64-bit"
         : machine == "arm64" ? "ARM64"
                              : "machine " + machine;
}

// Of Bits' outputs only "ARM64" starts with 'A', giving "an ARM64"; Bits never returns empty text.
std::string WithArticle(const std::string& word) { return (word.front() == 'A' ? "an " : "a ") + word; }

std::string KindWord(const NeedVerdict& n) {
  switch (n.kind) {
    case NeedKind::Host:
      return "host";
    case NeedKind::OtherMachine:
      return "WRONG";
    case NeedKind::Runtime:
    case NeedKind::Dll:
      break;
  }
  // Runtime and DLL needs share the ok/MISSING word, chosen by `met`.
  return n.met ? "ok" : "MISSING";
}

// The third column: what was found, or what is wrong.
std::string StateText(const NeedVerdict& n, const ProgramVerdict& p) {
  switch (n.kind) {
    case NeedKind::Runtime:
      return FoundText(n);
    case NeedKind::OtherMachine:
      return WithArticle(Bits(n.otherMachine)) + " DLL beside " + WithArticle(Bits(p.machine)) +
             (p.isDll ? " DLL" : " program") + ": Windows stops it with error 0xc000007b";
    case NeedKind::Dll:
    case NeedKind::Host:
      break;
  }
  // DLL and host needs show their `problem` text, which may be empty.
  return n.problem;
}

// The last column: why it is needed.
std::string ReasonText(const NeedVerdict& n) {
  const std::string names = Join(n.because, ", ");
  return n.kind == NeedKind::Runtime ? names : "imported by " + names;
}

void TrimRight(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

}  // namespace

std::string ProgramSummary(const ProgramVerdict& p) {
  // A DLL runs inside the program that loads it, as that program's subsystem.
  const std::string kind = p.isDll                    ? " DLL"
                           : p.subsystem == "gui"     ? ", Windows GUI"
                           : p.subsystem == "console" ? ", console"
                                                      : ", subsystem " + p.subsystem;
  // `minWindows` is read as "major.minor": "6.1" gives WindowsName(6, 1).
  const auto dot = p.minWindows.find('.');
  const std::string windows = WindowsName(static_cast<unsigned>(std::stoul(p.minWindows.substr(0, dot))),
                                          static_cast<unsigned>(std::stoul(p.minWindows.substr(dot + 1))));
  return "(" + Bits(p.machine) + kind + ", needs " + windows + " or newer)";
}

std::string NeedTitle(const NeedVerdict& n) {
  std::string title = n.name;
  if (n.minimum) title += " >= " + *n.minimum;
  if (n.below) title += ", < " + *n.below;
  return title;
}

std::string VerdictText(const ProgramVerdict& p, const std::vector<const NeedVerdict*>& order) {
  std::string text = p.path + "  " + ProgramSummary(p) + "\n";
  if (!p.runsHere) text += "  CANNOT RUN  " + p.whyNot + "\n";
  if (order.empty()) text += "  nothing beyond Windows itself\n";
  // One table for every kind of line: kind, need, state, reasons.
  std::size_t titleWidth = 0;
  std::size_t stateWidth = 0;
  for (const NeedVerdict* n : order) {
    titleWidth = std::max(titleWidth, NeedTitle(*n).size());
    stateWidth = std::max(stateWidth, StateText(*n, p).size());
  }
  for (const NeedVerdict* n : order) {
    std::string line = "  " + Pad(KindWord(*n), 7) + "  " + Pad(NeedTitle(*n), titleWidth) + "  " +
                       Pad(StateText(*n, p), stateWidth) + "  " + ReasonText(*n);
    // Drops the padding left behind when the reasons column is empty.
    TrimRight(line);
    text += line + "\n";
    if (!n->met && n->kind == NeedKind::Runtime) {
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
    // An empty line goes between programs, but not before the first.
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
    // Unmet needs come first; stable_partition keeps check order within each group.
    std::stable_partition(order.begin(), order.end(), [](const NeedVerdict* n) { return !n->met; });
    text += (text.empty() ? "" : "\n") + VerdictText(p, order);
  }
  return text;
}

}  // namespace runvane::needs
