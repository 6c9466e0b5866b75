// The one place the reports get the hardware and OS summaries from.
#pragma once

#include "platform/machine.h"
#include "reports/report_model.h"

namespace runvane::reports {

// The summaries of the machine, built afresh at each call.
InfoTexts SystemInfoTexts(const platform::Machine& m);

}  // namespace runvane::reports
