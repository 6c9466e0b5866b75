// --format: the report of the scan, byte for byte as File > Export As writes
// it; its time from the clock here, the local time as the window would take
// it, with the machine's locale separators (and in JSON the same moment in UTC).
#include "app/scan_cli/open_machine.h"
#include "reports/info_texts.h"
#include "reports/report_model.h"

namespace runvane::scan_cli {

int RunReport(const Options& options, const Host& host) {
  const auto opened = OpenMachine(options, host);
  if (!opened) return 2;
  const auto& m = *opened->machine;
  const ScanLists lists = ScanMachine(m);
  const std::string generated = reports::FormatGenerationTime(host.localNow(), m.Locale());
  auto model = reports::BuildReportModel(m, lists, generated, reports::SystemInfoTexts(m));
  model.generatedUtc = reports::FormatUtcTime(host.utcNow());
  if (const int status = FaultStatus(*opened)) return status;
  return Emit(reports::ReportFileBytes(*options.format, model, opened->toAnsi), options.output, host);
}

}  // namespace runvane::scan_cli
