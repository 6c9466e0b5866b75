/*
 * Turns the DirectX registry version and the Direct3D DLLs found in the native system folder into
 * one DirectX line, and adds a line for each XNA Framework version under the registry, falling
 * back to uninstall entries by name when there is none. Each line is added with a callback that
 * names its evidence: the file, value or key that decided it. DirectXLine ranks the newest DLL
 * above the version string, which DirectXVersionLine maps to a release name.
 */
#include "detect/directx_xna.h"

#include "common/text.h"
#include "detect/legacy.h"
#include "detect/uninstall.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace runvane::detect {
namespace {

using platform::RegRoot;

constexpr std::string_view kDirectXKey = "SOFTWARE\\Microsoft\\DirectX";
constexpr std::string_view kDirectXKey32 = "SOFTWARE\\WOW6432Node\\Microsoft\\DirectX";

// DirectX "Version" strings, compared as text code by code: a row holds when
// first <= version <= last, so the single-version rows are equality tests.
struct DirectXRelease {
  std::string_view first;
  std::string_view last;
  std::string_view line;
};

constexpr DirectXRelease kDirectXReleases[] = {
    {"4.09.00.0904", "4.09.00.0999", "DirectX 9.0c"}, {"4.08.01.0810", "4.08.01.0810", "DirectX 8.1"},
    {"4.08.00.0400", "4.08.00.0400", "DirectX 8.0"},  {"4.07.00.0700", "4.07.00.0700", "DirectX 7.0"},
    {"4.06.02.0436", "4.06.02.0436", "DirectX 6.0"},  {"4.05.00.0155", "4.05.00.0155", "DirectX 5.0"},
    {"4.04.00.0068", "4.04.00.0068", "DirectX 3.0"},
};

// Each subkey is one installed framework version ("v4.0").
constexpr std::string_view kXnaKeys[] = {
    "SOFTWARE\\Microsoft\\XNA\\Framework",
    "SOFTWARE\\WOW6432Node\\Microsoft\\XNA\\Framework",
};

constexpr std::string_view kXnaLabel = "Microsoft XNA Framework";

}  // namespace

std::string DirectXVersionLine(std::string_view version) {
  if (version.empty()) return {};
  for (const auto& release : kDirectXReleases) {
    // Plain text comparison: "4.09.00.0950" lies between "4.09.00.0904" and "4.09.00.0999", so it
    // gives "DirectX 9.0c".
    if (release.first <= version && version <= release.last) return std::string(release.line);
  }
  // A version that matches no row keeps its raw text: "4.09.01.0000" sorts after every row's last
  // value and gives "DirectX 4.09.01.0000".
  return "DirectX " + std::string(version);
}

std::string DirectXLine(const Direct3dDlls& dlls, std::string_view version) {
  // A Direct3D DLL decides the line before any registry version; with no DLLs and an empty version
  // the line is "DirectX (Unknown)".
  if (dlls.d3d12) return "DirectX 12";
  if (dlls.d3d11) return "DirectX 11";
  if (dlls.d3d10) return "DirectX 10";
  if (!version.empty()) return DirectXVersionLine(version);
  return "DirectX (Unknown)";
}

void DetectDirectX(const platform::Machine& m, LineSink& lstLegacy) {
  std::string_view versionKey = kDirectXKey;
  std::string version = platform::RegReadString(m, RegRoot::LocalMachine, kDirectXKey, "Version");
  // The 32-bit view is read only when the native key has no Version, and versionKey follows it so
  // that the evidence names the key that was actually read.
  if (version.empty()) {
    version = platform::RegReadString(m, RegRoot::LocalMachine, kDirectXKey32, "Version");
    if (!version.empty()) versionKey = kDirectXKey32;
  }
  // The native folder: the 64-bit DLLs on 64-bit Windows.
  const std::string folder = platform::GetWindowsDir(m) + (m.IsWow64() ? "SysNative\\" : "System32\\");
  Direct3dDlls dlls;
  dlls.d3d12 = platform::FsoFileExists(m, folder + "d3d12.dll");
  dlls.d3d11 = platform::FsoFileExists(m, folder + "d3d11.dll");
  dlls.d3d10 = platform::FsoFileExists(m, folder + "d3d10.dll");
  // What decided the line, in DirectXLine's order: the newest DLL, else the version.
  lstLegacy.Add(DirectXLine(dlls, version), [&] {
    if (dlls.d3d12) return Evidence::File(folder + "d3d12.dll");
    if (dlls.d3d11) return Evidence::File(folder + "d3d11.dll");
    if (dlls.d3d10) return Evidence::File(folder + "d3d10.dll");
    if (!version.empty()) return Evidence::Value(RegRoot::LocalMachine, versionKey, "Version");
    // With neither DLLs nor a version, the evidence is the native key's missing value.
    return Evidence::MissingValue(RegRoot::LocalMachine, kDirectXKey, "Version");
  });
}

void DetectXna(const platform::Machine& m, LineSink& lstLegacy) {
  bool anyVersion = false;
  for (const auto key : kXnaKeys) {
    for (const auto& sub : platform::RegEnumSubKeys(m, RegRoot::LocalMachine, key)) {
      anyVersion = true;
      // The default value names the version when it is set; the key name otherwise.
      const std::string subKey = std::string(key) + "\\" + sub;
      // The empty value name reads the subkey's default value.
      std::string text = platform::RegReadString(m, RegRoot::LocalMachine, subKey, "");
      const bool fromValue = !text.empty();
      if (!fromValue) text = sub;
      lstLegacy.Add(std::string(kXnaLabel) + " " + text, [&] {
        return fromValue ? Evidence::Value(RegRoot::LocalMachine, subKey, "")
                         : Evidence::Key(RegRoot::LocalMachine, subKey);
      });
    }
  }
  // Runs only when neither XNA key has any subkey.
  if (!anyVersion) ScanUninstallByName(m, lstLegacy, "XNA Framework", kXnaLabel);
}

void ScanUninstallByName(const platform::Machine& m, LineSink& lstLegacy, std::string_view fragment,
                         std::string_view label) {
  for (const auto path : {kUninstallRoot, kUninstallRoot32}) {
    ForEachUninstallEntry(m, RegRoot::LocalMachine, path, [&](const std::string& entryPath, const std::string& name) {
      // Every entry under either uninstall root whose display name contains the fragment, case
      // ignored, adds one line of the form "label: cleaned name".
      if (!ContainsNoCase(name, fragment)) return;
      lstLegacy.Add(std::string(label) + ": " + CleanLegacyName(name),
                    [&] { return DisplayNameEvidence(RegRoot::LocalMachine, entryPath); });
    });
  }
}

}  // namespace runvane::detect
