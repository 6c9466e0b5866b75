/*
 * Builds the fleet report's SVG charts as text: a stacked bar per requirement, a horizontal bar
 * chart, and a history line chart per requirement, plus a shared legend and pattern definitions.
 * Each chart scales through its viewBox and carries its title as an accessible name; the counts
 * are repeated in data- attributes and tooltips. Each text and attribute value passes through
 * HtmlEscape. The missing and stale fills refer to the pattern ids ChartPatterns defines, so that
 * block has to be on the same page for those fills to show.
 */
#include "fleet/fleet_charts.h"

#include <algorithm>
#include <cstdio>

#include "reports/escape.h"

namespace runvane::fleet {
namespace {

// Okabe and Ito's palette, which stays apart in the common colour
// blindnesses: blue for met, vermilion (hatched) for missing, grey (dotted)
// for stale; sky blue for bars, with the marked one in blue.
constexpr const char* kMet = "#0072B2";
constexpr const char* kMissing = "#D55E00";
constexpr const char* kBar = "#56B4E9";
constexpr const char* kRule = "#D0D0D0";

// One decimal place, with a trailing ".0" dropped: 12.0 gives "12" and 12.5 gives "12.5".
std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  std::string s = text;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

// The leading space lets attributes be joined one after another; the value is escaped and
// single-quoted.
std::string Attr(const char* name, const std::string& value) {
  return std::string(" ") + name + "='" + reports::HtmlEscape(value) + "'";
}

std::string Attr(const char* name, int value) { return Attr(name, std::to_string(value)); }

std::string Text(double x, double y, const std::string& text, const std::string& extra = "") {
  return "<text x='" + Num(x) + "' y='" + Num(y) + "'" + extra + ">" + reports::HtmlEscape(text) + "</text>";
}

// The chart's frame: a viewBox that scales to the width it is given, its
// title as its accessible name.
std::string Open(const char* kind, double width, double height, const std::string& title, const std::string& data) {
  // `data` is appended as raw attributes, so callers build it with Attr.
  return "<svg class='chart " + std::string(kind) + "' role='img' viewBox='0 0 " + Num(width) + " " + Num(height) +
         "' preserveAspectRatio='xMinYMin meet'" + Attr("aria-label", title) + data + "><title>" +
         reports::HtmlEscape(title) + "</title>";
}

std::string Share(int part, int whole) {
  // Rounds to the nearest percent, with halves going up: 2 of 3 is (200 + 1) / 3 = 67%. With no
  // machines the result is 0%.
  return whole ? std::to_string((part * 100 + whole / 2) / whole) + "%" : std::string("0%");
}

// A tidy step for about `lines` grid lines up to `top`: 1, 2, 5, 10, 20, 50...
int GridStep(int top, int lines) {
  int step = 1;
  for (int base = 1;; base *= 10) {
    for (const int m : {1, 2, 5}) {
      step = base * m;
      if (top / step <= lines) return step;
    }
  }
}

}  // namespace

std::string ChartPatterns() {
  // The hatch is a white stripe at 55% opacity over vermilion, turned 45 degrees; the stale fill
  // is grey with a dark dot. The hidden zero-size svg only carries these definitions.
  return "<svg class='chart-patterns' width='0' height='0' aria-hidden='true'><defs>"
         "<pattern id='fleet-missing' width='8' height='8' patternUnits='userSpaceOnUse' "
         "patternTransform='rotate(45)'><rect width='8' height='8' fill='" +
         std::string(kMissing) +
         "'/><rect width='3' height='8' fill='#ffffff' fill-opacity='0.55'/></pattern>"
         "<pattern id='fleet-stale' width='6' height='6' patternUnits='userSpaceOnUse'>"
         "<rect width='6' height='6' fill='#cccccc'/><circle cx='3' cy='3' r='1.4' fill='#555555'/></pattern>"
         "</defs></svg>";
}

std::string CoverageLegend(int staleDays) {
  const auto key = [](const char* fill, const std::string& text) {
    return "<span class='key'><svg width='14' height='14' aria-hidden='true'><rect width='14' height='14' fill='" +
           std::string(fill) + "' stroke='#888'/></svg> " + text + "</span>";
  };
  return "<p class='legend'>" + key(kMet, "met") + key("url(#fleet-missing)", "missing (hatched)") +
         key("url(#fleet-stale)", "stale: no snapshot in " + std::to_string(staleDays) + " days (dotted)") + "</p>";
}

std::string CoverageBar(const RequirementCoverage& coverage, int staleDays) {
  const Coverage& c = coverage.counts;
  constexpr double kWidth = 1000, kTop = 24, kHeight = 26;
  // The same sentence serves as the visible summary and, after the requirement, as the chart's
  // accessible name.
  const std::string counts = Share(c.met, c.machines) + " met: " + std::to_string(c.met) + " met, " +
                             std::to_string(c.missing) + " missing, " + std::to_string(c.stale) +
                             " stale (no snapshot in " + std::to_string(staleDays) + " days), of " +
                             std::to_string(c.machines) + " machines";
  std::string svg = Open("coverage", kWidth, kTop + kHeight + 2, coverage.requirement + ": " + counts,
                         Attr("data-requirement", coverage.requirement) + Attr("data-machines", c.machines) +
                             Attr("data-met", c.met) + Attr("data-missing", c.missing) + Attr("data-stale", c.stale));
  svg += Text(0, 17, coverage.requirement, " class='name'");
  svg += Text(kWidth, 17, counts, " text-anchor='end'");
  // White on the plain blue; black with a white edge on the patterns.
  constexpr const char* kOnPlain = " fill='#ffffff'";
  constexpr const char* kOnPattern = " fill='#000000' stroke='#ffffff' stroke-width='3' paint-order='stroke'";
  struct Part {
    int count;
    const char* fill;
    const char* word;
    const char* ink;
  };
  const Part parts[] = {{c.met, kMet, "met", kOnPlain},
                        {c.missing, "url(#fleet-missing)", "missing", kOnPattern},
                        {c.stale, "url(#fleet-stale)", "stale", kOnPattern}};
  // A light grey track runs across the full width, so a requirement with no machines still shows
  // an empty bar.
  svg += "<rect x='0' y='" + Num(kTop) + "' width='" + Num(kWidth) + "' height='" + Num(kHeight) + "' fill='#f0f0f0'/>";
  double x = 0;
  for (const Part& p : parts) {
    if (!p.count) continue;
    // Because machines is met + missing + stale, the widths add up to the full 1000; the max keeps
    // the division defined when machines is zero.
    const double w = kWidth * p.count / std::max(c.machines, 1);
    svg += "<rect class='part'" + Attr("data-part", p.word) + " x='" + Num(x) + "' y='" + Num(kTop) + "' width='" +
           Num(w) + "' height='" + Num(kHeight) + "' fill='" + p.fill + "' stroke='#ffffff'/>";
    const std::string label = std::to_string(p.count) + " " + p.word;
    // About 8 units a character at this size: a label only where it fits.
    if (w > 8.0 * static_cast<double>(label.size()) + 8) {
      // "12 missing" has 10 characters, so its part must be wider than 88 units, which means more
      // than 8.8% of the machines.
      svg += Text(x + w / 2, kTop + 18, label, std::string(" text-anchor='middle' class='on-bar'") + p.ink);
    }
    x += w;
  }
  return svg + "</svg>";
}

std::string BarChart(const std::string& kind, const std::string& title, const std::vector<Bar>& bars,
                     const std::string& unit, const std::string& mark) {
  constexpr double kWidth = 560, kLabels = 190, kRow = 22, kBarHeight = 15, kValueRoom = 150;
  // 22 units a row plus 8 of margin; with no bars the chart is 8 high.
  const double height = kRow * static_cast<double>(bars.size()) + 8;
  int top = 1;
  // top starts at 1, so all-zero or empty bars never divide by zero.
  for (const Bar& b : bars) top = std::max(top, b.value);
  std::string svg = Open("bars", kWidth, height, title, Attr("data-chart", kind));
  svg += "<line x1='" + Num(kLabels) + "' y1='0' x2='" + Num(kLabels) + "' y2='" + Num(height) + "' stroke='" + kRule +
         "'/>";
  double y = 4;
  for (const Bar& b : bars) {
    // The longest bar spans 560 - 190 - 150 = 220 units: with top 40, a value of 10 is 55 wide.
    const double w = (kWidth - kLabels - kValueRoom) * b.value / top;
    const std::string value =
        std::to_string(b.value) + " " + unit + (b.value == 1 ? "" : "s") + (b.marked ? ", " + mark : "");
    svg += "<g class='bar'" + Attr("data-label", b.label) + Attr("data-value", b.value) +
           (b.marked ? " data-marked='1'" : "") + "><title>" + reports::HtmlEscape(b.label + ": " + value) + "</title>";
    svg += Text(kLabels - 6, y + 12, b.label, " text-anchor='end'");
    // The bar is drawn at least one unit wide, so a zero value still shows a sliver; the value
    // text after it uses the unclamped w.
    svg += "<rect x='" + Num(kLabels) + "' y='" + Num(y) + "' width='" + Num(std::max(w, 1.0)) + "' height='" +
           Num(kBarHeight) + "' fill='" + (b.marked ? kMet : kBar) + "'/>";
    svg += Text(kLabels + w + 6, y + 12, value, b.marked ? " font-weight='bold'" : "");
    svg += "</g>";
    y += kRow;
  }
  return svg + "</svg>";
}

std::string HistoryChart(const RequirementHistory& history, int top, int staleDays) {
  constexpr double kWidth = 480, kHeight = 250, kLeft = 44, kRight = 12, kTopRoom = 46, kBottom = 30;
  // The plot is 424 by 174 units, between the key above and the day labels below.
  const double plotWidth = kWidth - kLeft - kRight, plotHeight = kHeight - kTopRoom - kBottom;
  // top is the count at the plot's upper edge; raising it to 1 keeps yOf from dividing by zero.
  top = std::max(top, 1);
  const auto& points = history.points;
  std::string title = history.requirement + ": machines missing it, stale machines and all machines per day";
  if (!points.empty()) {
    const Coverage& last = points.back().counts;
    title += ", from " + points.front().day + " to " + points.back().day + ", last " + std::to_string(last.missing) +
             " missing and " + std::to_string(last.stale) + " stale of " + std::to_string(last.machines);
  }
  std::string svg = Open("history", kWidth, kHeight, title, Attr("data-requirement", history.requirement));
  svg += Text(0, 16, history.requirement, " class='name'");
  // The key, as words beside the line styles.
  svg += "<line x1='0' y1='32' x2='24' y2='32' stroke='" + std::string(kMissing) +
         "' stroke-width='2.5'/><circle cx='12' cy='32' r='3.5' fill='" + kMissing + "'/>";
  svg += Text(30, 36, "missing");
  svg +=
      "<line x1='96' y1='32' x2='120' y2='32' stroke='#555555' stroke-width='2' stroke-dasharray='5 3'/>"
      "<rect x='105' y='29' width='6' height='6' fill='#555555'/>";
  svg += Text(126, 36, "stale (" + std::to_string(staleDays) + " days)");
  svg += "<line x1='250' y1='32' x2='274' y2='32' stroke='#9a9a9a' stroke-width='1.5'/>";
  svg += Text(280, 36, "all machines");

  // 0 maps to the plot's bottom at y 220, and top maps to its upper edge at y 46.
  const auto yOf = [&](int n) { return kTopRoom + plotHeight - plotHeight * n / top; };
  const int step = GridStep(top, 4);
  // A grid line at top itself appears only when top is a multiple of the step.
  for (int n = 0; n <= top; n += step) {
    svg += "<line x1='" + Num(kLeft) + "' y1='" + Num(yOf(n)) + "' x2='" + Num(kWidth - kRight) + "' y2='" +
           Num(yOf(n)) + "' stroke='" + kRule + "'/>";
    svg += Text(kLeft - 6, yOf(n) + 4, std::to_string(n), " text-anchor='end' class='tick'");
  }
  if (points.empty()) return svg + Text(kLeft + 8, yOf(top / 2), "No snapshot yet.") + "</svg>";

  // Days on a time scale, so that a gap between snapshots shows as one.
  const std::string first = points.front().day + "T00:00:00Z";
  // span is at least 1, so a single day never divides by zero; a lone point is instead placed
  // mid-plot.
  const int span = std::max(WholeDaysBetween(first, points.back().day + "T00:00:00Z"), 1);
  const auto xOf = [&](const std::string& day) {
    if (points.size() == 1) return kLeft + plotWidth / 2;
    // Points on 2026-12-01, 12-03 and 12-11 give span 10, and 12-03 lands at 44 + 424 × 2 / 10 =
    // 128.8.
    return kLeft + plotWidth * WholeDaysBetween(first, day + "T00:00:00Z") / span;
  };
  std::string all, missing, stale;
  for (const HistoryPoint& p : points) {
    all += Num(xOf(p.day)) + "," + Num(yOf(p.counts.machines)) + " ";
    missing += Num(xOf(p.day)) + "," + Num(yOf(p.counts.missing)) + " ";
    stale += Num(xOf(p.day)) + "," + Num(yOf(p.counts.stale)) + " ";
  }
  // The lines are drawn in the order all, stale, missing, so the missing line lies on top.
  svg += "<polyline points='" + all + "' fill='none' stroke='#9a9a9a' stroke-width='1.5'/>";
  svg += "<polyline points='" + stale + "' fill='none' stroke='#555555' stroke-width='2' stroke-dasharray='5 3'/>";
  svg += "<polyline points='" + missing + "' fill='none' stroke='" + kMissing + "' stroke-width='2.5'/>";
  for (const HistoryPoint& p : points) {
    const Coverage& c = p.counts;
    const double x = xOf(p.day);
    svg += "<g class='point'" + Attr("data-day", p.day) + Attr("data-machines", c.machines) + Attr("data-met", c.met) +
           Attr("data-missing", c.missing) + Attr("data-stale", c.stale) + "><title>" +
           reports::HtmlEscape(p.day + ": " + std::to_string(c.missing) + " missing, " + std::to_string(c.stale) +
                               " stale, " + std::to_string(c.met) + " met of " + std::to_string(c.machines)) +
           "</title>";
    // A square marks stale and a circle marks missing, matching the key above.
    svg += "<rect x='" + Num(x - 3) + "' y='" + Num(yOf(c.stale) - 3) + "' width='6' height='6' fill='#555555'/>";
    svg += "<circle cx='" + Num(x) + "' cy='" + Num(yOf(c.missing)) + "' r='3.5' fill='" + kMissing + "'/></g>";
  }
  // The first and last day under the axis, and the middle one when there is room.
  std::vector<const HistoryPoint*> labelled{&points.front()};
  // The middle label is the point at index size / 2, and it is added only when there are three or
  // more points.
  if (points.size() > 2) labelled.push_back(&points[points.size() / 2]);
  if (points.size() > 1) labelled.push_back(&points.back());
  for (const HistoryPoint* p : labelled) {
    // The first label is anchored at its start and the last at its end, so both stay inside the
    // chart's width.
    const char* anchor = p == &points.front() ? "start" : p == &points.back() ? "end" : "middle";
    svg += Text(xOf(p->day), kHeight - 8, p->day, std::string(" text-anchor='") + anchor + "' class='tick'");
  }
  return svg + "</svg>";
}

}  // namespace runvane::fleet
