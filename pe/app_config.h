// The files beside a program that name the .NET runtime it wants:
//   NAME.exe.config            <startup><supportedRuntime version="v4.0"
//                                sku=".NETFramework,Version=v4.7.2"/></startup>
//   NAME.runtimeconfig.json    {"runtimeOptions": {"framework":
//                                {"name": "Microsoft.NETCore.App", "version": "8.0.0"}}}
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runvane::pe {

struct SupportedRuntime {
  std::string version;  // "v4.0", "v2.0.50727"
  std::string sku;      // ".NETFramework,Version=v4.7.2"; may be empty
  bool operator==(const SupportedRuntime&) const = default;
};

// The supportedRuntime elements of the startup element, in file order.
std::vector<SupportedRuntime> SupportedRuntimes(std::string_view configXml);

struct RuntimeFramework {
  std::string name;         // "Microsoft.NETCore.App"
  std::string version;      // "8.0.0"
  std::string rollForward;  // "Minor" (the default), "Major", "LatestPatch", "LatestMinor", "LatestMajor", "Disable"
  bool operator==(const RuntimeFramework&) const = default;
};

struct RuntimeConfig {
  std::optional<std::vector<RuntimeFramework>> frameworks;  // empty: not valid JSON of that shape
  std::string error;                                        // then why
};
RuntimeConfig ParseRuntimeConfig(std::string_view json);

}  // namespace runvane::pe
