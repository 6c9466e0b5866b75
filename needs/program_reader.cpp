/*
 * Reads a program, and every DLL it loads from its own folder, into one ProgramRecord. The record
 * holds the merged runtime needs and the imported DLLs that no table row covers, that are hosts,
 * that are built for another processor, or that cannot be read. ReadFile and Folder cache parsed
 * images and folder listings by path, and dllNeeds_ caches a DLL's needs by path; these caches
 * persist across Read calls on one ProgramReader. Read parses the program first, then reads its
 * .config and .runtimeconfig.json, then walks breadth first from the program through the imports
 * found in its folder.
 */
#include "needs/program_reader.h"

#include <algorithm>
#include <deque>
#include <set>

#include "common/text.h"
#include "pe/pe_reader.h"

namespace runvane::needs {
namespace {

// Side files are a few kilobytes; a bigger one is no configuration.
constexpr std::size_t kMaxSideFile = 1024 * 1024;

// The DLLs a program's files import, each once, with each importer once;
// indexed, since a folder of many DLLs repeats the same few names.
class DllList {
 public:
  explicit DllList(std::vector<ProgramRecord::Dll>& dlls) : dlls_(dlls) {}
  void Add(const std::string& importer, ProgramRecord::Dll dll) {
    const std::string name = dll.name;
    // index_ maps a name to its position in dlls_, so a repeated name keeps the fields of its
    // first Add (host, problem, otherMachine) and only gains importers.
    const auto [it, added] = index_.emplace(name, dlls_.size());
    if (added) dlls_.push_back(std::move(dll));
    // importers_ holds (dll, importer) pairs, so an importer is listed once per DLL even when it
    // adds that DLL more than once.
    if (importers_.emplace(name, importer).second) dlls_[it->second].importedBy.push_back(importer);
  }

 private:
  std::vector<ProgramRecord::Dll>& dlls_;
  std::map<std::string, std::size_t> index_;
  std::set<std::pair<std::string, std::string>> importers_;
};

}  // namespace

std::string ProgramReader::JoinPath(const std::string& folder, const std::string& name) const {
  // No separator is added after an empty folder or after one that already ends in "/" or "\":
  // "C:\" and "a.dll" give "C:\a.dll".
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + files_.Separator() + name;
}

const ProgramReader::File& ProgramReader::ReadFile(const std::string& path) {
  const auto known = read_.find(path);
  // Each path is opened and parsed once per reader; a failure is cached too, with its error, so it
  // is never tried again.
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
  // Keys are lower-case names, so lookups ignore case, and each value is the name as the folder
  // lists it. When two names differ only in case, emplace keeps the first one listed.
  for (const auto& name : files_.FileNames(folder)) byLower.emplace(ToLower(name), name);
  return folders_.emplace(folder, std::move(byLower)).first->second;
}

// A file is taken as the program whatever its extension. A folder yields each .exe in it, matched
// without case and in lower-case name order, or an error when there is none.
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
    if (lower.ends_with(".exe")) programs.push_back(JoinPath(path, name));
  }
  if (programs.empty()) error = path + ": no .exe file in this folder";
  return programs;
}

// Looks for the full name plus ".config" and for the name without its last extension plus
// ".runtimeconfig.json": "Example.exe" finds "example.exe.config" and
// "example.runtimeconfig.json", with case ignored. An absent file is not an error. A file that is
// present but unreadable, over kMaxSideFile or unparsable returns its message; the .config is read
// first, so its error comes first.
std::optional<std::string> ProgramReader::SideFileError(const std::string& folder, const std::string& name,
                                                        SideFiles& side) {
  const auto& listing = Folder(folder);
  const std::string lower = ToLower(name);
  const auto dot = lower.rfind('.');
  const std::string base = dot == std::string::npos ? lower : lower.substr(0, dot);
  if (const auto config = listing.find(lower + ".config"); config != listing.end()) {
    side.configName = config->second;
    const auto text = files_.ReadText(JoinPath(folder, config->second), kMaxSideFile);
    if (!text) return config->second + ": cannot be read";
    side.supportedRuntimes = pe::SupportedRuntimes(*text);
  }
  if (const auto json = listing.find(base + ".runtimeconfig.json"); json != listing.end()) {
    side.runtimeConfigName = json->second;
    const auto text = files_.ReadText(JoinPath(folder, json->second), kMaxSideFile);
    if (!text) return json->second + ": cannot be read";
    auto parsed = pe::ParseRuntimeConfig(*text);
    if (!parsed.frameworks) return json->second + ": " + parsed.error;
    side.frameworks = std::move(*parsed.frameworks);
  }
  return std::nullopt;
}

ProgramRead ProgramReader::Read(const std::string& path) {
  const File& program = ReadFile(path);
  // A program that cannot be parsed ends the read with the reader's error, and nothing is
  // recorded.
  if (!program.image) return {std::nullopt, path + ": " + program.error};
  // Plain names, not structured bindings: the lambdas below capture them.
  const auto split = SplitPath(path);
  const std::string& folder = split.first;
  const std::string& name = split.second;
  SideFiles side;
  if (const auto error = SideFileError(folder, name, side)) return {std::nullopt, path + ": " + *error};

  ProgramRecord record;
  record.path = path;
  record.image = *program.image;
  const auto& listing = Folder(folder);
  const std::string self = ToLower(name);
  // A DLL is local when the folder lists it and it is not the program itself. A listed file whose
  // machine differs from the program's is OtherMachine. A listed file that cannot be parsed counts
  // as Yes; the walk below then records its error.
  const auto inFolder = [&](const std::string& dll) {
    const auto found = listing.find(dll);
    if (dll == self || found == listing.end()) return InFolder::No;
    const File& file = ReadFile(JoinPath(folder, found->second));
    return file.image && file.image->machine != record.image.machine ? InFolder::OtherMachine : InFolder::Yes;
  };

  // Breadth first over the DLLs the program loads from its own folder.
  DllList dlls(record.dlls);
  // The queue holds pointers to `own`, which outlives the loop, and into dllNeeds_.
  std::deque<std::pair<std::string, const FileNeeds*>> pending;
  const FileNeeds own = NeedsOf(*program.image, name, side, inFolder);
  pending.emplace_back(name, &own);
  // Holds lower-case DLL names, so each local DLL is walked once, even when several files import
  // it or they import one another.
  std::set<std::string> visited{self};
  while (!pending.empty()) {
    const auto [fileName, needs] = pending.front();
    pending.pop_front();
    // The needs of every walked file are folded into one entry per runtime, which keeps the
    // highest minimum.
    for (const auto& need : needs->needs) MergeNeed(record.needs, need);
    for (const auto& dll : needs->dlls) dlls.Add(fileName, {.name = dll});
    // A plug-in of this folder that imports the program itself needs no host.
    for (const auto& host : needs->hosts) {
      if (host != self) dlls.Add(fileName, {.name = host, .host = true});
    }
    for (const auto& dll : needs->otherMachine) {
      // listing.at and loaded.image are both sound here: inFolder gives OtherMachine only for a
      // listed file whose image it parsed, and ReadFile returns that cached result.
      const File& loaded = ReadFile(JoinPath(folder, listing.at(dll)));
      dlls.Add(fileName, {.name = dll, .otherMachine = pe::MachineName(loaded.image->machine)});
    }
    for (const auto& dll : needs->local) {
      const std::string& actual = listing.at(dll);
      const std::string path = JoinPath(folder, actual);
      const File& loaded = ReadFile(path);
      // An unreadable DLL is recorded as a problem with each file that imports it, and it is never
      // walked.
      if (!loaded.image) {
        dlls.Add(fileName, {.name = dll, .problem = "cannot be read: " + loaded.error});
        continue;
      }
      // The visited check comes after the read, so an unreadable DLL is never marked visited.
      if (!visited.insert(dll).second) continue;
      // A DLL's own needs depend on nothing but its folder: worked out once per run.
      auto cached = dllNeeds_.find(path);
      if (cached == dllNeeds_.end()) {
        // The cache is keyed by full path, and the needs are worked out with no side files.
        cached = dllNeeds_.emplace(path, NeedsOf(*loaded.image, actual, {}, inFolder)).first;
      }
      pending.emplace_back(actual, &cached->second);
    }
  }
  return {std::move(record), {}};
}

}  // namespace runvane::needs
