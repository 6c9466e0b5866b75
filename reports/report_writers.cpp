/*
 * Builds the five report bodies (TXT, CSV, JSON, XML, HTML) from one ReportModel. Each writer
 * appends whole lines to a Lines buffer and takes its text once at the end. Every writer walks
 * Categories() for the order of the summary rows and the lists. It looks up each category's
 * wording in kSections through SectionOf, so that one row gives each format its own names for the
 * category. WriteReportBody picks the writer for a format, and ReportFileBytes turns that body
 * into the file's bytes, choosing between the ANSI code page and UTF-8.
 */
#include "reports/report_writers.h"

#include <string_view>

#include "reports/escape.h"
#include "reports/info_text.h"

namespace runvane::reports {
namespace {

// What each report calls a category, row by row in Categories() order.
struct ReportSection {
  Category category;
  const char* summaryLabel;  // ".NET Framework": the summary rows of TXT, CSV and HTML
  const char* countName;     // "net_framework": the count in JSON and XML
  const char* listName;      // "net_frameworks": the list in JSON and XML
  const char* textHeading;   // "--- .NET Frameworks ---" in TXT
  const char* csvType;       // ".NET Frameworks", the Type cell of CSV list rows
  const char* htmlHeading;   // "<h2>.NET Frameworks</h2>"
  const char* htmlColumn;    // "<th>Version</th>"
  const char* fallback;      // the one line of an empty list
};

// SectionOf indexes this array by the enum's underlying value and never reads the row's category
// field, so the rows must stay in the order Net, Vc, Odbc, Legacy. A new Category needs a new row
// in that same place.
constexpr ReportSection kSections[kCategoryCount] = {
    {Category::Net, ".NET Framework", "net_framework", "net_frameworks", ".NET Frameworks", ".NET Frameworks",
     ".NET Frameworks", "Version", "No .NET Framework detected"},
    {Category::Vc, "VC++ Redist", "vc_redist", "vc_redist", "VC++ Redistributables", "VC++ Redistributables",
     "VC++ Redistributables", "Version", "No VC++ Redistributable detected"},
    {Category::Odbc, "ODBC Drivers", "odbc", "odbc", "ODBC Drivers/Connectors", "ODBC Drivers", "ODBC Drivers",
     "Driver", "No ODBC Driver detected"},
    {Category::Legacy, "Legacy Software", "legacy", "legacy", "Legacy Software and Components", "Legacy Software",
     "Legacy Software and Components", "Component", "No Legacy item detected"},
};

// Indexes by the underlying value, so c must be one of the kCategoryCount enumerators; any other
// value would read past the array.
const ReportSection& SectionOf(Category c) { return kSections[static_cast<std::size_t>(c)]; }

// model.items is indexed the same way as kSections, so a category's items and its wording come
// from the same position.
const std::vector<std::string>& ItemsOf(const ReportModel& model, Category c) {
  return model.items[static_cast<std::size_t>(c)];
}

// Lines, each ended by CR LF.
class Lines {
 public:
  // Each call adds exactly one line, so w("") writes a blank line as a bare CR LF.
  void operator()(std::string_view line) {
    text_ += line;
    text_ += "\r\n";
  }
  // Moves the text out, leaving the buffer in a moved-from state, so each writer calls it once, as
  // its last step.
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

// The 50-character "=" rule that separates the text report's summary from its lists and closes the
// lists.
const std::string kRule(50, '=');

}  // namespace

// Writes the header, the system fields and the collapsed hardware and OS text, then one summary
// line per category and the total, then each list under its "--- heading ---".
std::string WriteTextReport(const ReportModel& m) {
  Lines w;
  w("=== Runvane Rreport ===");
  w("");
  w("Application: " + m.title);
  w("Version: " + m.version);
  w("Generated: " + m.generated);
  w("");
  w("--- SYS Information ---");
  w("Computer: " + m.computer);
  w("User: " + m.user);
  w("Privileges: " + m.privileges);
  w("");
  w("--- HW Information ---");
  w(CollapseInfoText(m.info.hardware));
  w("");
  w("--- OS Information ---");
  w(CollapseInfoText(m.info.os));
  w("");
  w("--- SUMMARY ---");
  for (const CategoryInfo& c : Categories()) {
    // For example, a model with 3 VC++ items gives "VC++ Redist: 3 items".
    w(std::string(SectionOf(c.category).summaryLabel) + ": " + std::to_string(m.Count(c.category)) + " items");
  }
  w("TOTAL: " + std::to_string(m.Total()) + " items");
  w("");
  w(kRule);
  for (const CategoryInfo& c : Categories()) {
    const ReportSection& s = SectionOf(c.category);
    w("");
    w(std::string("--- ") + s.textHeading + " ---");
    // An empty list still gets its heading, followed by the one fallback line, e.g. "--- ODBC
    // Drivers/Connectors ---" then "No ODBC Driver detected".
    if (m.Count(c.category) < 1) w(s.fallback);
    for (const std::string& item : ItemsOf(m, c.category)) w(item);
  }
  w("");
  w(kRule);
  w("End of Report - Runvane");
  return w.Take();
}

// Writes one CSV table of Type,Key,Value. Fixed rows carry a literal type and key and a quoted
// value, info rows quote both key and value, and a second header row "Lists,Type,Item" starts the
// list rows.
std::string WriteCsvReport(const ReportModel& m) {
  Lines w;
  // Every value cell goes through CsvCellText and is then wrapped in double quotes, so commas
  // inside a value stay within one cell.
  const auto quoted = [](std::string_view text) { return "\"" + CsvCellText(text) + "\""; };
  w("Type,Key,Value");
  w("Report,Application," + quoted(m.title));
  w("Report,Version," + quoted(m.version));
  w("Report,Generated," + quoted(m.generated));
  w("SYS Information,Computer," + quoted(m.computer));
  w("SYS Information,User," + quoted(m.user));
  w("SYS Information,Privileges," + quoted(m.privileges));
  // One row per key/value pair that ReadInfoPairs finds in the hardware text; the OS text is
  // handled the same way on the next line.
  for (const InfoPair& p : ReadInfoPairs(m.info.hardware)) w("HW Information," + quoted(p.key) + "," + quoted(p.value));
  for (const InfoPair& p : ReadInfoPairs(m.info.os)) w("OS Information," + quoted(p.key) + "," + quoted(p.value));
  for (const CategoryInfo& c : Categories()) {
    w(std::string("Summary,") + SectionOf(c.category).summaryLabel + "," + quoted(std::to_string(m.Count(c.category))));
  }
  w("Summary,Total Items," + quoted(std::to_string(m.Total())));
  w("Lists,Type,Item");
  for (const CategoryInfo& c : Categories()) {
    const ReportSection& s = SectionOf(c.category);
    // List rows leave the Key cell empty, so an empty ODBC list becomes: ODBC Drivers,,"No ODBC
    // Driver detected".
    if (m.Count(c.category) < 1) w(std::string(s.csvType) + ",," + quoted(s.fallback));
    for (const std::string& item : ItemsOf(m, c.category)) w(std::string(s.csvType) + ",," + quoted(item));
  }
  return w.Take();
}

// Returns a pointer into the static table, valid for the program's whole run.
const char* ReportListTitle(Category category) { return SectionOf(category).textHeading; }

JsonListNames JsonNamesOf(Category category) {
  const ReportSection& s = SectionOf(category);
  return {s.countName, s.listName, s.fallback};
}

// Builds the JSON by hand with fixed indentation. The writer places each separating comma itself:
// every member but the last of its object or array ends in ",".
std::string WriteJsonReport(const ReportModel& m) {
  Lines w;
  // Only the value is escaped here; callers pass names that are either literals or already escaped
  // by JsonEscape.
  const auto member = [](std::string_view name, std::string_view value, bool last) {
    return "    \"" + std::string(name) + "\": \"" + JsonEscape(value) + (last ? "\"" : "\",");
  };
  // close is the object's closing line with its trailing comma, supplied by the caller because
  // each info object is followed by more members.
  const auto infoObject = [&](const char* name, const std::string& text, const char* close) {
    w(std::string("  \"") + name + "\": {");
    const std::vector<InfoPair> pairs = ReadInfoPairs(text);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      // The raw key is normalized, then escaped, and the last pair gets no comma. Info text with
      // no pairs yields an empty object.
      w(member(JsonEscape(NormalizeReportKey(pairs[i].key)), pairs[i].value, i + 1 == pairs.size()));
    }
    w(close);
  };
  w("{");
  w("  \"report\": {");
  w(member("app", m.title, false));
  w(member("version", m.version, false));
  w(member("generated", m.generated, false));
  // The only member the JSON report adds beyond the other formats.
  w(member("generated_utc", m.generatedUtc, true));
  w("  },");
  w("  \"sys_info\": {");
  w(member("computer", m.computer, false));
  w(member("user", m.user, false));
  w(member("privileges", m.privileges, true));
  w("  },");
  infoObject("hw_info", m.info.hardware, "  },");
  infoObject("os_info", m.info.os, "  },");
  w("  \"summary\": {");
  for (const CategoryInfo& c : Categories()) {
    // Every count line can end in a comma because total_items always follows as the object's last
    // member.
    w(std::string("    \"") + SectionOf(c.category).countName + "\": " + std::to_string(m.Count(c.category)) + ",");
  }
  w("    \"total_items\": " + std::to_string(m.Total()));
  w("  },");
  // Counts by index k rather than a range loop, so the last array can be closed without a comma.
  for (std::size_t k = 0; k < kCategoryCount; ++k) {
    const Category category = Categories()[k].category;
    const ReportSection& s = SectionOf(category);
    w(std::string("  \"") + s.listName + "\": [");
    const std::vector<std::string>& items = ItemsOf(m, category);
    // The fallback literal is written without JsonEscape; the four fallbacks in kSections contain
    // no quote or backslash.
    if (items.empty()) w(std::string("    \"") + s.fallback + "\"");
    for (std::size_t i = 0; i < items.size(); ++i) {
      // With items {"a","b"} this writes "a", then "b" with no comma after it.
      w("    \"" + JsonEscape(items[i]) + (i + 1 < items.size() ? "\"," : "\""));
    }
    w(k + 1 < kCategoryCount ? "  ]," : "  ]");
  }
  w("}");
  return w.Take();
}

// Writes the XML report under the root runvane_pro_report. The element lambda inserts content as
// given, so text from the model is passed through XmlEscape first, while counts and fallback
// literals go in as they are.
std::string WriteXmlReport(const ReportModel& m) {
  Lines w;
  const auto element = [](std::string_view name, std::string_view content) {
    return "    <" + std::string(name) + ">" + std::string(content) + "</" + std::string(name) + ">";
  };
  const auto infoElement = [&](const char* name, const std::string& text) {
    w(std::string("  <") + name + ">");
    for (const InfoPair& p : ReadInfoPairs(text)) {
      // Each raw key is normalized and then turned into a usable element name by XmlElementName,
      // and its value becomes that element's escaped content.
      w(element(XmlElementName(NormalizeReportKey(p.key)), XmlEscape(p.value)));
    }
    w(std::string("  </") + name + ">");
  };
  w("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  w("<runvane_pro_report>");
  w("  <report>");
  w(element("app", XmlEscape(m.title)));
  w(element("version", XmlEscape(m.version)));
  w(element("generated", XmlEscape(m.generated)));
  w("  </report>");
  w("  <sys_info>");
  w(element("computer", XmlEscape(m.computer)));
  w(element("user", XmlEscape(m.user)));
  w(element("privileges", XmlEscape(m.privileges)));
  w("  </sys_info>");
  infoElement("hw_info", m.info.hardware);
  infoElement("os_info", m.info.os);
  w("  <summary>");
  for (const CategoryInfo& c : Categories()) {
    w(element(SectionOf(c.category).countName, std::to_string(m.Count(c.category))));
  }
  w(element("total_items", std::to_string(m.Total())));
  w("  </summary>");
  for (const CategoryInfo& c : Categories()) {
    const ReportSection& s = SectionOf(c.category);
    w(std::string("  <") + s.listName + ">");
    // An empty list holds a single item element containing the fallback text.
    if (m.Count(c.category) < 1) w(element("item", s.fallback));
    for (const std::string& item : ItemsOf(m, c.category)) w(element("item", XmlEscape(item)));
    w(std::string("  </") + s.listName + ">");
  }
  w("</runvane_pro_report>");
  return w.Take();
}

namespace {

// One CSS rule per string. HtmlReportStyle and WriteHtmlReport both write them one per line, so an
// edit here changes the report and the pages sharing its look alike.
constexpr const char* kHtmlStyleRules[] = {
    "body { font-family: 'Segoe UI', Tahoma, Geneva, Verdana, Arial, sans-serif; font-size: 11pt; margin: 20px; "
    "background: #f0f2f5; }",
    ".container { max-width: 1200px; margin: 0 auto; background: white; padding: 20px; border-radius: 8px; "
    "box-shadow: 0 2px 4px rgba(0,0,0,0.1); }",
    ".main-header { background: #2C2C2C; padding: 20px; border-radius: 8px; margin-bottom: 25px; }",
    ".main-header h1 { color: white; margin: 0; padding: 0; border-bottom: none; }",
    ".main-header h1 span { color: #e94560; }",
    "h2 { color: #2C2C2C; background: #404040; color: white; padding: 8px 12px; border-radius: 6px; font-size: "
    "14pt; margin-top: 25px; }",
    "h3 { color: #2C2C2C; border-left: 4px solid #e94560; padding-left: 12px; margin-top: 20px; font-size: 12pt; }",
    ".info-box { background: #f8f9fa; border: 1px solid #ddd; border-radius: 6px; padding: 12px; margin: 15px 0; }",
    ".info-box p { margin: 5px 0; }",
    ".info-box strong { font-family: 'Segoe UI', Tahoma, Geneva, Verdana, Arial, sans-serif; font-weight: 700; }",
    ".info-box pre { font-family: 'Segoe UI', Tahoma, Geneva, Verdana, Arial, sans-serif; font-size: 11pt; margin: "
    "0; white-space: pre-wrap; }",
    ".summary-box { background: #2C2C2C; color: white; padding: 12px; border-radius: 6px; margin: 15px 0; }",
    ".summary-box span { color: #e94560; font-weight: bold; }",
    "table { width: 100%; border-collapse: collapse; margin: 15px 0; }",
    "th { background: #404040; color: white; padding: 8px 12px; text-align: left; }",
    "td { padding: 6px 12px; border-bottom: 1px solid #e0e0e0; }",
    "tr:hover { background: #f5f5f5; }",
    ".footer { margin-top: 30px; padding-top: 15px; border-top: 1px solid #ddd; font-size: 9pt; color: #666; "
    "text-align: center; }",
    ".footer span { color: #e94560; }",
};

// A white rounded square with a gear sign (U+2699) in the accent colour; the
// colour's "#" is "%23" inside the data URL.
constexpr const char* kHtmlIconLine =
    "<link rel=\"icon\" href=\"data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
    "<rect width='100' height='100' rx='18' ry='18' fill='white'/><text x='50%' y='65%' font-size='100' "
    "text-anchor='middle' dominant-baseline='middle' fill='%23e94560'>&#9881;</text></svg>\">";

}  // namespace

std::string HtmlReportStyle() {
  Lines w;
  for (const char* rule : kHtmlStyleRules) w(rule);
  return w.Take();
}

const char* HtmlReportIconLine() { return kHtmlIconLine; }

// Writes a standalone page with an inline style sheet and icon. It is made up of the header boxes,
// the hardware and OS text inside pre, the summary counts, and one table per category.
std::string WriteHtmlReport(const ReportModel& m) {
  Lines w;
  // Only the model's text is escaped; labels are literals from this file or kSections.
  const auto field = [&](const char* label, const std::string& text) {
    w(std::string("<p><strong>") + label + ":</strong> " + HtmlEscape(text) + "</p>");
  };
  const auto count = [&](const char* label, int n) {
    w(std::string("<p><strong>") + label + ":</strong> <span>" + std::to_string(n) + "</span> items</p>");
  };
  w("<!DOCTYPE html>");
  w("<html>");
  w("<head>");
  w("<meta charset='UTF-8'>");
  w("<title>Runvane Pro Report</title>");
  w(kHtmlIconLine);
  w("<style>");
  for (const char* rule : kHtmlStyleRules) w(rule);
  w("</style>");
  w("</head>");
  w("<body>");
  w("<div class='container'>");
  w("<div class='main-header'>");
  w("<h1>Runvane <span>Pro</span> Report</h1>");
  w("</div>");
  w("<div class='info-box'>");
  field("Application", m.title);
  field("Version", m.version);
  field("Generated", m.generated);
  w("</div>");
  w("<h2>SYS Information</h2>");
  w("<div class='info-box'>");
  field("Computer", m.computer);
  field("User", m.user);
  field("Privileges", m.privileges);
  w("</div>");
  w("<h2>HW Information</h2>");
  w("<div class='info-box'>");
  // HtmlBoldKeys supplies the box's whole content, and the pre element with white-space: pre-wrap
  // keeps its line breaks.
  w("<pre>" + HtmlBoldKeys(m.info.hardware) + "</pre>");
  w("</div>");
  w("<h2>OS Information</h2>");
  w("<div class='info-box'>");
  w("<pre>" + HtmlBoldKeys(m.info.os) + "</pre>");
  w("</div>");
  w("<h2>Summary</h2>");
  w("<div class='summary-box'>");
  for (const CategoryInfo& c : Categories()) count(SectionOf(c.category).summaryLabel, m.Count(c.category));
  count("TOTAL", m.Total());
  w("</div>");
  for (const CategoryInfo& c : Categories()) {
    const ReportSection& s = SectionOf(c.category);
    w(std::string("<h2>") + s.htmlHeading + "</h2>");
    const std::vector<std::string>& items = ItemsOf(m, c.category);
    // An empty list gets a paragraph with the fallback instead of a table; continue skips the
    // table markup entirely.
    if (items.empty()) {
      w(std::string("<p>") + s.fallback + "</p>");
      continue;
    }
    w("<table>");
    w(std::string("<tr><th>#</th><th>") + s.htmlColumn + "</th></tr>");
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Rows are numbered from 1: the third item's row starts "<tr><td>3</td>".
      w("<tr><td>" + std::to_string(i + 1) + "</td><td>" + HtmlEscape(items[i]) + "</td></tr>");
    }
    w("</table>");
  }
  w("<div class='footer'>");
  w("<p>End of Report - Runvane <span>Pro</span></p>");
  w("</div>");
  w("</div>");
  w("</body>");
  w("</html>");
  return w.Take();
}

// Each of the five formats has its own case; the empty string after the switch is reached only for
// a value outside those enumerators.
std::string WriteReportBody(ReportFormat format, const ReportModel& model) {
  switch (format) {
    case ReportFormat::Txt:
      return WriteTextReport(model);
    case ReportFormat::Csv:
      return WriteCsvReport(model);
    case ReportFormat::Json:
      return WriteJsonReport(model);
    case ReportFormat::Xml:
      return WriteXmlReport(model);
    case ReportFormat::Htm:
      return WriteHtmlReport(model);
  }
  return {};
}

// The body is built once. JSON, XML and HTML go out as UTF-8 after ValidUtf8; TXT and CSV are
// first tried in the ANSI code page through toAnsi.
std::string ReportFileBytes(ReportFormat format, const ReportModel& model, const AnsiEncoder& toAnsi) {
  const std::string body = WriteReportBody(format, model);
  if (format != ReportFormat::Txt && format != ReportFormat::Csv) return ValidUtf8(body);
  desktop::AnsiText ansi = toAnsi(body);
  // Lossless means every character had a byte in the code page, so the ANSI bytes are the file as
  // they stand.
  if (ansi.lossless) return std::move(ansi.bytes);
  // Otherwise the file becomes UTF-8 prefixed by the three-byte UTF-8 byte-order mark, so readers
  // expecting ANSI can tell it apart.
  return "\xEF\xBB\xBF" + ValidUtf8(body);
}

}  // namespace runvane::reports
