// runvane_scan_bench DIR [RUNS]: the processor time that loading a machine
// description and scanning it take on this computer, each apart, as the
// median of RUNS runs (default 5), with the loader's speed over the .reg
// text and the peak memory.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/collation.h"
#include "platform/snapshot/snapshot_machine.h"
#include "scan/scan.h"

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

// Processor time (user and system) of this process: on a busy shared
// machine it stays close to what the work costs, where the wall clock
// would add every wait for a processor.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

template <class F>
double Seconds(F&& f) {
  const double start = CpuSeconds();
  f();
  return CpuSeconds() - start;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: runvane_scan_bench DIR [RUNS]\n", stderr);
    return 2;
  }
  const std::string dir = argv[1];
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  double regBytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".reg") regBytes += static_cast<double>(entry.file_size());
  }

  std::vector<double> loads, scans;
  double loadPeak = 0;
  std::string summary;
  for (int i = 0; i < runs; ++i) {
    runvane::platform::SnapshotMachine machine;
    bool ok = true;
    loads.push_back(Seconds([&] { ok = runvane::platform::LoadSnapshot(dir, machine).ok; }));
    if (!ok) {
      std::fprintf(stderr, "runvane_scan_bench: %s does not load\n", dir.c_str());
      return 2;
    }
    loadPeak = std::max(loadPeak, PeakMegabytes());
    runvane::ScanLists lists(runvane::CompareLikeWindows);
    scans.push_back(Seconds([&] { runvane::RunScan(machine, lists); }));
    summary = runvane::SummaryLine(lists);
  }
  // On a shared virtual machine the same work takes up to twice as long
  // from one run to the next; the fastest run is the best estimate of what
  // the work itself costs, the median of what a user may see.
  const double load = Median(loads);
  const double fastest = *std::min_element(loads.begin(), loads.end());
  std::printf("%s\n", summary.c_str());
  std::printf("load  %8.3f s cpu  (%.1f MB of .reg text, %.0f MB/s; fastest of %d %.3f s, %.0f MB/s)  peak %.0f MB\n",
              load, regBytes / 1e6, regBytes / 1e6 / load, runs, fastest, regBytes / 1e6 / fastest, loadPeak);
  std::printf("scan  %8.3f s cpu  (fastest %.3f s)  peak %.0f MB\n", Median(scans),
              *std::min_element(scans.begin(), scans.end()), PeakMegabytes());
  return 0;
}
