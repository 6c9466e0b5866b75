// --needs --format json: the verdicts as one object, UTF-8, LF line ends:
//   {"met": false,
//    "programs": [{"path": "C:\\Games\\Example\\Example.exe", "machine": "x86", "subsystem": "gui",
//                  "min_windows": "5.1", "runs_here": true,
//                  "needs": [{"runtime": "Visual C++ 2015-2022 (x86)", "min_version": "14.30", "met": true,
//                             "found": "14.38.33130", "because": ["vcruntime140.dll", "msvcp140.dll"]},
//                            {"dll": "bink2w32.dll", "met": false, "imported_by": ["Example.exe"]}]}]}
// A program that cannot run here adds "why_not"; a runtime with an upper
// bound "below" ("9"), an unmet one its "download" page where one is known;
// a DLL its "problem". A plug-in's host is {"host": "node.exe", "imported_by":
// [...]}; a DLL of the folder built for another processor {"dll": ..., "met":
// false, "wrong_machine": "x64", "imported_by": [...]}.
#pragma once

#include <string>
#include <vector>

#include "needs/judge.h"

namespace runvane::scan_cli {

std::string FormatNeedsJson(const std::vector<needs::ProgramVerdict>& programs);

}  // namespace runvane::scan_cli
