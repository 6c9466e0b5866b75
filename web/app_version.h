// The program's version, from the project version the build sets
// (project(Runvane VERSION 2.5.0) in CMakeLists.txt).
#pragma once

#include <string>

namespace runvane::web {

// Major, minor and revision in plain decimal: "2.5.0".
std::string GetAppVersion();

}  // namespace runvane::web
