// The runvane-scan command: its output for every bundled sample machine
// against the sample's expected.txt, its handling of bad input, --explain,
// --require and --diff as a script uses them, and the README's examples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "desktop/code_page.h"
#include "platform/snapshot/snapshot_machine.h"
#include "reports/info_texts.h"
#include "reports/report_writers.h"
#include "scan/scan.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

using runvane::testing::FreshTestFolder;
using runvane::testing::ProgramRun;
using runvane::testing::ReadFile;
using runvane::testing::RunProgram;

// Scan hands one string to the shell, so the shell splits the arguments: a path with spaces must
// arrive single-quoted, as Sample and the tests' own quoting do.
ProgramRun Scan(const std::string& args) { return RunProgram(std::string(RUNVANE_SCAN_EXE) + " " + args); }

// Sample returns the sample folder's path wrapped in single quotes, ready to splice into a Scan
// argument string; a name holding a single quote would end the quoting early.
std::string Sample(const std::string& name) { return "'" + std::string(RUNVANE_SAMPLES_DIR) + "/" + name + "'"; }

// Only folders holding an expected.txt are checked, and the whole stdout must equal that file byte
// for byte.
TEST(RunvaneScan, EachSamplePrintsItsExpectedLists) {
  int samples = 0;
  for (const auto& entry : fs::directory_iterator(RUNVANE_SAMPLES_DIR)) {
    // A sample folder without expected.txt is skipped, not failed, so a sample can serve other
    // tests alone.
    if (!fs::exists(entry.path() / "expected.txt")) continue;
    ++samples;
    const auto run = Scan("--machine '" + entry.path().string() + "'");
    // The captured stderr is streamed into the failure message to show why the status was not
    // zero.
    EXPECT_EQ(run.status, 0) << entry.path() << run.err;
    EXPECT_EQ(run.out, ReadFile(entry.path() / "expected.txt")) << entry.path();
    EXPECT_EQ(run.err, "");
  }
  // Guards against a vacuous pass when the samples folder is empty or the build points it at the
  // wrong place.
  EXPECT_GT(samples, 0) << "no sample machine with an expected.txt in " << RUNVANE_SAMPLES_DIR;
}

// Same pattern as the previous test, keyed on info.txt and run with --info.
TEST(RunvaneScan, InfoPrintsEachSamplesHardwareAndOsText) {
  int samples = 0;
  for (const auto& entry : fs::directory_iterator(RUNVANE_SAMPLES_DIR)) {
    if (!fs::exists(entry.path() / "info.txt")) continue;
    ++samples;
    const auto run = Scan("--info --machine '" + entry.path().string() + "'");
    EXPECT_EQ(run.status, 0) << entry.path() << run.err;
    EXPECT_EQ(run.out, ReadFile(entry.path() / "info.txt")) << entry.path();
    EXPECT_EQ(run.err, "");
  }
  EXPECT_GT(samples, 0) << "no sample machine with an info.txt in " << RUNVANE_SAMPLES_DIR;
}

// Each sample's network.txt was written from its machine.ini (and, for
// Windows 2000, the DNS values of its .reg files) and checked line by line.
TEST(RunvaneScan, NetworkPrintsEachSamplesAdapterTextAndShareList) {
  // A fixed list instead of a folder walk, so each of these six samples must have a network.txt.
  for (const char* sample : {"win10-x64", "win7-x86", "winxp-x86", "win2000-x86", "hostile-x64", "win11-arm64"}) {
    const fs::path dir = fs::path(RUNVANE_SAMPLES_DIR) / sample;
    const auto run = Scan("--network --machine '" + dir.string() + "'");
    EXPECT_EQ(run.status, 0) << sample << run.err;
    // This is an ASSERT, so a missing network.txt ends the whole test, and the later samples in
    // the list are not checked.
    ASSERT_TRUE(fs::exists(dir / "network.txt")) << sample;
    EXPECT_EQ(run.out, ReadFile(dir / "network.txt")) << sample;
    EXPECT_EQ(run.err, "");
  }
}

// The machine.ini alone is valid; broken.reg fails on its fourth line, counted as REGEDIT4 (1),
// the empty line (2), the key (3) and the bad dword (4), so its message must name broken.reg:4.
TEST(RunvaneScan, BadInputGivesOneLineOnStderrAndStatusTwo) {
  const fs::path dir = FreshTestFolder();
  // Each temporary ofstream is flushed and closed at the end of its statement, so both files are
  // complete before any Scan runs.
  std::ofstream(dir / "machine.ini") << "[windows]\nversion = 10.0.19045\nwow64 = 1\n";
  std::ofstream(dir / "broken.reg") << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\n\"v\"=dword:zz\n";

  struct Case {
    std::string args;
    // mustName is a part that must appear somewhere in stderr, not the whole message.
    std::string mustName;
  };
  // Every case below must fail with status 2, whether the fault is in the arguments, the files or
  // the option combination.
  const Case cases[] = {
      {"--machine '" + (dir / "missing").string() + "'", "missing"},
      {"--machine '" + dir.string() + "'", "broken.reg:4"},
      {"", "--machine"},
      {"--bogus", "--bogus"},
      {"--machine '" + std::string(RUNVANE_SAMPLES_DIR) + "/win10-x64' --format pdf", "pdf"},
      {"--machine '" + std::string(RUNVANE_SAMPLES_DIR) + "/win10-x64' --output x.txt", "--output needs --format"},
      {"--machine '" + std::string(RUNVANE_SAMPLES_DIR) + "/win10-x64' --format", "--format"},
      {"--machine '" + std::string(RUNVANE_SAMPLES_DIR) + "/win10-x64' --network --info", "do not go together"},
      {"--machine '" + std::string(RUNVANE_SAMPLES_DIR) + "/win10-x64' --network --format txt", "do not go together"},
      {"--machine '" + std::string(RUNVANE_SAMPLES_DIR) + "/win10-x64' --public-address", "needs --network"},
      // The host build has no HTTP: only the Windows build asks the service.
      {"--machine '" + std::string(RUNVANE_SAMPLES_DIR) + "/win10-x64' --network --public-address", "Windows build"},
      {"--machine '" + std::string(RUNVANE_SAMPLES_DIR) + "/win10-x64' --format txt --output /nonexistent/dir/r.txt",
       "/nonexistent/dir/r.txt"},
      {"--machine " + Sample("win10-x64") + " --explain --format txt", "--format and --explain do not go together"},
      {"--machine " + Sample("win10-x64") + " --info --explain", "--info and --explain do not go together"},
      {"--machine " + Sample("win10-x64") + " --require 'DirectX' --explain",
       "--explain and --require do not go together"},
      {"--machine " + Sample("win10-x64") + " --require '.NET Framework>4.8'", "the only comparison is >="},
      {"--machine " + Sample("win10-x64") + " --require '.NET Framework>=4.x'", "'.NET Framework>=4.x'"},
      {"--machine " + Sample("win10-x64") + " --require", "--require"},
      {"--diff " + Sample("win7-x86"), "--diff"},
      {"--diff " + Sample("win7-x86") + " " + Sample("win10-x64") + " --format txt", "--format json"},
      {"--diff " + Sample("win7-x86") + " " + Sample("win10-x64") + " --machine " + Sample("win7-x86"),
       "--diff and --machine do not go together"},
      {"--diff " + Sample("win7-x86") + " /nonexistent/scan.json", "/nonexistent/scan.json: no such file or folder"},
      {"--diff " + Sample("win7-x86") + " '" + (dir / "machine.ini").string() + "'", "not a JSON document"},
      {"--diff '" + dir.string() + "' " + Sample("win7-x86"), "broken.reg:4"},
  };
  // For each case the status is 2, stdout stays empty, and stderr holds mustName on exactly one
  // line.
  for (const auto& c : cases) {
    const auto run = Scan(c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_EQ(run.out, "") << c.args;  // nothing half-printed
    EXPECT_NE(run.err.find(c.mustName), std::string::npos) << c.args << ": " << run.err;
    // Counting newline characters demands exactly one: a message without a trailing newline fails,
    // and so does one spread over two lines.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  // EXPECT failures do not abort, so the scratch folder is removed even when cases fail.
  fs::remove_all(dir);
}

// Only checks that each text occurs somewhere in stdout; neither order nor layout is tested.
TEST(RunvaneScan, HelpListsEveryOption) {
  const auto run = Scan("--help");
  EXPECT_EQ(run.status, 0);
  // Includes the placeholders DIR, F, FILE, EXPR and OLD NEW and the format list, so the help must
  // show each option's argument as well as its name.
  for (const char* option :
       {"--machine DIR", "--format F", "txt|csv|json|xml|htm", "--output FILE", "--explain", "--require EXPR",
        "NAME>=VERSION", "--diff OLD NEW", "--network", "--public-address", "--help", "--version"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option << " missing from:\n" << run.out;
  }
}

// The version the build was given, from the CMake project.
TEST(RunvaneScan, VersionPrintsTheProjectVersion) {
  const auto run = Scan("--version");
  EXPECT_EQ(run.status, 0);
  // RUNVANE_PROJECT_VERSION is a string literal macro, joined at compile time with the adjacent
  // literals into one expected line.
  EXPECT_EQ(run.out, "runvane-scan " RUNVANE_PROJECT_VERSION "\n");
  EXPECT_EQ(run.err, "");
}

// The body of each format equals what the export writes for the same
// machine, lists and texts; only the generation time comes from the clock.
TEST(RunvaneScan, FormatPrintsTheReportTheExportWrites) {
  using namespace runvane;
  // The expected report is built in-process from the same sample the command reads.
  const std::string sample = std::string(RUNVANE_SAMPLES_DIR) + "/hostile-x64";
  platform::SnapshotMachine machine;
  ASSERT_TRUE(platform::LoadSnapshot(sample, machine).ok);
  // The lists are ordered with the snapshot machine's own text comparison.
  ScanLists lists([&machine](std::string_view a, std::string_view b) { return machine.CompareText(a, b); });
  RunScan(machine, lists);
  const fs::path file = FreshTestFolder() / "format-output";
  // Loops over every format the reports module lists, so a newly added format is covered here
  // without changing the test.
  for (const reports::ReportFormatInfo& info : reports::ReportFormats()) {
    const auto run = Scan("--machine '" + sample + "' --format " + info.option);
    EXPECT_EQ(run.status, 0) << info.option << run.err;
    EXPECT_EQ(run.err, "");
    // The generated value as printed, put into the model.
    const std::string marker = info.format == reports::ReportFormat::Txt    ? "Generated: "
                               : info.format == reports::ReportFormat::Csv  ? "Report,Generated,\""
                               : info.format == reports::ReportFormat::Json ? "\"generated\": \""
                               : info.format == reports::ReportFormat::Xml  ? "<generated>"
                                                                            : "<strong>Generated:</strong> ";
    // The marker is the text printed just before the generated time in each format; if it is
    // missing, this format is skipped by the ASSERT.
    const std::size_t at = run.out.find(marker);
    ASSERT_NE(at, std::string::npos) << info.option;
    // 19 characters is the width of "MM/DD/YYYY HH:MM:SS": ten for the date, one space, eight for
    // the time.
    const std::string generated = run.out.substr(at + marker.size(), 19);  // "12/13/2026 10:30:15"
    // The command's own printed time is put into the model, so the one clock-dependent field
    // cannot make the bodies differ.
    auto model = reports::BuildReportModel(machine, lists, generated, reports::SystemInfoTexts(machine));
    // JSON also gives the moment in UTC, as ISO 8601.
    if (const std::string utc = "\"generated_utc\": \""; info.format == reports::ReportFormat::Json) {
      const std::size_t utcAt = run.out.find(utc);
      ASSERT_NE(utcAt, std::string::npos);
      // 20 characters is the width of "YYYY-MM-DDTHH:MM:SSZ"; the regex below checks that the cut
      // is exactly that shape.
      model.generatedUtc = run.out.substr(utcAt + utc.size(), 20);  // "2026-12-13T09:30:15Z"
      EXPECT_TRUE(std::regex_match(model.generatedUtc, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
          << model.generatedUtc;
    }
    // The expected bytes are encoded for code page 1252 by the same EncodeForCodePage call, so any
    // non-ASCII text in the sample must match after encoding, not as UTF-8.
    const std::string want = reports::ReportFileBytes(
        info.format, model, [](const std::string& s) { return desktop::EncodeForCodePage(s, 1252); });
    EXPECT_EQ(run.out, want) << info.option;

    // Removing the previous format's file first means the size read below can only come from this
    // run's write.
    fs::remove(file);
    const auto toFile =
        Scan("--machine '" + sample + "' --format " + info.option + " --output '" + file.string() + "'");
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    // With --output the report goes to the file and nothing goes to stdout.
    EXPECT_EQ(toFile.out, "");
    // The file run may fall in a later second, so only the size is compared; the timestamps have
    // fixed width, so a changed time keeps the size equal.
    const std::string written = ReadFile(file);
    // Same bytes but for a second that may have passed.
    EXPECT_EQ(written.size(), want.size()) << info.option;
  }
  // Only the file is removed; the scratch folder from FreshTestFolder stays.
  fs::remove(file);
}

TEST(RunvaneScan, ExplainPrintsTheGoldenFiles) {
  for (const char* sample : {"win7-x86", "win10-x64"}) {
    const auto run = Scan("--machine " + Sample(sample) + " --explain");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Golden files are named explain-<sample>.txt in the golden folder, and stdout must match them
    // exactly.
    EXPECT_EQ(run.out, ReadFile(fs::path(RUNVANE_GOLDEN_DIR) / (std::string("explain-") + sample + ".txt"))) << sample;
  }
}

// Status 0 means all requirements are met, 1 means some are not, and 2 means one is malformed; met
// lines go to stdout, and not-met lines go to stderr prefixed with the program name.
TEST(RunvaneScan, RequireAnswersByItsExitStatus) {
  struct Case {
    std::string requirements;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"--require '.NET Framework>=4.8'", 0, "met: .NET Framework>=4.8 (.NET Framework 4.8)\n", ""},
      {"--require '.NET Framework>=4.7.2' --require 'Visual C++ 2015-2019 (x86)'", 0,
       "met: .NET Framework>=4.7.2 (.NET Framework 4.8)\nmet: Visual C++ 2015-2019 (x86) (Visual C++ 2015-2019 "
       "(x86))\n",
       ""},
      {"--require '.NET Framework>=4.8.1' --require 'DirectX' --require '.NET Runtime>=8.0'", 1,
       "met: DirectX (DirectX 11)\n",
       "runvane-scan: not met: .NET Framework>=4.8.1 (found 2.0, 3.0, 3.5, 4.0, 4.8)\n"
       "runvane-scan: not met: .NET Runtime>=8.0 (not found)\n"},
      // A malformed one stops before any scan, even after valid ones.
      {"--require 'DirectX' --require 'DirectX>12'", 2, "",
       "runvane-scan: malformed requirement 'DirectX>12': the only comparison is >=\n"},
  };
  for (const auto& c : cases) {
    // Every case runs against win7-x86, so the found versions in the expected texts come from that
    // sample.
    const auto run = Scan("--machine " + Sample("win7-x86") + " " + c.requirements);
    EXPECT_EQ(run.status, c.status) << c.requirements;
    EXPECT_EQ(run.out, c.out) << c.requirements;
    EXPECT_EQ(run.err, c.err) << c.requirements;
  }
}

TEST(RunvaneScan, DiffComparesReportsAndSampleFolders) {
  const fs::path dir = FreshTestFolder();
  const std::string report = "'" + (dir / "win7.json").string() + "'";
  // Every later step compares against this report, so a failure to write it stops the test.
  ASSERT_EQ(Scan("--machine " + Sample("win7-x86") + " --format json --output " + report).status, 0);

  // A report and a scan of the machine it was made from are equal.
  for (const auto& args : {report + " " + Sample("win7-x86"), Sample("win7-x86") + " " + report}) {
    // The report and the folder are tried in both orders; equal scans print nothing and give
    // status 0.
    const auto run = Scan("--diff " + args);
    EXPECT_EQ(run.status, 0) << args << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
  }
  // A report diffed with itself, asked for as JSON, must still say equal with no lists.
  const auto equalJson = Scan("--diff " + report + " " + report + " --format json");
  EXPECT_EQ(equalJson.status, 0);
  // Parsing both sides compares JSON values, so whitespace and key order in the output do not
  // matter.
  EXPECT_EQ(nlohmann::json::parse(equalJson.out), nlohmann::json::parse(R"({"equal": true, "lists": []})"));

  // Status 1 marks a difference; nothing goes to stderr in that case.
  const auto text = Scan("--diff " + report + " " + Sample("win10-x64"));
  EXPECT_EQ(text.status, 1) << text.err;
  EXPECT_EQ(text.err, "");
  // rfind at position 0 is a starts-with test: the first list printed is the .NET one, and its
  // first added lines come in collation order.
  EXPECT_EQ(text.out.rfind("Microsoft .NET Frameworks\n+ .NET Framework  Tools\n+ .NET Framework 1.1 SP1\n", 0), 0u)
      << text.out;
  EXPECT_NE(text.out.find("\nLegacy Software and Components\n"), std::string::npos);
  // DirectX 11 is removed and DirectX 12 added; the legacy list is checked only for these lines
  // and its title.
  EXPECT_NE(text.out.find("\n- DirectX 11\n"), std::string::npos);
  EXPECT_NE(text.out.find("\n+ DirectX 12\n"), std::string::npos);

  // The JSON form holds the same changes as the text form.
  const auto json = Scan("--diff " + report + " " + Sample("win10-x64") + " --format json");
  EXPECT_EQ(json.status, 1) << json.err;
  const auto doc = nlohmann::json::parse(json.out);
  EXPECT_EQ(doc["equal"], false);
  std::string rebuilt;
  // For each JSON list, its signed lines are rebuilt and compared with the text section under the
  // same title.
  for (const auto& list : doc["lists"]) {
    std::vector<std::string> lines;
    rebuilt += (rebuilt.empty() ? "" : "\n") + list["title"].get<std::string>() + "\n";
    for (const auto& line : list["removed"]) lines.push_back("- " + line.get<std::string>());
    for (const auto& line : list["added"]) lines.push_back("+ " + line.get<std::string>());
    std::vector<std::string> printed;
    // The text section starts at the first occurrence of the title, and getline then skips the
    // title line itself.
    std::istringstream section(text.out.substr(text.out.find(list["title"].get<std::string>())));
    std::string line;
    std::getline(section, line);
    while (std::getline(section, line) && !line.empty()) printed.push_back(line);
    // Both sides are sorted, so only the set of lines is compared and not the order in which they
    // are printed.
    std::sort(lines.begin(), lines.end());
    std::sort(printed.begin(), printed.end());
    EXPECT_EQ(lines, printed) << list["title"];
  }
  // Between these two samples, exactly four lists differ.
  EXPECT_EQ(doc["lists"].size(), 4u);
  fs::remove_all(dir);
}

// Every runvane-scan line of the README's sh blocks that ends with a
// "# status N" comment runs from the repository's folder as written, in
// order, and ends with that status.
TEST(RunvaneScan, ReadmeExamplesWorkAsWritten) {
  // README.md is read from the source tree, not from the build folder.
  std::istringstream readme(ReadFile(fs::path(RUNVANE_SOURCE_DIR) / "README.md"));
  const std::string prefix = "build/host/runvane-scan ";
  const std::string marker = "# status ";
  int examples = 0;
  bool inShell = false;
  for (std::string line; std::getline(readme, line);) {
    // A fence line toggles the state: only an opening fence that is exactly ```sh enters a shell
    // block, and any fence inside one leaves it. For example, a ```bash block stays ignored,
    // because at its closing fence !inShell is true but the line is not ```sh.
    if (line.rfind("```", 0) == 0) {
      inShell = !inShell && line == "```sh";
      continue;
    }
    // rfind takes the last "# status " on the line, so the marker may also appear earlier in the
    // command.
    const auto at = line.rfind(marker);
    if (!inShell || line.rfind(prefix, 0) != 0 || at == std::string::npos) continue;
    ++examples;
    // stoi reads the leading digits after the marker and ignores any text after them.
    const int want = std::stoi(line.substr(at + marker.size()));
    // The command is the text between the prefix and the marker, trailing spaces included, which
    // the shell ignores.
    const std::string command = line.substr(prefix.size(), at - prefix.size());
    // Runs from the repository folder so the README's relative paths resolve, with the built
    // executable standing in for build/host/runvane-scan.
    const auto run = RunProgram("cd '" + std::string(RUNVANE_SOURCE_DIR) + "' && " + RUNVANE_SCAN_EXE + " " + command);
    EXPECT_EQ(run.status, want) << line << "\n" << run.out << run.err;
  }
  // Guards against a vacuous pass when no README line matches the prefix and the marker.
  EXPECT_GT(examples, 0) << "no runvane-scan example with a status comment in README.md";
}

}  // namespace
