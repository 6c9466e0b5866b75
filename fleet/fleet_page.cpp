/*
 * Builds the fleet page as one text of HTML lines, each ended by CR LF. The head carries the
 * shared report style plus kExtraStyle, followed by an info box, the coverage bars with their
 * table, and the per-requirement history charts drawn on one shared scale. Then come the sections,
 * each a table with, for some, a chart beside it, and the sort script last. Lines gathers the
 * output, Table writes any Rows, and SectionChart turns a Versions or Silence section's rows into
 * Bars. The finished text passes through reports::ValidUtf8.
 */
#include "fleet/fleet_page.h"

#include <algorithm>

#include "fleet/fleet_charts.h"
#include "reports/escape.h"
#include "reports/report_writers.h"

namespace runvane::fleet {
namespace {

// Added to the shared report style inside the same style element. The pattern SVG is taken out of
// the flow so it adds no height, and the print rules keep a chart from splitting across pages.
constexpr const char* kExtraStyle =
    "th.sort { cursor: pointer; user-select: none; }\r\n"
    "th.sort:after { content: ' \\2195'; color: #bbb; }\r\n"
    "td.num { text-align: right; }\r\n"
    "svg.chart { display: block; width: 100%; height: auto; font-size: 13px; margin: 8px 0; }\r\n"
    "svg.chart .name { font-weight: bold; }\r\n"
    "svg.chart .tick { font-size: 11px; fill: #555; }\r\n"
    "svg.history { font-size: 15px; }\r\n"
    "svg.history .tick { font-size: 13px; }\r\n"
    "svg.chart-patterns { position: absolute; }\r\n"
    ".legend .key { margin-right: 18px; white-space: nowrap; }\r\n"
    ".legend svg { vertical-align: middle; }\r\n"
    ".figure-row { display: flex; flex-wrap: wrap; gap: 20px; align-items: flex-start; }\r\n"
    ".figure-row > div { flex: 1 1 420px; min-width: 0; }\r\n"
    ".history-grid { display: grid; grid-template-columns: repeat(auto-fit, minmax(340px, 1fr)); gap: 16px; }\r\n"
    "details summary { cursor: pointer; margin: 10px 0; }\r\n"
    "@media print { body { background: white; margin: 0; } .container { box-shadow: none; } "
    "svg.chart, .figure-row { break-inside: avoid; } }\r\n";

// Sorts a table by the clicked column: numbers as numbers, dotted versions
// number by number, anything else as text; a second click reverses.
constexpr const char* kSortScript = R"(function runvaneKey(text) {
  return /^\d+(\.\d+)*$/.test(text) ? text.split('.').map(Number) : null;
}
function runvaneCompare(a, b) {
  var x = runvaneKey(a), y = runvaneKey(b);
  if (x && y) {
    for (var i = 0; i < Math.max(x.length, y.length); i++) {
      var d = (x[i] || 0) - (y[i] || 0);
      if (d) return d;
    }
    return 0;
  }
  return a < b ? -1 : a > b ? 1 : 0;
}
document.querySelectorAll('th.sort').forEach(function (th) {
  th.addEventListener('click', function () {
    var table = th.closest('table'), body = table.tBodies[0];
    var column = Array.prototype.indexOf.call(th.parentNode.children, th);
    var down = th.getAttribute('data-order') !== 'up';
    th.parentNode.querySelectorAll('th').forEach(function (h) { h.removeAttribute('data-order'); });
    th.setAttribute('data-order', down ? 'up' : 'down');
    var rows = Array.prototype.slice.call(body.rows);
    rows.sort(function (r, s) {
      var c = runvaneCompare(r.cells[column].textContent, s.cells[column].textContent);
      return down ? c : -c;
    });
    rows.forEach(function (r) { body.appendChild(r); });
  });
});)";

// Each call appends one line with CR LF. Take moves the text out, leaving the collector empty.
class Lines {
 public:
  void operator()(const std::string& line) { text_ += line + "\r\n"; }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

// Every heading gets class sort, which the script binds to at load. Number cells get class num for
// right alignment, while the script itself decides numeric order from the text. A NULL cell is
// written empty.
void Table(Lines& w, const Rows& rows) {
  w("<table>");
  std::string head = "<thead><tr>";
  for (const auto& c : rows.columns) head += "<th class='sort'>" + reports::HtmlEscape(c) + "</th>";
  w(head + "</tr></thead>");
  w("<tbody>");
  for (const auto& row : rows.rows) {
    std::string tr = "<tr>";
    for (const auto& cell : row) {
      tr += std::string(cell.number ? "<td class='num'>" : "<td>") + reports::HtmlEscape(cell.text.value_or("")) +
            "</td>";
    }
    w(tr + "</tr>");
  }
  w("</tbody>");
  w("</table>");
}

// The chart a section draws beside its table.
std::string SectionChart(const PageSection& s) {
  std::vector<Bar> bars;
  if (s.figure == Figure::Versions) {
    // Rows come oldest version first, "no version" (NULL) last: the newest is the last with one.
    const auto& rows = s.rows.rows;
    std::size_t newest = rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // The last row with a version wins. For the rows 4.7.2, 4.8 and NULL, newest is index 1.
      // With no version at all, newest stays at rows.size() and no bar is marked.
      if (rows[i][0].text) newest = i;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // The count column is parsed with stoi, so it must hold a number in every row.
      bars.push_back({rows[i][0].text.value_or("(no version)"), std::stoi(*rows[i][1].text), i == newest});
    }
    return BarChart("versions", s.heading + ": machines per version", bars, "machine", "newest");
  }
  // Only the longest silent: the table names them all.
  constexpr std::size_t kMostBars = 30;
  for (const auto& row : s.rows.rows) {
    if (bars.size() == kMostBars) break;
    bars.push_back({*row[0].text, std::stoi(*row[2].text)});
  }
  // No mark text, and Bar's marked stays false for each of these bars.
  return BarChart("stale", s.heading + ": days since each machine's latest snapshot", bars, "day", "");
}

}  // namespace

// Writes the parts in a fixed order. ChartPatterns comes before any chart, so every fill it
// defines is in the page before use.
std::string WriteFleetPage(const FleetPage& page) {
  Lines w;
  w("<!DOCTYPE html>");
  w("<html>");
  w("<head>");
  w("<meta charset='UTF-8'>");
  w("<title>Runvane Fleet Report</title>");
  w(reports::HtmlReportIconLine());
  w("<style>");
  w(reports::HtmlReportStyle() + kExtraStyle + "</style>");
  w("</head>");
  w("<body>");
  w("<div class='container'>");
  w("<div class='main-header'>");
  w("<h1>Runvane <span>Fleet</span> Report</h1>");
  w("</div>");
  w("<div class='info-box'>");
  w("<p><strong>Generated:</strong> " + reports::HtmlEscape(page.generatedUtc) + "</p>");
  w("<p><strong>Machines:</strong> " + std::to_string(page.machineCount) + "</p>");
  w("<p><strong>Counted as of:</strong> " + reports::HtmlEscape(page.asOf) +
    "; a machine is stale without a snapshot in " + std::to_string(page.staleDays) + " days</p>");
  w("</div>");
  w(ChartPatterns());
  if (!page.coverage.empty()) {
    w("<h2>Summary</h2>");
    w(CoverageLegend(page.staleDays));
    for (const RequirementCoverage& c : page.coverage) w(CoverageBar(c, page.staleDays));
    Table(w, CoverageRows(page.coverage));
  }
  if (!page.history.empty()) {
    w("<h2>History</h2>");
    w("<h3>Machines missing each requirement at the end of each day with a snapshot</h3>");
    // Starts at 1 so that the scale has a height even when no history has a point. It is the
    // largest machine count over all requirements, so with maxima of 40 and 55 every chart runs
    // from 0 to 55.
    int top = 1;
    for (const RequirementHistory& h : page.history) {
      for (const HistoryPoint& p : h.points) top = std::max(top, p.counts.machines);
    }
    w("<div class='history-grid'>");
    for (const RequirementHistory& h : page.history) w("<div>" + HistoryChart(h, top, page.staleDays) + "</div>");
    w("</div>");
    w("<details><summary>The history as a table</summary>");
    Table(w, HistoryRows(page.history));
    w("</details>");
  }
  for (const PageSection& s : page.sections) {
    w("<h2>" + reports::HtmlEscape(s.heading) + "</h2>");
    if (!s.summary.empty()) w("<h3>" + reports::HtmlEscape(s.summary) + "</h3>");
    // An empty section shows only its paragraph, with no table and no chart.
    if (s.rows.rows.empty()) {
      w("<p>" + reports::HtmlEscape(s.empty) + "</p>");
    } else if (s.figure == Figure::None) {
      Table(w, s.rows);
    } else {
      // The chart and its table sit side by side and wrap under each other on a narrow page,
      // through .figure-row.
      w("<div class='figure-row'>");
      w("<div>" + SectionChart(s) + "</div>");
      w("<div>");
      Table(w, s.rows);
      w("</div>");
      w("</div>");
    }
  }
  w("<div class='footer'>");
  w("<p>End of Report - Runvane <span>Fleet</span></p>");
  w("</div>");
  w("</div>");
  // Placed after every table, so that the headings the script looks up already exist when it runs.
  w("<script>");
  w(kSortScript);
  w("</script>");
  w("</body>");
  w("</html>");
  // Escaped database text could still hold broken UTF-8, and this last pass fixes the whole page
  // to valid UTF-8.
  return reports::ValidUtf8(w.Take());
}

}  // namespace runvane::fleet
