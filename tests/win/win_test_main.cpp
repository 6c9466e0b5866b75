// main() of the Windows tests, with a plain result printer in place of
// GoogleTest's own. The default printer hands every failure message to
// OutputDebugStringA as well; under Wine with an emulated 32-bit loader
// (qemu-i386) the debug-print exception that this raises crashes the
// process at the first failure, so a failing run would end without its
// report. This printer writes the same lines to stdout only.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class PlainPrinter : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo& test) override {
    std::printf("[ RUN      ] %s.%s\n", test.test_suite_name(), test.name());
    std::fflush(stdout);
  }

  void OnTestPartResult(const ::testing::TestPartResult& part) override {
    if (part.type() == ::testing::TestPartResult::kSuccess) return;
    const char* kind = part.type() == ::testing::TestPartResult::kSkip ? "Skipped" : "Failure";
    std::printf("%s:%d: %s\n%s\n", part.file_name() ? part.file_name() : "unknown file", part.line_number(), kind,
                part.message());
    std::fflush(stdout);
  }

  void OnTestEnd(const ::testing::TestInfo& test) override {
    const auto* result = test.result();
    const char* tag = result->Skipped() ? "[  SKIPPED ]" : result->Failed() ? "[  FAILED  ]" : "[       OK ]";
    std::printf("%s %s.%s (%lld ms)\n", tag, test.test_suite_name(), test.name(),
                static_cast<long long>(result->elapsed_time()));
    if (result->Failed()) failed_.push_back(std::string(test.test_suite_name()) + "." + test.name());
    std::fflush(stdout);
  }

  void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
    std::printf("[==========] %d tests ran. (%lld ms total)\n", unit.test_to_run_count(),
                static_cast<long long>(unit.elapsed_time()));
    std::printf("[  PASSED  ] %d tests.\n", unit.successful_test_count());
    if (unit.skipped_test_count() > 0) std::printf("[  SKIPPED ] %d tests.\n", unit.skipped_test_count());
    if (!failed_.empty()) {
      std::printf("[  FAILED  ] %d tests, listed below:\n", static_cast<int>(failed_.size()));
      for (const auto& name : failed_) std::printf("[  FAILED  ] %s\n", name.c_str());
    }
    std::fflush(stdout);
  }

 private:
  std::vector<std::string> failed_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
  delete listeners.Release(listeners.default_result_printer());
  listeners.Append(new PlainPrinter);
  return RUN_ALL_TESTS();
}
