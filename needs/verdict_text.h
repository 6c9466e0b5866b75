// The runtime check as text, the same for runvane-scan --needs and the
// window: one table per program, its columns kind, need, state, reasons:
//   C:\Games\Example\Example.exe  (32-bit, Windows GUI, needs Windows XP or newer)
//     ok       Visual C++ 2015-2022 (x86) >= 14.30  found 14.38.33130  vcruntime140.dll, msvcp140.dll
//     MISSING  DirectX End-User Runtime (June 2010)                    d3dx9_43.dll, xinput1_3.dll
//              download: https://www.microsoft.com/download/details.aspx?id=8109
//     MISSING  bink2w32.dll                         not in ...         imported by Example.exe
//     host     node.exe                             provided by ...    imported by addon.node
//     WRONG    libvips-42.dll                       a 64-bit DLL ...   imported by Example.exe
#pragma once

#include <string>
#include <vector>

#include "needs/judge.h"

namespace runvane::needs {

// "(32-bit, Windows GUI, needs Windows XP or newer)", "(64-bit DLL, needs Windows 8 or newer)"
std::string ProgramSummary(const ProgramVerdict& program);

// "Visual C++ 2015-2022 (x86) >= 14.30"; ".NET Runtime >= 8.0.0, < 9"; a DLL's name.
std::string NeedTitle(const NeedVerdict& need);

// One program: its line, then a line per need in the given order, "\n" after
// each; a missing runtime's line is followed by the download page of its
// family where one is known.
std::string VerdictText(const ProgramVerdict& program, const std::vector<const NeedVerdict*>& order);

// Every program, its needs in check order, an empty line between two.
std::string VerdictsText(const std::vector<ProgramVerdict>& programs);

// The check as the window shows it: first the paths that could not be read
// ("Tool.exe: not a Windows program (no MZ header)"), then every program
// with what is missing first:
//     MISSING  Visual C++ 2015-2022 (x86) >= 14.40  found 14.38.33130.0     vcruntime140.dll
//              download: https://learn.microsoft.com/cpp/windows/latest-supported-vc-redist
//     ok       Universal C Runtime                  part of Windows 10      ucrtbase.dll
std::string CheckReportText(const std::vector<ProgramVerdict>& programs, const std::vector<std::string>& unreadable);

}  // namespace runvane::needs
