#include "platform/snapshot/fact_sections.h"

#include <optional>

#include "platform/snapshot/snapshot_machine.h"

namespace runvane::platform {
namespace {

// The first malformed value a reader met; line 0 while there is none.
struct FactError {
  int line = 0;
  std::string why;
  void Set(const IniLine& at, std::string text) {
    if (line == 0) line = at.number, why = std::move(text);
  }
};

// "1" or "0"; anything else is an error.
std::optional<bool> ReadFlag(const IniLine& line, FactError& error) {
  if (line.value == "1") return true;
  if (line.value == "0") return false;
  error.Set(line, line.key + " must be 0 or 1");
  return std::nullopt;
}

FactError ReadSession(const IniSection& section, SnapshotMachine& machine) {
  SessionFacts facts;
  FactError error;
  if (const IniLine* line = section.Find("admin")) facts.isUserAnAdmin = ReadFlag(*line, error);
  if (const IniLine* line = section.Find("computer_name")) facts.computerName = line->value;
  if (const IniLine* line = section.Find("user_name")) facts.userName = line->value;
  machine.SetSession(facts);
  return error;
}

struct FactReader {
  const char* section;
  FactError (*read)(const IniSection&, SnapshotMachine&);
};

constexpr FactReader kReaders[] = {
    {"session", ReadSession},
};

}  // namespace

FactSectionResult ReadFactSection(const IniSection& section, SnapshotMachine& machine) {
  for (const FactReader& reader : kReaders) {
    if (section.name == reader.section) {
      const FactError error = reader.read(section, machine);
      return {true, error.line, error.why};
    }
  }
  return {false, 0, {}};
}

}  // namespace runvane::platform
