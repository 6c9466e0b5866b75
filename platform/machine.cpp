/*
 * Gives Machine the registry helpers that work through its path-based reads. OpenKey returns a
 * reader that only remembers the machine, root and path, and sends each query back to the machine
 * as a full path read. ForEachSubKeyString lists a key's subkeys and reads one named string from
 * each of them.
 */
#include "platform/machine.h"

#include "platform/registry.h"

namespace runvane::platform {
namespace {

// Reads a key through the machine's path reads: what a machine without
// open keys of its own (the snapshot) offers.
class PathKeyReader final : public RegKeyReader {
 public:
  // Holds the machine by reference, so the reader must not outlive it; the path is copied, because
  // the caller's string_view may not last.
  PathKeyReader(const Machine& machine, RegRoot root, std::string_view path)
      : machine_(machine), root_(root), path_(path) {}
  std::optional<RegValue> QueryValue(std::string_view name) const override {
    return machine_.QueryValue(root_, path_, name);
  }
  std::vector<std::string> SubKeyNames() const override { return machine_.SubKeyNames(root_, path_); }
  std::vector<std::string> ValueNames() const override { return machine_.ValueNames(root_, path_); }

 private:
  const Machine& machine_;
  RegRoot root_;
  std::string path_;
};

}  // namespace

std::unique_ptr<RegKeyReader> Machine::OpenKey(RegRoot root, std::string_view path) const {
  return std::make_unique<PathKeyReader>(*this, root, path);
}

void Machine::ForEachSubKeyString(RegRoot root, std::string_view path, std::string_view name,
                                  const SubKeyStringVisit& visit) const {
  std::string subPath;
  for (const std::string& sub : RegEnumSubKeys(*this, root, path)) {
    // One buffer reused for every subkey: path "A" and subkey "B" give "A\B".
    subPath.assign(path).append("\\").append(sub);
    visit(sub, RegReadString(*this, root, subPath, name));
  }
}

}  // namespace runvane::platform
