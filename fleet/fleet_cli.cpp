/*
 * Parses runvane-fleet's arguments into Options, checks each command's arguments, opens the
 * database in the mode that command needs and prints the answer through FormatRows in the chosen
 * format. RunFleet handles a lone --version itself, then calls Parse and Dispatch, and turns any
 * Usage or DatabaseError thrown below it into a message on `err` and status 2. Ingest and
 * grant-reader open with Create and migrate first. Sql opens read-only as it is. The other
 * questions go through OpenForQuestions, which brings an older schema up to date before reopening
 * read-only. Report builds a FleetPage from the same Questions and writes it with
 * ReplaceWholeFile.
 */
#include "fleet/fleet_cli.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "fleet/coverage.h"
#include "fleet/fleet_page.h"
#include "fleet/ingest.h"
#include "fleet/queries.h"
#include "fleet/report_file.h"
#include "fleet/schema.h"
#include "fleet/shown_text.h"
#include "fleet/sql_texts.h"
#include "fleet/table_output.h"
#include "platform/local_files.h"
#include "web/app_version.h"

namespace runvane::fleet {

// Printed on `out` for --help or the word help as the command, and on `err` with status 2 when no
// command is given.
const char* const kFleetUsage =
    "Usage: runvane-fleet [--db FILE|postgresql://...] [--format text|csv|json] [--plan] [--timeout SECONDS] COMMAND\n"
    "The runtimes of many machines, from their JSON reports (runvane-scan --format json), in one database.\n"
    "\n"
    "  ingest [--max-report-size SIZE] PATH...\n"
    "                            reports (files, or folders of *.json) into the database, one snapshot each\n"
    "  missing EXPR...           machines whose latest snapshot does not meet NAME or NAME>=VERSION\n"
    "  versions NAME             how many machines have each version of NAME (latest snapshots)\n"
    "  changes [--since DATE] [--machine NAME]\n"
    "                            lines added and removed between successive snapshots of each machine\n"
    "  machines                  each machine with its latest snapshot's time and line counts\n"
    "  coverage EXPR...          per requirement, how many machines meet it, miss it, or are stale (their\n"
    "                            latest snapshot older than --stale-days)\n"
    "  history EXPR... [--since DATE]\n"
    "                            the same counts at the end of each day on which a snapshot was taken\n"
    "  report --output FILE [--require EXPR]... [--versions NAME]...\n"
    "                            one HTML page with those answers for the runtimes that matter most, the\n"
    "                            counts of coverage and history drawn as charts\n"
    "  sql \"SELECT ...\"          one read-only SELECT against the views machines(machine, snapshots,\n"
    "                            last_taken), snapshots(snapshot, machine, taken, source), lines(snapshot,\n"
    "                            list, line, name, version), latest_lines(machine, list, line, name, version);\n"
    "                            on PostgreSQL only as a role that may only read (grant-reader)\n"
    "  grant-reader ROLE         PostgreSQL: let an existing ROLE read the views and nothing else\n"
    "\n"
    "  --db TARGET     an SQLite file (default fleet.db; ingest makes it when missing) or a PostgreSQL address\n"
    "  --format F      answers as an aligned table (text, the default), csv, or json (an array of objects)\n"
    "  --plan          print on standard error how the database runs each query\n"
    "  --stale-days N  a machine without a snapshot in the last N days is stale (default 30)\n"
    "  --as-of TIME    count as of a UTC time (2026-12-13T09:30:00Z, or a date: its end), not now\n"
    "  --timeout S     end any statement that runs longer than S seconds (default 60)\n"
    "  --max-report-size SIZE  skip a report file larger than SIZE bytes (as 1048576, 512K or 2M; default 1M)\n"
    "  -h, --help      print this text;  --version  print the program's name and version\n"
    "\n"
    "A report is stored only when it is whole: its machine name (at most 255 bytes) and lines (1024 bytes\n"
    "each) without control characters, its generated_utc a real moment not ahead of this clock, its keys\n"
    "of the right types and its lists as long as their counts. Any other is named and skipped.\n"
    "\n"
    "Exit status: 0; 1 when `missing` finds a machine that misses a requirement, or `ingest` skipped a\n"
    "report (named on standard error); 2 for a malformed expression, a usage or database error.\n";

namespace {

// Filled by Parse and read by Dispatch. A repeated single-value option keeps its last value, while
// --require and --versions collect every occurrence. The defaults stand when an option is absent.
struct Options {
  std::string db = "fleet.db";
  OutputFormat format = OutputFormat::Text;
  bool plan = false;
  bool help = false;
  int timeoutSeconds = 60;
  ReportLimits limits;
  std::string command;
  std::vector<std::string> args;
  std::optional<std::string> since, machine, output;
  std::vector<std::string> requirements, versions;
  int staleDays = 30;
  std::optional<std::string> asOf;
};

// The default questions of the page: the runtimes most programs need.
const char* const kPageRequirements[] = {"Visual C++ 2015-2022 (x64)", "Visual C++ 2015-2022 (x86)",
                                         ".NET Framework>=4.8"};
// Report uses these names when no --versions is given. Each name becomes a Versions section with a
// bar chart.
const char* const kPageVersions[] = {".NET Framework", ".NET Runtime", "ASP.NET Core Runtime",
                                     "Windows Desktop Runtime", "Java 8 Update"};

// Thrown for a malformed command line. RunFleet alone catches it, prints `why` with a hint to
// --help, and returns 2.
struct Usage {
  std::string why;
};

// "1048576", "512K", "2M": bytes.
std::uint64_t ParseSize(const std::string& text) {
  // Up to 12 digits and an optional k, K, m or M. Even 999999999999M, about 1.05e18 bytes, stays
  // below the uint64 limit.
  static const std::regex kSize(R"((\d{1,12})([kKmM]?))");
  std::smatch m;
  if (!std::regex_match(text, m, kSize)) throw Usage{"--max-report-size takes bytes, as 1048576, 512K or 2M"};
  // The suffix picks the multiplier: none gives 1, k or K gives 1024, m or M gives 1048576. For
  // example, "512K" becomes 512 × 1024 = 524288 bytes.
  const std::uint64_t unit = m[2].str().empty() ? 1 : (m[2].str() == "k" || m[2].str() == "K") ? 1024 : 1024 * 1024;
  const std::uint64_t bytes = std::stoull(m[1].str()) * unit;
  // "0" and "0K" pass the pattern, so zero is refused here.
  if (bytes == 0) throw Usage{"--max-report-size must be more than 0"};
  return bytes;
}

// Walks argv once, so options may stand before or after the command. The first word not starting
// with "--" (other than -h) becomes the command, and every later one goes to args. A word such as
// "-x" is taken as a command or argument, not as an option.
Options Parse(int argc, const char* const* argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Consumes the next word and advances i, so the value is never read as a command. Any word is
    // accepted, even one starting with "--". Throws when the option is the last word.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw Usage{a + " needs a value"};
      return argv[++i];
    };
    if (a == "--db") {
      o.db = value();
    } else if (a == "--format") {
      const std::string f = value();
      if (f == "text") {
        o.format = OutputFormat::Text;
      } else if (f == "csv") {
        o.format = OutputFormat::Csv;
      } else if (f == "json") {
        o.format = OutputFormat::Json;
      } else {
        throw Usage{"--format takes text, csv or json, not " + f};
      }
    } else if (a == "--plan") {
      o.plan = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--timeout") {
      // From 1 to 999999 seconds with no leading zero. Times 1000 at the open options, this is at
      // most 999999000 ms, which still fits an int.
      static const std::regex kSeconds(R"([1-9]\d{0,5})");
      const std::string t = value();
      if (!std::regex_match(t, kSeconds)) throw Usage{"--timeout takes whole seconds, as 30"};
      o.timeoutSeconds = std::stoi(t);
    } else if (a == "--max-report-size") {
      o.limits.maxFileBytes = ParseSize(value());
    } else if (a == "--since") {
      o.since = value();
    } else if (a == "--machine") {
      o.machine = value();
    } else if (a == "--output") {
      o.output = value();
    } else if (a == "--stale-days") {
      const std::string days = value();
      // From 1 to 99999 days, with no leading zero.
      if (!std::regex_match(days, std::regex(R"([1-9]\d{0,4})"))) {
        throw Usage{"--stale-days takes a number of days, as 30"};
      }
      o.staleDays = std::stoi(days);
    } else if (a == "--as-of") {
      o.asOf = value();
      if (!IsDateOrUtcTime(*o.asOf)) {
        throw Usage{"--as-of takes a date as 2026-12-13 or a UTC time as 2026-12-13T09:30:00Z"};
      }
    } else if (a == "--require") {
      o.requirements.push_back(value());
    } else if (a == "--versions") {
      o.versions.push_back(value());
    } else if (a.size() > 1 && a.substr(0, 2) == "--") {
      throw Usage{"unknown option " + EscapeControls(a)};
    } else if (o.command.empty()) {
      o.command = a;
    } else {
      o.args.push_back(a);
    }
  }
  return o;
}

// The requirements, or the status 2 after naming the malformed one.
std::optional<std::vector<Requirement>> ParseAll(const std::vector<std::string>& texts, std::ostream& err) {
  // Stops at the first malformed expression and names it on `err`. Callers turn the nullopt into
  // status 2 before any database is opened.
  std::vector<Requirement> all;
  for (const auto& text : texts) {
    auto parsed = ParseRequirement(text);
    if (!parsed.requirement) {
      err << "runvane-fleet: " << EscapeControls(parsed.error) << "\n";
      return std::nullopt;
    }
    all.push_back(std::move(*parsed.requirement));
  }
  return all;
}

// machine, last_taken, days: the machines whose latest snapshot is older
// than the limit, the longest silent first.
Rows StaleMachines(const Rows& machines, const std::string& asOf, int staleDays) {
  // The comparison below is on text, so it orders moments only while both texts share the same
  // fixed-width UTC form.
  const std::string freshFrom = ShiftDays(asOf, -staleDays);
  Rows stale;
  stale.columns = {"machine", "last_taken", "days"};
  for (const auto& row : machines.rows) {
    // Column 1 of Machines is last_taken. It is dereferenced unchecked, so every machine row must
    // carry one.
    const std::string& taken = *row[1].text;
    if (taken < freshFrom) {
      // The days cell is marked as a number, so the text table and the page align it right.
      stale.rows.push_back({row[0], row[1], {std::to_string(WholeDaysBetween(taken, asOf)), true}});
    }
  }
  // Sorted on column 1, last_taken, which puts the machine silent longest at the top. SectionChart
  // relies on this order when it keeps only the first bars.
  SortRows(stale, 1);
  return stale;
}

// The moment counts are taken at: --as-of (a date: its last second), or now.
std::string AsOf(const Options& o) { return o.asOf ? EndOfDay(*o.asOf) : UtcTimeText(std::time(nullptr)); }

// Uses the default requirements and runtimes when none are given, and parses them all before any
// query. For each requirement it derives coverage and history from one set of verdicts and builds
// a missing list. The page sections run in this order: stale, versions, missing, machines. A
// failed write throws DatabaseError, so RunFleet exits 2.
int Report(Questions& q, const Options& o, std::ostream& err) {
  std::vector<std::string> texts = o.requirements;
  if (texts.empty()) texts.assign(std::begin(kPageRequirements), std::end(kPageRequirements));
  std::vector<std::string> names = o.versions;
  if (names.empty()) names.assign(std::begin(kPageVersions), std::end(kPageVersions));
  const auto requirements = ParseAll(texts, err);
  if (!requirements) return 2;

  FleetPage page;
  // Always the real time of writing, even when --as-of moves the counts into the past.
  page.generatedUtc = UtcTimeText(std::time(nullptr));
  page.asOf = AsOf(o);
  page.staleDays = o.staleDays;
  Rows machines = q.Machines();
  // The machine count is the number of rows Machines returns. It is the denominator of every "N of
  // M" line below.
  page.machineCount = static_cast<int>(machines.rows.size());
  std::vector<PageSection> missingSections;
  for (const Requirement& r : *requirements) {
    const std::vector<Verdict> verdicts = q.Verdicts(r);
    page.coverage.push_back({r.text, CoverageAt(verdicts, page.asOf, o.staleDays)});
    // No --since for the page, so each history spans every day with a snapshot.
    page.history.push_back({r.text, HistoryOf(verdicts, std::nullopt, page.asOf, o.staleDays)});
    Rows missing = q.Missing({r});
    // For example, 3 rows out of 120 machines gives "3 of 120".
    const std::string count = std::to_string(missing.rows.size()) + " of " + std::to_string(page.machineCount);
    // The requirement column is the heading already.
    for (auto& row : missing.rows) row.erase(row.begin() + 1);
    // The same column is removed from the heading row as from each data row, keeping the two
    // aligned.
    missing.columns.erase(missing.columns.begin() + 1);
    missingSections.push_back({"Missing: " + r.text, count + " machines, by their latest snapshot", std::move(missing),
                               "Every machine meets it.", Figure::None});
  }
  // The charts first (stale machines, versions), then the long lists.
  Rows stale = StaleMachines(machines, page.asOf, o.staleDays);
  // Feeds both the heading and the empty text. With the default of 30 this reads "Stale: no
  // snapshot in 30 days".
  const std::string days = std::to_string(o.staleDays) + " days";
  // Figure::Silence draws a days bar per machine beside this table.
  page.sections.push_back({"Stale: no snapshot in " + days,
                           std::to_string(stale.rows.size()) + " machines, longest first", std::move(stale),
                           "Every machine sent a report in the last " + days + ".", Figure::Silence});
  for (const auto& name : names) {
    page.sections.push_back({"Versions: " + name, "", q.Versions(name), "No machine has it.", Figure::Versions});
  }
  // The missing lists were gathered in the loop but placed after the versions, so that the charts
  // come first.
  for (auto& s : missingSections) page.sections.push_back(std::move(s));
  page.sections.push_back({"Machines", "", std::move(machines), "No machine yet.", Figure::None});
  // *o.output is always set here, because Dispatch requires --output for report. The whole page is
  // built before the file is replaced.
  const auto written = platform::local::ReplaceWholeFile(*o.output, WriteFleetPage(page));
  if (!written.ok) throw DatabaseError(EscapeControls(*o.output) + ": cannot be written: " + written.errorText);
  return 0;
}

// Progress on a terminal: "1200 of 20000 reports, 850 a second", one line
// rewritten in place at most four times a second; a skipped report's line
// is printed above it.
class TerminalProgress final : public IngestReporter {
 public:
  using IngestReporter::IngestReporter;
  // The last progress line stays, ended, above the counts.
  void Finish() {
    // Ends a progress line that is still shown, so that the counts start on a line of their own.
    // When nothing was drawn, as when the quiet reporter was used, it writes nothing.
    if (shown_) errors_ << "\n";
    shown_ = false;
  }
  // Erases the progress line first, so the skip message starts at the left edge. The next Progress
  // call draws the line again below it.
  void Skipped(const std::string& message) override {
    Clear();
    IngestReporter::Skipped(message);
  }
  void Progress(int done, int total) override {
    const auto now = std::chrono::steady_clock::now();
    // Throttles to one redraw per 250 ms, except the last call (done == total), which always
    // draws. last_ starts at the clock's epoch, so the first call always draws too.
    if (done < total && now - last_ < std::chrono::milliseconds(250)) return;
    last_ = now;
    // Elapsed time is measured from the reporter's construction, not from the first report.
    const double seconds = std::chrono::duration<double>(now - start_).count();
    Clear();
    errors_ << "runvane-fleet: " << done << " of " << total << " reports";
    // The rate appears only after half a second, so a tiny elapsed time gives no inflated figure.
    // For example, 1200 done after 1.41 s prints 851 a second.
    if (seconds > 0.5) errors_ << ", " << static_cast<long>(done / seconds) << " a second";
    errors_ << std::flush;
    shown_ = true;
  }

 private:
  void Clear() {
    // A carriage return followed by the ANSI erase-to-end-of-line sequence, so the next text
    // overwrites the old line.
    if (shown_) errors_ << "\r\x1b[K";
    shown_ = false;
  }
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_;
  bool shown_ = false;
};

// The connection of a question: read-only, to a database that exists and
// holds a fleet; one an older program made is first brought up to date.
std::unique_ptr<Database> OpenForQuestions(const Options& o, const OpenOptions& base) {
  // Opens read-only and fails when schema version 0 shows no reports were ever stored. An older
  // schema is migrated through a writable Existing connection, which creates nothing. The
  // read-only connection is closed before that one opens, and the result is a fresh read-only
  // connection.
  OpenOptions options = base;
  options.mode = OpenMode::ReadOnly;
  auto db = OpenDatabase(o.db, options);
  const int version = SchemaVersion(*db);
  if (version == 0) throw DatabaseError(EscapeControls(o.db) + ": holds no reports yet (runvane-fleet ingest)");
  if (version >= NewestSchemaVersion(db->Kind())) return db;
  db.reset();
  options.mode = OpenMode::Existing;
  db = OpenDatabase(o.db, options);
  Migrate(*db);
  options.mode = OpenMode::ReadOnly;
  return OpenDatabase(o.db, options);
}

// Refuses SQLite before any query. The grant_reader query returns the statements to run as rows.
// Each one runs and is then echoed to `out`, and Commit follows only after all of them have run.
int GrantReader(Database& db, const std::string& role, std::ostream& out) {
  if (db.Kind() != Dialect::Postgresql) throw Usage{"grant-reader is for PostgreSQL; an SQLite file has no roles"};
  const Rows statements = db.Query(NamedQuery(db.Kind(), "grant_reader"), {role});
  Transaction t(db);
  for (const auto& row : statements.rows) {
    db.ExecuteScript(*row[0].text);
    out << *row[0].text << ";\n";
  }
  t.Commit();
  return 0;
}

// Rejects an unknown command before opening anything. Every usage check for the question commands
// also runs before the database is opened.
int Dispatch(const Options& o, std::ostream& out, std::ostream& err) {
  const auto expect = [&](bool ok, const char* what) {
    if (!ok) throw Usage{o.command + ": " + what};
  };
  static const char* const kCommands[] = {"ingest",   "missing", "versions", "changes", "machines",
                                          "coverage", "history", "report",   "sql",     "grant-reader"};
  if (std::find(std::begin(kCommands), std::end(kCommands), o.command) == std::end(kCommands)) {
    throw Usage{"unknown command " + EscapeControls(o.command)};
  }
  OpenOptions open;
  // Seconds become milliseconds here. The range Parse allows keeps this product within an int.
  open.statementTimeoutMs = o.timeoutSeconds * 1000;
  const auto print = [&](const Rows& rows) { out << FormatRows(rows, o.format); };

  // Both commands may create the database and migrate it to the newest schema before doing their
  // work.
  if (o.command == "ingest" || o.command == "grant-reader") {
    expect(o.command == "ingest" ? !o.args.empty() : o.args.size() == 1,
           o.command == "ingest" ? "name one or more reports or folders" : "name one role");
    open.mode = OpenMode::Create;
    auto db = OpenDatabase(o.db, open);
    Migrate(*db);
    if (o.command == "grant-reader") return GrantReader(*db, o.args[0], out);
    IngestReporter quiet(err);
    TerminalProgress terminal(err);
    // Progress is drawn only when `err` is std::cerr and standard error is a terminal. Any other
    // stream, such as a test's, gets the quiet reporter.
    const bool onTerminal = &err == &std::cerr && isatty(STDERR_FILENO);
    IngestOptions options;
    options.limits = o.limits;
    const IngestCounts n = Ingest(*db, o.args, onTerminal ? terminal : quiet, options);
    // Called in both cases. It writes nothing unless the terminal reporter drew a line.
    terminal.Finish();
    Rows rows;
    rows.columns = {"added", "present", "skipped"};
    rows.rows.push_back(
        {{std::to_string(n.added), true}, {std::to_string(n.present), true}, {std::to_string(n.skipped), true}});
    print(rows);
    // Any skipped report, whether unreadable, malformed or refused, makes the exit status 1.
    return n.skipped ? 1 : 0;
  }
  // Opens read-only directly, without OpenForQuestions, so there is neither the schema-version
  // check nor migration.
  if (o.command == "sql") {
    expect(o.args.size() == 1, "give one query in quotes");
    open.mode = OpenMode::ReadOnly;
    auto db = OpenDatabase(o.db, open);
    print(Questions(*db).ReadOnly(o.args[0]));
    return 0;
  }
  // Checked before the database is opened: a usage error costs no connection.
  constexpr const char* kNameRequirements =
      "name one or more requirements, as \"Visual C++ 2015-2022 (x64)\" or \".NET Framework>=4.8\"";
  // A date, optionally followed by a time of hours and minutes, optional seconds and an optional
  // Z.
  static const std::regex kDate(R"(\d{4}-\d\d-\d\d(T\d\d:\d\d(:\d\d)?Z?)?)");
  if (o.since && !std::regex_match(*o.since, kDate)) throw Usage{"--since takes a date as 2026-11-13"};
  const bool counts = o.command == "coverage" || o.command == "history";
  if (o.command == "missing" || counts) {
    expect(!o.args.empty(), kNameRequirements);
  } else if (o.command == "versions") {
    expect(o.args.size() == 1, "name one runtime, as \".NET Runtime\"");
  } else if (o.command == "changes") {
    expect(o.args.empty(), "takes only --since DATE and --machine NAME");
  } else if (o.command == "machines") {
    expect(o.args.empty(), "takes no argument");
  } else if (o.command == "report") {
    expect(o.args.empty() && o.output.has_value(), "give the page's file with --output FILE");
  }
  std::optional<std::vector<Requirement>> requirements;
  // Parses expressions only for missing, coverage and history. Elsewhere `requirements` stays
  // empty and is never dereferenced.
  if ((o.command == "missing" || counts) && !(requirements = ParseAll(o.args, err))) return 2;
  auto db = OpenForQuestions(o, open);
  // With --plan, Questions gets `err` to print how each query runs.
  Questions q(*db, o.plan ? &err : nullptr);
  if (o.command == "missing") {
    const Rows rows = q.Missing(*requirements);
    print(rows);
    // Status 1 when any machine misses any of the requirements.
    return rows.rows.empty() ? 0 : 1;
  }
  if (o.command == "versions") {
    print(q.Versions(o.args[0]));
    return 0;
  }
  if (o.command == "changes") {
    print(q.Changes(o.since, o.machine));
    return 0;
  }
  if (counts) {
    const std::string asOf = AsOf(o);
    std::vector<RequirementCoverage> coverage;
    std::vector<RequirementHistory> history;
    for (const Requirement& r : *requirements) {
      const std::vector<Verdict> verdicts = q.Verdicts(r);
      if (o.command == "coverage") {
        coverage.push_back({r.text, CoverageAt(verdicts, asOf, o.staleDays)});
      } else {
        history.push_back({r.text, HistoryOf(verdicts, o.since, asOf, o.staleDays)});
      }
    }
    // Only one of the two vectors was filled, chosen by the same test as in the loop.
    print(o.command == "coverage" ? CoverageRows(coverage) : HistoryRows(history));
    return 0;
  }
  if (o.command == "machines") {
    print(q.Machines());
    return 0;
  }
  // Every other command has returned above, so only report is left here.
  return Report(q, o, err);
}

}  // namespace

// --version is handled only when it is the sole argument. Anywhere else, Parse rejects it as an
// unknown option.
int RunFleet(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    out << "runvane-fleet " << web::GetAppVersion() << "\n";
    return 0;
  }
  try {
    const Options o = Parse(argc, argv);
    if (o.help || o.command == "help") {
      out << kFleetUsage;
      return 0;
    }
    if (o.command.empty()) {
      err << kFleetUsage;
      return 2;
    }
    return Dispatch(o, out, err);
  } catch (const Usage& u) {
    err << "runvane-fleet: " << u.why << " (runvane-fleet --help)\n";
  } catch (const DatabaseError& e) {
    err << "runvane-fleet: " << EscapeControls(e.what()) << "\n";
  }
  return 2;
}

}  // namespace runvane::fleet
