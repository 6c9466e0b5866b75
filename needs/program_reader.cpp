#include "needs/program_reader.h"

#include <algorithm>
#include <deque>

#include "common/text.h"
#include "pe/pe_reader.h"

namespace runvane::needs {
namespace {

// Side files are a few kilobytes; a bigger one is no configuration.
constexpr std::size_t kMaxSideFile = 1024 * 1024;

void AddImporter(std::vector<ProgramRecord::Dll>& dlls, const std::string& name, const std::string& importer,
                 const std::string& problem) {
  const auto it = std::find_if(dlls.begin(), dlls.end(), [&](const auto& d) { return d.name == name; });
  if (it == dlls.end()) {
    dlls.push_back({name, {importer}, problem});
  } else if (std::find(it->importedBy.begin(), it->importedBy.end(), importer) == it->importedBy.end()) {
    it->importedBy.push_back(importer);
  }
}

}  // namespace

std::string ProgramReader::Join(const std::string& folder, const std::string& name) const {
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + files_.Separator() + name;
}

const ProgramReader::File& ProgramReader::ReadFile(const std::string& path) {
  const auto known = read_.find(path);
  if (known != read_.end()) return known->second;
  File file;
  if (const auto source = files_.Open(path)) {
    auto result = pe::ReadPeImage(*source);
    file.image = std::move(result.image);
    file.error = std::move(result.error);
  } else {
    file.error = "cannot be opened";
  }
  return read_.emplace(path, std::move(file)).first->second;
}

const std::map<std::string, std::string>& ProgramReader::Folder(const std::string& folder) {
  const auto known = folders_.find(folder);
  if (known != folders_.end()) return known->second;
  std::map<std::string, std::string> byLower;
  for (const auto& name : files_.FileNames(folder)) byLower.emplace(ToLower(name), name);
  return folders_.emplace(folder, std::move(byLower)).first->second;
}

std::vector<std::string> ProgramReader::ProgramsAt(const std::string& path, std::string& error) {
  switch (files_.KindOf(path)) {
    case ProgramFiles::Kind::File:
      return {path};
    case ProgramFiles::Kind::Missing:
      error = path + ": no such file or folder";
      return {};
    case ProgramFiles::Kind::Folder:
      break;
  }
  std::vector<std::string> programs;
  for (const auto& [lower, name] : Folder(path)) {
    if (lower.ends_with(".exe")) programs.push_back(Join(path, name));
  }
  if (programs.empty()) error = path + ": no .exe file in this folder";
  return programs;
}

std::optional<std::string> ProgramReader::SideFileError(const std::string& folder, const std::string& name,
                                                        SideFiles& side) {
  const auto& listing = Folder(folder);
  const std::string lower = ToLower(name);
  const auto dot = lower.rfind('.');
  const std::string base = dot == std::string::npos ? lower : lower.substr(0, dot);
  if (const auto config = listing.find(lower + ".config"); config != listing.end()) {
    side.configName = config->second;
    const auto text = files_.ReadText(Join(folder, config->second), kMaxSideFile);
    if (!text) return config->second + ": cannot be read";
    side.supportedRuntimes = pe::SupportedRuntimes(*text);
  }
  if (const auto json = listing.find(base + ".runtimeconfig.json"); json != listing.end()) {
    side.runtimeConfigName = json->second;
    const auto text = files_.ReadText(Join(folder, json->second), kMaxSideFile);
    if (!text) return json->second + ": cannot be read";
    auto parsed = pe::ParseRuntimeConfig(*text);
    if (!parsed.frameworks) return json->second + ": " + parsed.error;
    side.frameworks = std::move(*parsed.frameworks);
  }
  return std::nullopt;
}

ProgramRead ProgramReader::Read(const std::string& path) {
  const File& program = ReadFile(path);
  if (!program.image) return {std::nullopt, path + ": " + program.error};
  const auto [folder, name] = SplitPath(path);
  SideFiles side;
  if (const auto error = SideFileError(folder, name, side)) return {std::nullopt, path + ": " + *error};

  ProgramRecord record;
  record.path = path;
  record.image = *program.image;
  const auto& listing = Folder(folder);
  const std::string self = ToLower(name);
  const auto inFolder = [&](const std::string& dll) { return dll != self && listing.count(dll) > 0; };

  // Breadth first over the DLLs the program loads from its own folder.
  std::deque<std::pair<std::string, const pe::PeImage*>> pending{{name, &*program.image}};
  std::vector<std::string> visited{self};
  bool first = true;
  while (!pending.empty()) {
    const auto [fileName, image] = pending.front();
    pending.pop_front();
    const FileNeeds needs = NeedsOf(*image, fileName, first ? side : SideFiles{}, inFolder);
    first = false;
    for (const auto& need : needs.needs) MergeNeed(record.needs, need);
    for (const auto& dll : needs.dlls) AddImporter(record.dlls, dll, fileName, {});
    for (const auto& dll : needs.local) {
      const std::string& actual = listing.at(dll);
      const File& loaded = ReadFile(Join(folder, actual));
      if (!loaded.image) {
        AddImporter(record.dlls, dll, fileName, "cannot be read: " + loaded.error);
        continue;
      }
      if (loaded.image->machine != record.image.machine) {
        AddImporter(record.dlls, dll, fileName,
                    "a DLL for " + pe::MachineName(loaded.image->machine) + " in the program's folder");
        continue;
      }
      if (std::find(visited.begin(), visited.end(), dll) != visited.end()) continue;
      visited.push_back(dll);
      pending.emplace_back(actual, &*loaded.image);
    }
  }
  return {std::move(record), {}};
}

}  // namespace runvane::needs
