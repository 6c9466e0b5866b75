// Well-known folders, each ending with a backslash so that callers append a
// name directly, and the two file probes.
#pragma once

#include <string>
#include <string_view>

#include "platform/machine.h"

namespace runvane::platform {

// "C:\Windows" -> "C:\Windows\"; "" -> "\".
std::string AddBackslash(std::string_view text);

std::string GetWindowsDir(const Machine& m);       // "C:\Windows\"; "\" when the query fails
std::string GetNativeSystemDir(const Machine& m);  // "C:\Windows\SysNative\" under WOW64, else "...\System32\"
std::string GetSystemDir(const Machine& m);        // CSIDL_SYSTEM
std::string GetDesktopDir(const Machine& m);       // CSIDL_DESKTOP

bool FileExists(const Machine& m, std::string_view path);     // its length can be read
bool FsoFileExists(const Machine& m, std::string_view path);  // a file, never a folder

}  // namespace runvane::platform
