// Where a detector puts its lines. Detectors only ever add: they never read,
// clear or remove lines, so this is all they are given of a result list.
#pragma once

#include <string>

namespace runvane::detect {

class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void Add(std::string line) = 0;
};

}  // namespace runvane::detect
