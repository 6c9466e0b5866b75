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

// The text of an environment variable; an empty one is as good as unset,
// as GetEnvironmentVariableW answers 0 for both.
std::optional<std::string> ReadVariable(const IniSection& section, std::string_view key) {
  const IniLine* line = section.Find(key);
  if (line == nullptr || line->value.empty()) return std::nullopt;
  return line->value;
}

FactError ReadSession(const IniSection& section, SnapshotMachine& machine) {
  SessionFacts facts;
  FactError error;
  if (const IniLine* line = section.Find("admin")) facts.isUserAnAdmin = ReadFlag(*line, error);
  facts.computerName = ReadVariable(section, "computer_name");
  facts.userName = ReadVariable(section, "user_name");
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
