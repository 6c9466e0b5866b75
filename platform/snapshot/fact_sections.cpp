#include "platform/snapshot/fact_sections.h"

#include <optional>

#include "platform/snapshot/snapshot_machine.h"

namespace runvane::platform {
namespace {

std::string LineError(const IniLine& line, const std::string& why) {
  return "line " + std::to_string(line.number) + ": " + why;
}

// "1" or "0"; anything else is an error.
std::optional<bool> ReadFlag(const IniLine& line, std::string& error) {
  if (line.value == "1") return true;
  if (line.value == "0") return false;
  error = LineError(line, line.key + " must be 0 or 1");
  return std::nullopt;
}

// The text of an environment variable; an empty one is as good as unset,
// as GetEnvironmentVariableW answers 0 for both.
std::optional<std::string> ReadVariable(const IniSection& section, std::string_view key) {
  const IniLine* line = section.Find(key);
  if (line == nullptr || line->value.empty()) return std::nullopt;
  return line->value;
}

std::string ReadSession(const IniSection& section, SnapshotMachine& machine) {
  SessionFacts facts;
  std::string error;
  if (const IniLine* line = section.Find("admin")) facts.isUserAnAdmin = ReadFlag(*line, error);
  facts.computerName = ReadVariable(section, "computer_name");
  facts.userName = ReadVariable(section, "user_name");
  if (error.empty()) machine.SetSession(facts);
  return error;
}

struct FactReader {
  const char* section;
  std::string (*read)(const IniSection&, SnapshotMachine&);
};

constexpr FactReader kReaders[] = {
    {"session", ReadSession},
};

}  // namespace

FactSectionResult ReadFactSection(const IniSection& section, SnapshotMachine& machine) {
  for (const FactReader& reader : kReaders) {
    if (section.name == reader.section) return {true, reader.read(section, machine)};
  }
  return {false, {}};
}

}  // namespace runvane::platform
