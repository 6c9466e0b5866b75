// The DirectX level and the XNA Framework versions, added to the legacy list
// after its catalogue passes.
#pragma once

#include <string>
#include <string_view>

#include "detect/line_sink.h"
#include "platform/machine.h"

namespace runvane::detect {

// Which Direct3D runtime DLLs the native system folder holds.
struct Direct3dDlls {
  bool d3d12 = false;
  bool d3d11 = false;
  bool d3d10 = false;
};

// The line for a DirectX "Version" string: "4.09.00.0950" -> "DirectX 9.0c",
// "4.08.01.0881" -> "DirectX 4.08.01.0881", "" -> "".
std::string DirectXVersionLine(std::string_view version);

// The one DirectX line: the newest Direct3D DLL present, else the version
// string's line, else "DirectX (Unknown)".
std::string DirectXLine(const Direct3dDlls& dlls, std::string_view version);

// Adds exactly one line.
void DetectDirectX(const platform::Machine& m, LineSink& lstLegacy);

// One line per framework version key; the uninstall entries when there is none.
void DetectXna(const platform::Machine& m, LineSink& lstLegacy);

// Adds "<label>: <cleaned name>" for every uninstall entry of the machine,
// in both views, whose name contains the fragment (case ignored). No
// per-pass set: repeats are left to the scan run.
void ScanUninstallByName(const platform::Machine& m, LineSink& lstLegacy, std::string_view fragment,
                         std::string_view label);

}  // namespace runvane::detect
