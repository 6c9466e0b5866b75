// Cost of filling, reading and de-duplicating a result list as it grows:
// filling n lines should grow as n log n, not n squared.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/collation.h"
#include "scan/result_list.h"
#include "scan/scan.h"

namespace {

std::vector<std::string> Lines(int n) {
  std::vector<std::string> lines;
  lines.reserve(n);
  for (int i = 0; i < n; ++i) {
    // Shuffled order, every fourth a case-variant duplicate of an earlier line.
    const int k = (i * 7919) % n;
    lines.push_back((i % 4 == 3 ? "VISUAL C++ " : "Visual C++ ") + std::to_string(k / 2) + " (x64)");
  }
  return lines;
}

void FillAndDeduplicate(benchmark::State& state) {
  const auto lines = Lines(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    runvane::ResultList list(runvane::CompareLikeWindows);
    for (const auto& line : lines) list.Add(line);
    runvane::RemoveDuplicates(list);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(FillAndDeduplicate)->RangeMultiplier(4)->Range(256, 32767)->Complexity();
BENCHMARK_MAIN();
