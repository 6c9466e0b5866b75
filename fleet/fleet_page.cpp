#include "fleet/fleet_page.h"

#include "reports/escape.h"
#include "reports/report_writers.h"

namespace runvane::fleet {
namespace {

constexpr const char* kExtraStyle =
    "th.sort { cursor: pointer; user-select: none; }\r\n"
    "th.sort:after { content: ' \\2195'; color: #bbb; }\r\n"
    "td.num { text-align: right; }\r\n";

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

class Lines {
 public:
  void operator()(const std::string& line) { text_ += line + "\r\n"; }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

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

}  // namespace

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
  w("</div>");
  if (!page.summaryLines.empty()) {
    w("<h2>Summary</h2>");
    w("<div class='summary-box'>");
    for (const auto& line : page.summaryLines) w("<p>" + reports::HtmlEscape(line) + "</p>");
    w("</div>");
  }
  for (const PageSection& s : page.sections) {
    w("<h2>" + reports::HtmlEscape(s.heading) + "</h2>");
    if (!s.summary.empty()) w("<h3>" + reports::HtmlEscape(s.summary) + "</h3>");
    if (s.rows.rows.empty()) {
      w("<p>" + reports::HtmlEscape(s.empty) + "</p>");
    } else {
      Table(w, s.rows);
    }
  }
  w("<div class='footer'>");
  w("<p>End of Report - Runvane <span>Fleet</span></p>");
  w("</div>");
  w("</div>");
  w("<script>");
  w(kSortScript);
  w("</script>");
  w("</body>");
  w("</html>");
  return reports::ValidUtf8(w.Take());
}

}  // namespace runvane::fleet
