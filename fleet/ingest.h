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
  int skipped = 0;  // damaged, unreadable or refused by the database, named
};

// Where ingest tells what it skipped and how far it is; this one names
// each skipped report on `errors` and shows no progress.
class IngestReporter {
 public:
  explicit IngestReporter(std::ostream& errors) : errors_(errors) {}
  virtual ~IngestReporter() = default;
  // "reports/a.json: why, skipped"
  virtual void Skipped(const std::string& message) { errors_ << "runvane-fleet: " << message << "\n"; }
  virtual void Progress(int /*done*/, int /*total*/) {}

 protected:
  std::ostream& errors_;
};

struct IngestOptions {
  ReportLimits limits;
  int batch = 200;   // reports per transaction; each report is a savepoint within it
  int attempts = 5;  // tries of one report after a deadlock or a lock held too long
};

// Stores one snapshot, its machine and, when no set of the same lines is
// stored yet, its lines; false when the machine already has one of that
// moment (nothing changes then).
bool StoreSnapshot(Database& db, const Snapshot& snapshot);

// The SHA-256 of a snapshot's lines (hex): equal lines, equal digest.
std::string LineSetDigest(const LineLists& lists);

// Reads, checks and stores the reports of the files and folders named. A
// report that cannot be read or is damaged is named and skipped before it
// reaches the database; one the database refuses is rolled back alone,
// named and skipped; the others are stored either way.
IngestCounts Ingest(Database& db, const std::vector<std::string>& names, IngestReporter& reporter,
                    const IngestOptions& options = {});

}  // namespace runvane::fleet
