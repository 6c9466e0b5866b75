// runvane-fleet ingest: reports into the database, one snapshot each.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "fleet/database.h"
#include "fleet/report_file.h"

namespace runvane::fleet {

struct IngestCounts {
  int added = 0;
  int present = 0;  // the machine already had a snapshot of that moment
  int skipped = 0;  // damaged or unreadable, named on `errors`
};

// Stores one snapshot, its machine and lines; false when the machine
// already has one of that moment (nothing changes then).
bool StoreSnapshot(Database& db, const Snapshot& snapshot);

// Reads and stores the reports of the files and folders named, committing
// every `batch` reports; a report that cannot be read is named on `errors`
// and skipped.
IngestCounts Ingest(Database& db, const std::vector<std::string>& names, std::ostream& errors, int batch = 500);

}  // namespace runvane::fleet
