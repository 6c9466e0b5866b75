// OS version text and predicates. Each asks the machine afresh; a failed
// query reads as 0.0.0, so every predicate is then false.
#pragma once

#include <string>

#include "platform/machine.h"

namespace runvane::platform {

// "10.0.19045", or "Unknown" when the query fails.
std::string GetOsVersionString(const Machine& m);

bool IsWin2000(const Machine& m);
bool IsWinXp(const Machine& m);
bool IsVista(const Machine& m);
bool IsWin7(const Machine& m);
bool IsWin8(const Machine& m);
bool IsWin81(const Machine& m);
bool IsWin10(const Machine& m);
bool IsWin11(const Machine& m);
bool IsVistaOrLater(const Machine& m);
bool IsWin7OrLater(const Machine& m);
bool IsWin8OrLater(const Machine& m);
bool IsWin10OrLater(const Machine& m);
bool IsWin11OrLater(const Machine& m);

// The leading decimal number of a version text: "5.1.2600" -> 5.1,
// "10.0.19045" -> 10, "Unknown" -> 0.
double LeadingVersionNumber(const std::string& text);

}  // namespace runvane::platform
