/*
 * Walks the entries under an uninstall key and hands each entry's full path and DisplayName string
 * to a visitor.
 */
#include "detect/uninstall.h"

#include "platform/registry.h"

namespace runvane::detect {

void ForEachUninstallEntry(const platform::Machine& m, platform::RegRoot root, std::string_view uninstallPath,
                           const std::function<void(const std::string& entryPath, const std::string& name)>& visit) {
  // One buffer is reused for every entry, so a visitor must copy entryPath to keep it.
  std::string entryPath;
  m.ForEachSubKeyString(root, uninstallPath, "DisplayName", [&](const std::string& sub, const std::string& name) {
    entryPath.assign(uninstallPath).append("\\").append(sub);
    visit(entryPath, name);
  });
}

}  // namespace runvane::detect
