/*
 * Builds both summaries from the machine on each call, hardware first, then OS.
 */
#include "reports/info_texts.h"

#include "sysinfo/hw_info.h"
#include "sysinfo/os_info.h"

namespace runvane::reports {

InfoTexts SystemInfoTexts(const platform::Machine& m) { return {sysinfo::BuildHwInfo(m), sysinfo::BuildOsInfo(m)}; }

}  // namespace runvane::reports
