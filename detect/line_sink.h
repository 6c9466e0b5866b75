// Where a detector puts its lines. Detectors only ever add: they never read,
// clear or remove lines, so this is all they are given of a result list.
#pragma once

#include <string>
#include <utility>

#include "detect/evidence.h"

namespace runvane::detect {

class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void Add(std::string line) = 0;

  // Adds a line with where it came from. `makeEvidence` runs only when the
  // sink keeps evidence, so a plain scan builds no record and pays one test.
  template <typename MakeEvidence>
  void Add(std::string line, MakeEvidence&& makeEvidence) {
    if (keepsEvidence_) {
      AddWithEvidence(std::move(line), std::forward<MakeEvidence>(makeEvidence)());
    } else {
      Add(std::move(line));
    }
  }

  // One more source for a line added before with exactly this text (a
  // detector pass that skips a repeat of its own line).
  template <typename MakeEvidence>
  void AddEvidence(const std::string& addedLine, MakeEvidence&& makeEvidence) {
    if (keepsEvidence_) AttachEvidence(addedLine, std::forward<MakeEvidence>(makeEvidence)());
  }

  bool KeepsEvidence() const { return keepsEvidence_; }

 protected:
  void SetKeepsEvidence(bool keep) { keepsEvidence_ = keep; }
  // Called only when KeepsEvidence(); a sink that keeps none never sees it.
  virtual void AddWithEvidence(std::string line, Evidence /*from*/) { Add(std::move(line)); }
  virtual void AttachEvidence(const std::string& /*addedLine*/, Evidence /*from*/) {}

 private:
  bool keepsEvidence_ = false;
};

}  // namespace runvane::detect
