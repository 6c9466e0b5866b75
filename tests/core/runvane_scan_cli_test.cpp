// The runvane-scan command: its output for every bundled sample machine
// against the sample's expected.txt, and its handling of bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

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

}  // namespace
