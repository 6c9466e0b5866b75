// The four detector entry points, called by the scan run in this order.
// Each adds lines to its own list and never reads, clears or removes any.
#pragma once

#include "detect/line_sink.h"
#include "platform/machine.h"

namespace runvane::detect {

void DetectDotNet(const platform::Machine& m, LineSink& lstNet);        // detect/dotnet.cpp
void DetectVcRuntimes(const platform::Machine& m, LineSink& lstVc);     // detect/vc_runtimes.cpp
void DetectOdbcDrivers(const platform::Machine& m, LineSink& lstOdbc);  // detect/odbc.cpp
void DetectLegacy(const platform::Machine& m, LineSink& lstLegacy);     // detect/legacy.cpp

}  // namespace runvane::detect
