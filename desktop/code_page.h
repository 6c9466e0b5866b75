// ANSI code pages without Windows: what WideCharToMultiByte gives for the
// code pages a snapshot machine may name, so that runvane-scan on Linux
// writes a report in the bytes the described machine would write.
#pragma once

#include <string_view>

#include "desktop/desktop.h"

namespace runvane::desktop {

// True for the code pages EncodeForCodePage knows: 1252 (Western) and
// 65001 (UTF-8, the "Beta: Use Unicode UTF-8" setting of Windows 10).
bool IsKnownCodePage(unsigned codePage);

// UTF-8 text in that code page; "?" for a character it lacks, as the
// conversion's default character. An unknown code page gives the text as
// it is, marked lossy.
AnsiText EncodeForCodePage(std::string_view utf8, unsigned codePage);

}  // namespace runvane::desktop
