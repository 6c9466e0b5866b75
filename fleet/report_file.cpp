#include "fleet/report_file.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

#include "reports/json_report_reader.h"

namespace runvane::fleet {
namespace {

namespace fs = std::filesystem;

std::string ModificationTime(const fs::path& file, std::error_code& ec) {
  const auto written = fs::last_write_time(file, ec);
  if (ec) return {};
  const auto system = std::chrono::file_clock::to_sys(written);
  return UtcTimeText(std::chrono::system_clock::to_time_t(system));
}

}  // namespace

std::string UtcTimeText(std::time_t seconds) {
  std::tm t{};
  gmtime_r(&seconds, &t);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &t);
  return text;
}

bool IsUtcTime(const std::string& text) {
  constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
  if (text.size() != kShape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool ok = kShape[i] == 'd' ? text[i] >= '0' && text[i] <= '9' : text[i] == kShape[i];
    if (!ok) return false;
  }
  return true;
}

ReadSnapshot ReadSnapshotFile(const fs::path& file) {
  ReadSnapshot result;
  const auto fail = [&](const std::string& why) {
    result.error = file.string() + ": " + why;
    return result;
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot be read");
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return fail("cannot be read");
  const auto report = reports::ReadJsonReportLists(bytes);
  if (!report.ok) return fail(report.error);
  Snapshot& s = result.snapshot;
  s.machine = report.computer.empty() ? file.stem().string() : report.computer;
  if (!report.generatedUtc.empty()) {
    if (!IsUtcTime(report.generatedUtc))
      return fail("\"generated_utc\" is no ISO 8601 UTC time: " + report.generatedUtc);
    s.taken = report.generatedUtc;
  } else {
    std::error_code ec;
    s.taken = ModificationTime(file, ec);
    if (ec) return fail("no time: " + ec.message());
  }
  s.source = file.string();
  s.lists = report.lists;
  result.ok = true;
  return result;
}

std::vector<fs::path> ReportFiles(const std::vector<std::string>& names, std::vector<std::string>& missing) {
  std::vector<fs::path> files;
  for (const auto& name : names) {
    std::error_code ec;
    const auto status = fs::status(name, ec);
    if (fs::is_regular_file(status)) {
      files.emplace_back(name);
    } else if (fs::is_directory(status)) {
      std::vector<fs::path> found;
      for (fs::recursive_directory_iterator it(name, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& p = it->path();
        std::string ext = p.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".json" && it->is_regular_file(ec)) found.push_back(p);
      }
      if (ec) missing.push_back(name + ": " + ec.message());
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else {
      missing.push_back(name + ": no such file or folder");
    }
  }
  return files;
}

}  // namespace runvane::fleet
