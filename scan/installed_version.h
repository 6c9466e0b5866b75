// The version of what stands behind a list line that names none itself
// ("Visual C++ 2015-2022 (x64)"): the DisplayVersion of the uninstall entry
// the line came from (or, without one, the version its DisplayName ends in:
// "... (x86) - 14.29.30133"), or the Version of a runtime key ("v14.38.33130.00"
// read as 14.38.33130.00). The highest when several entries make the line.
#pragma once

#include "platform/machine.h"
#include "scan/requirements.h"
#include "scan/scan.h"

namespace runvane {

// Reads through the lines' evidence, so the lists must keep it
// (ResultList::KeepEvidence); both must outlive the function.
InstalledVersionOf InstalledVersions(const platform::Machine& machine, const ScanLists& lists);

}  // namespace runvane
