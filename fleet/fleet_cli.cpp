#include "fleet/fleet_cli.h"

#include <ctime>
#include <filesystem>
#include <fstream>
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
#include "fleet/table_output.h"
#include "web/app_version.h"

namespace runvane::fleet {

const char* const kFleetUsage =
    "Usage: runvane-fleet [--db FILE|postgresql://...] [--format text|csv|json] [--plan] COMMAND\n"
    "The runtimes of many machines, from their JSON reports (runvane-scan --format json), in one database.\n"
    "\n"
    "  ingest PATH...            reports (files, or folders of *.json) into the database, one snapshot each\n"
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
    "  sql \"SELECT ...\"          a read-only query against the views machines(machine, snapshots,\n"
    "                            last_taken), snapshots(snapshot, machine, taken, source), lines(snapshot,\n"
    "                            list, line, name, version), latest_lines(machine, list, line, name, version)\n"
    "\n"
    "  --db TARGET     an SQLite file (default fleet.db, made when missing) or a PostgreSQL address\n"
    "  --format F      answers as an aligned table (text, the default), csv, or json (an array of objects)\n"
    "  --plan          print on standard error how the database runs each query\n"
    "  --stale-days N  a machine without a snapshot in the last N days is stale (default 30)\n"
    "  --as-of TIME    count as of a UTC time (2026-12-13T09:30:00Z, or a date: its end), not now\n"
    "  --version       print the program's name and version\n"
    "\n"
    "Exit status: 0; 1 when `missing` finds a machine that misses a requirement, or `ingest` skipped a\n"
    "damaged report (named on standard error); 2 for a malformed expression, a usage or database error.\n";

namespace {

struct Options {
  std::string db = "fleet.db";
  OutputFormat format = OutputFormat::Text;
  bool plan = false;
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
const char* const kPageVersions[] = {".NET Framework", ".NET Runtime", "ASP.NET Core Runtime",
                                     "Windows Desktop Runtime", "Java 8 Update"};

struct Usage {
  std::string why;
};

Options Parse(int argc, const char* const* argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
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
    } else if (a == "--since") {
      o.since = value();
    } else if (a == "--machine") {
      o.machine = value();
    } else if (a == "--output") {
      o.output = value();
    } else if (a == "--stale-days") {
      const std::string days = value();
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
    } else if (a.size() > 1 && a[0] == '-' && a.substr(0, 2) == "--") {
      throw Usage{"unknown option " + a};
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
  std::vector<Requirement> all;
  for (const auto& text : texts) {
    auto parsed = ParseRequirement(text);
    if (!parsed.requirement) {
      err << "runvane-fleet: " << parsed.error << "\n";
      return std::nullopt;
    }
    all.push_back(std::move(*parsed.requirement));
  }
  return all;
}

void WriteWhole(const std::string& path, const std::string& bytes) {
  // Beside the target, then moved over it: never a half-written page.
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out) throw DatabaseError(path + ": cannot be written");
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    throw DatabaseError(path + ": cannot be written");
  }
}

// machine, last_taken, days: the machines whose latest snapshot is older
// than the limit, the longest silent first.
Rows StaleMachines(const Rows& machines, const std::string& asOf, int staleDays) {
  const std::string freshFrom = ShiftDays(asOf, -staleDays);
  Rows stale;
  stale.columns = {"machine", "last_taken", "days"};
  for (const auto& row : machines.rows) {
    const std::string& taken = *row[1].text;
    if (taken < freshFrom) {
      stale.rows.push_back({row[0], row[1], {std::to_string(WholeDaysBetween(taken, asOf)), true}});
    }
  }
  SortRows(stale, 1);
  return stale;
}

// The moment counts are taken at: --as-of (a date: its last second), or now.
std::string AsOf(const Options& o) { return o.asOf ? EndOfDay(*o.asOf) : UtcTimeText(std::time(nullptr)); }

int Report(Questions& q, const Options& o, std::ostream& err) {
  std::vector<std::string> texts = o.requirements;
  if (texts.empty()) texts.assign(std::begin(kPageRequirements), std::end(kPageRequirements));
  std::vector<std::string> names = o.versions;
  if (names.empty()) names.assign(std::begin(kPageVersions), std::end(kPageVersions));
  const auto requirements = ParseAll(texts, err);
  if (!requirements) return 2;

  FleetPage page;
  page.generatedUtc = UtcTimeText(std::time(nullptr));
  page.asOf = AsOf(o);
  page.staleDays = o.staleDays;
  Rows machines = q.Machines();
  page.machineCount = static_cast<int>(machines.rows.size());
  std::vector<PageSection> missingSections;
  for (const Requirement& r : *requirements) {
    const std::vector<Verdict> verdicts = q.Verdicts(r);
    page.coverage.push_back({r.text, CoverageAt(verdicts, page.asOf, o.staleDays)});
    page.history.push_back({r.text, HistoryOf(verdicts, std::nullopt, page.asOf, o.staleDays)});
    Rows missing = q.Missing({r});
    const std::string count = std::to_string(missing.rows.size()) + " of " + std::to_string(page.machineCount);
    // The requirement column is the heading already.
    for (auto& row : missing.rows) row.erase(row.begin() + 1);
    missing.columns.erase(missing.columns.begin() + 1);
    missingSections.push_back({"Missing: " + r.text, count + " machines, by their latest snapshot", std::move(missing),
                               "Every machine meets it.", Figure::None});
  }
  // The charts first (stale machines, versions), then the long lists.
  Rows stale = StaleMachines(machines, page.asOf, o.staleDays);
  const std::string days = std::to_string(o.staleDays) + " days";
  page.sections.push_back({"Stale: no snapshot in " + days,
                           std::to_string(stale.rows.size()) + " machines, longest first", std::move(stale),
                           "Every machine sent a report in the last " + days + ".", Figure::Silence});
  for (const auto& name : names) {
    page.sections.push_back({"Versions: " + name, "", q.Versions(name), "No machine has it.", Figure::Versions});
  }
  for (auto& s : missingSections) page.sections.push_back(std::move(s));
  page.sections.push_back({"Machines", "", std::move(machines), "No machine yet.", Figure::None});
  WriteWhole(*o.output, WriteFleetPage(page));
  return 0;
}

int Dispatch(const Options& o, std::ostream& out, std::ostream& err) {
  const auto expect = [&](bool ok, const char* what) {
    if (!ok) throw Usage{o.command + ": " + what};
  };
  // The sql command reads through a connection that can write nothing.
  const bool readOnly = o.command == "sql";
  auto db = OpenDatabase(o.db, readOnly);
  if (!readOnly) Migrate(*db);
  Questions q(*db, o.plan ? &err : nullptr);
  const auto print = [&](const Rows& rows) { out << FormatRows(rows, o.format); };

  if (o.command == "ingest") {
    expect(!o.args.empty(), "name one or more reports or folders");
    const IngestCounts n = Ingest(*db, o.args, err);
    Rows rows;
    rows.columns = {"added", "present", "skipped"};
    rows.rows.push_back(
        {{std::to_string(n.added), true}, {std::to_string(n.present), true}, {std::to_string(n.skipped), true}});
    print(rows);
    return n.skipped ? 1 : 0;
  }
  constexpr const char* kNameRequirements =
      "name one or more requirements, as \"Visual C++ 2015-2022 (x64)\" or \".NET Framework>=4.8\"";
  if (o.command == "missing") {
    expect(!o.args.empty(), kNameRequirements);
    const auto requirements = ParseAll(o.args, err);
    if (!requirements) return 2;
    const Rows rows = q.Missing(*requirements);
    print(rows);
    return rows.rows.empty() ? 0 : 1;
  }
  if (o.command == "versions") {
    expect(o.args.size() == 1, "name one runtime, as \".NET Runtime\"");
    print(q.Versions(o.args[0]));
    return 0;
  }
  static const std::regex kDate(R"(\d{4}-\d\d-\d\d(T\d\d:\d\d(:\d\d)?Z?)?)");
  if (o.since && !std::regex_match(*o.since, kDate)) throw Usage{"--since takes a date as 2026-11-13"};
  if (o.command == "changes") {
    expect(o.args.empty(), "takes only --since DATE and --machine NAME");
    print(q.Changes(o.since, o.machine));
    return 0;
  }
  if (o.command == "coverage" || o.command == "history") {
    expect(!o.args.empty(), kNameRequirements);
    const auto requirements = ParseAll(o.args, err);
    if (!requirements) return 2;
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
    print(o.command == "coverage" ? CoverageRows(coverage) : HistoryRows(history));
    return 0;
  }
  if (o.command == "machines") {
    expect(o.args.empty(), "takes no argument");
    print(q.Machines());
    return 0;
  }
  if (o.command == "report") {
    expect(o.args.empty() && o.output.has_value(), "give the page's file with --output FILE");
    return Report(q, o, err);
  }
  if (o.command == "sql") {
    expect(o.args.size() == 1, "give one query in quotes");
    print(q.ReadOnly(o.args[0]));
    return 0;
  }
  throw Usage{"unknown command " + o.command};
}

}  // namespace

int RunFleet(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    out << "runvane-fleet " << web::GetAppVersion() << "\n";
    return 0;
  }
  try {
    const Options o = Parse(argc, argv);
    if (o.command.empty() || o.command == "help") {
      (o.command.empty() ? err : out) << kFleetUsage;
      return o.command.empty() ? 2 : 0;
    }
    return Dispatch(o, out, err);
  } catch (const Usage& u) {
    err << "runvane-fleet: " << u.why << " (runvane-fleet help)\n";
  } catch (const DatabaseError& e) {
    err << "runvane-fleet: " << e.what() << "\n";
  }
  return 2;
}

}  // namespace runvane::fleet
