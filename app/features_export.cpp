// File > Export As: the report frame with the machine's own summaries.
#include "app/features.h"
#include "reports/export_report.h"
#include "reports/info_texts.h"

namespace runvane::features {

void ExportReport(CommandContext& c, int formatIndex) {
  reports::ExportReport(c, formatIndex, reports::SystemInfoTexts);
}

}  // namespace runvane::features
