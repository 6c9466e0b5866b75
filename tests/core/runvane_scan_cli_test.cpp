// The runvane-scan command: its output for every bundled sample machine
// against the sample's expected.txt, and its handling of bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/code_page.h"
#include "platform/snapshot/snapshot_machine.h"
#include "reports/info_texts.h"
#include "reports/report_writers.h"
#include "scan/scan.h"

namespace {

namespace fs = std::filesystem;

struct Run {
  int status;
  std::string out;
  std::string err;
};

Run Scan(const std::string& args) {
  // One file per test: ctest runs the tests of this file in parallel.
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const fs::path errFile = fs::temp_directory_path() / ("runvane-scan-" + test + ".err");
  const std::string command = std::string(RUNVANE_SCAN_EXE) + " " + args + " 2>" + errFile.string();
  Run run{-1, {}, {}};
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::ifstream in(errFile);
  std::stringstream err;
  err << in.rdbuf();
  run.err = err.str();
  return run;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RunvaneScan, EachSamplePrintsItsExpectedLists) {
  int samples = 0;
  for (const auto& entry : fs::directory_iterator(RUNVANE_SAMPLES_DIR)) {
    if (!fs::exists(entry.path() / "expected.txt")) continue;
    ++samples;
    const auto run = Scan("--machine '" + entry.path().string() + "'");
    EXPECT_EQ(run.status, 0) << entry.path() << run.err;
    EXPECT_EQ(run.out, ReadFile(entry.path() / "expected.txt")) << entry.path();
    EXPECT_EQ(run.err, "");
  }
  EXPECT_GT(samples, 0) << "no sample machine with an expected.txt in " << RUNVANE_SAMPLES_DIR;
}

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
  for (const char* sample : {"win10-x64", "win7-x86", "winxp-x86", "win2000-x86", "hostile-x64"}) {
    const fs::path dir = fs::path(RUNVANE_SAMPLES_DIR) / sample;
    const auto run = Scan("--network --machine '" + dir.string() + "'");
    EXPECT_EQ(run.status, 0) << sample << run.err;
    ASSERT_TRUE(fs::exists(dir / "network.txt")) << sample;
    EXPECT_EQ(run.out, ReadFile(dir / "network.txt")) << sample;
    EXPECT_EQ(run.err, "");
  }
}

TEST(RunvaneScan, BadInputGivesOneLineOnStderrAndStatusTwo) {
  const fs::path dir = fs::temp_directory_path() / "runvane-scan-bad";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "machine.ini") << "[windows]\nversion = 10.0.19045\nwow64 = 1\n";
  std::ofstream(dir / "broken.reg") << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\n\"v\"=dword:zz\n";

  struct Case {
    std::string args;
    std::string mustName;
  };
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
  };
  for (const auto& c : cases) {
    const auto run = Scan(c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_EQ(run.out, "") << c.args;  // nothing half-printed
    EXPECT_NE(run.err.find(c.mustName), std::string::npos) << c.args << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  fs::remove_all(dir);
}

TEST(RunvaneScan, HelpListsEveryOption) {
  const auto run = Scan("--help");
  EXPECT_EQ(run.status, 0);
  for (const char* option : {"--machine DIR", "--format F", "txt|csv|json|xml|htm", "--output FILE", "--network",
                             "--public-address", "--help"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option << " missing from:\n" << run.out;
  }
}

// The body of each format equals what the export writes for the same
// machine, lists and texts; only the generation time comes from the clock.
TEST(RunvaneScan, FormatPrintsTheReportTheExportWrites) {
  using namespace runvane;
  const std::string sample = std::string(RUNVANE_SAMPLES_DIR) + "/hostile-x64";
  platform::SnapshotMachine machine;
  ASSERT_TRUE(platform::LoadSnapshot(sample, machine).ok);
  ScanLists lists([&machine](std::string_view a, std::string_view b) { return machine.CompareText(a, b); });
  RunScan(machine, lists);
  const fs::path file = fs::temp_directory_path() / "runvane-scan-format-output";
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
    const std::size_t at = run.out.find(marker);
    ASSERT_NE(at, std::string::npos) << info.option;
    const std::string generated = run.out.substr(at + marker.size(), 19);  // "12/13/2026 10:30:15"
    const auto model = reports::BuildReportModel(machine, lists, generated, reports::SystemInfoTexts(machine));
    const std::string want = reports::ReportFileBytes(
        info.format, model, [](const std::string& s) { return desktop::EncodeForCodePage(s, 1252); });
    EXPECT_EQ(run.out, want) << info.option;

    fs::remove(file);
    const auto toFile =
        Scan("--machine '" + sample + "' --format " + info.option + " --output '" + file.string() + "'");
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    const std::string written = ReadFile(file);
    // Same bytes but for a second that may have passed.
    EXPECT_EQ(written.size(), want.size()) << info.option;
  }
  fs::remove(file);
}

}  // namespace
