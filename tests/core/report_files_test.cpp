// Report files read back by the parsers users' tools use (tests/reports/
// read_back.py: Python's json and csv, xmllint, html5lib), for the fixed
// model, for items made to break each format, and for every sample machine
// through runvane-scan --format, the hostile sample among them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/collation.h"
#include "desktop/code_page.h"
#include "platform/snapshot/snapshot_machine.h"
#include "report_fixture.h"
#include "reports/report_writers.h"
#include "tests/support/run_program.h"

namespace runvane::reports {
namespace {

namespace fs = std::filesystem;

using testing::FreshTestFolder;
using testing::ProgramRun;

// What the command printed on either stream, in the order printed.
ProgramRun Shell(const std::string& command) { return testing::RunProgram(command + " 2>&1"); }

// The items as read_back.py takes them: "CATEGORY HEX" per line.
void WriteItems(const fs::path& file, const ReportModel& m) {
  // The category number k is the item list's index in m.items. Each item is written as lowercase
  // hex, two digits per byte, so NULs, line breaks and any other byte survive this
  // one-item-per-line form.
  std::ofstream out(file);
  for (std::size_t k = 0; k < m.items.size(); ++k) {
    for (const std::string& item : m.items[k]) {
      out << k << ' ';
      for (unsigned char b : item) {
        char hex[3];
        // A buffer of 3 fits the two digits and the NUL. Iterating as unsigned char keeps bytes
        // above 0x7F from being printed as sign-extended values.
        std::snprintf(hex, sizeof hex, "%02x", b);
        out << hex;
      }
      out << '\n';
    }
  }
}

// Writes the expected items, then runs read_back.py on them together with every report file except
// the .txt ones. A nonzero exit fails the test, with the script's output shown, and that output is
// returned to the caller.
std::string ReadBack(const fs::path& dir, const ReportModel& m, const std::vector<fs::path>& files) {
  WriteItems(dir / "items.hex", m);
  // RUNVANE_SOURCE_DIR is a string literal joined to its neighbours at compile time. Every path is
  // wrapped in single quotes for the shell.
  std::string command =
      "/usr/bin/python3 '" RUNVANE_SOURCE_DIR "/tests/reports/read_back.py' '" + (dir / "items.hex").string() + "'";
  for (const fs::path& f : files) {
    if (f.extension() != ".txt") command += " '" + f.string() + "'";
  }
  const ProgramRun run = Shell(command);
  EXPECT_EQ(run.status, 0) << run.out;
  return run.out;
}

// Writes one file per entry of ReportFormats, named "report" plus the format's extension, encoding
// text for code page 1252 through the callback. It returns the paths in format order.
std::vector<fs::path> WriteAll(const fs::path& dir, const ReportModel& m) {
  std::vector<fs::path> files;
  for (const ReportFormatInfo& info : ReportFormats()) {
    const fs::path file = dir / (std::string("report") + info.extension);
    std::ofstream(file, std::ios::binary)
        << ReportFileBytes(info.format, m, [](const std::string& s) { return desktop::EncodeForCodePage(s, 1252); });
    files.push_back(file);
  }
  return files;
}

// The fixture model, written in every format, must read back unchanged.
TEST(ReportFiles, TheFixtureReadsBack) {
  const fs::path dir = FreshTestFolder("fixture");
  const ReportModel m = FixtureModel();
  ReadBack(dir, m, WriteAll(dir, m));
}

// These items target each format's special characters: markup, quotes, control characters, CSV
// formula prefixes, a CDATA terminator, an embedded NUL, noncharacters, astral characters and a
// 16383-character item.
TEST(ReportFiles, ItemsMadeToBreakEachFormatReadBack) {
  const fs::path dir = FreshTestFolder("hostile-items");
  ReportModel m = FixtureModel();
  m.computer = "PC-<b>&\"'\t\x01";
  m.user = "\xD0\x90\xD0\xBD\xD1\x8F </pre>";
  m.info.hardware = "CPU Name: <script>alert(1)</script>\r\nGPU Name: \"},\"x\":\"\x1B\r\n\r\nMB/Vendor: a\\b";
  // Emptying Net checks that a category with no items still reads back.
  m.items[static_cast<std::size_t>(Category::Net)] = {};
  m.items[static_cast<std::size_t>(Category::Odbc)] = {
      "=1+1", "@SUM(A1)", "-2", "+3", "\tTab", "\rCR", "a,b", "\"q\"", "line\r\nbreak", "lone\rCR"};
  m.items[static_cast<std::size_t>(Category::Legacy)] = {"<script>alert('x')</script>",
                                                         "]]><![CDATA[",
                                                         "<!-- c -->",
                                                         "&amp;",
                                                         "back\\slash\\",
                                                         std::string("nul\0inside", 10),
                                                         "\x01\x1F\x7F\xC2\x85 controls",
                                                         "\xEF\xBF\xBE\xEF\xBF\xBF nonchar",
                                                         "\xF0\x9F\x98\x80 \xE6\x97\xA5\xE6\x9C\xAC",
                                                         std::string(16383, 'x')};
  ReadBack(dir, m, WriteAll(dir, m));
}

// For each sample folder holding machine.ini, runvane-scan runs once per format. The same model is
// then built in-process from the loaded snapshot and given to read_back.py as the expected items.
// Any "FAIL" in its output fails that sample.
TEST(ReportFiles, EverySampleThroughRunvaneScanReadsBack) {
  int samples = 0;
  for (const auto& entry : fs::directory_iterator(RUNVANE_SAMPLES_DIR)) {
    if (!fs::exists(entry.path() / "machine.ini")) continue;
    ++samples;
    const std::string name = entry.path().filename().string();
    const fs::path dir = FreshTestFolder("sample-" + name);
    std::vector<fs::path> files;
    for (const ReportFormatInfo& info : ReportFormats()) {
      const fs::path file = dir / (name + info.extension);
      const ProgramRun run = Shell(std::string(RUNVANE_SCAN_EXE) + " --machine '" + entry.path().string() +
                                   "' --format " + info.option + " --output '" + file.string() + "'");
      EXPECT_EQ(run.status, 0) << name << ": " << run.out;
      files.push_back(file);
    }
    platform::SnapshotMachine machine;
    ASSERT_TRUE(platform::LoadSnapshot(entry.path().string(), machine).ok);
    // ScanLists compares text with the snapshot machine's own CompareText, as the in-process scan
    // of that machine needs.
    ScanLists lists([&machine](std::string_view a, std::string_view b) { return machine.CompareText(a, b); });
    RunScan(machine, lists);
    const std::string out = ReadBack(dir, BuildReportModel(machine, lists, "", {}), files);
    EXPECT_EQ(out.find("FAIL"), std::string::npos) << name;
  }
  // If no folder qualifies, the loop runs zero times, so this check keeps an empty or wrong
  // samples folder from passing unnoticed.
  EXPECT_GT(samples, 0) << "no sample machine in " << RUNVANE_SAMPLES_DIR;
}

}  // namespace
}  // namespace runvane::reports
