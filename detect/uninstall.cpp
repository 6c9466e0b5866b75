#include "detect/uninstall.h"

#include "platform/registry.h"

namespace runvane::detect {

void ForEachUninstallEntry(const platform::Machine& m, platform::RegRoot root, std::string_view uninstallPath,
                           const std::function<void(const std::string& entryPath, const std::string& name)>& visit) {
  for (const auto& sub : platform::RegEnumSubKeys(m, root, uninstallPath)) {
    const std::string entryPath = std::string(uninstallPath) + "\\" + sub;
    visit(entryPath, platform::RegReadString(m, root, entryPath, "DisplayName"));
  }
}

}  // namespace runvane::detect
