/*
 * Turns the machine's OS version query into dotted text and into predicates on the major, minor
 * and build numbers. Each predicate makes one query through Version, which turns a failure into
 * 0.0.0; only GetOsVersionString keeps failure apart, as "Unknown". Windows 10 and 11 both report
 * 10.0 and are told apart by the build alone.
 */
#include "platform/os_version.h"

#include <cctype>

namespace runvane::platform {
namespace {

// A failed query reads as major 0, so every exact predicate and every OrLater predicate is then
// false.
OsVersionInfo Version(const Machine& m) { return m.QueryOsVersion().value_or(OsVersionInfo{}); }

}  // namespace

std::string GetOsVersionString(const Machine& m) {
  const auto v = m.QueryOsVersion();
  if (!v) return "Unknown";
  return std::to_string(v->major) + "." + std::to_string(v->minor) + "." + std::to_string(v->build);
}

// Windows 11 keeps 10.0 and is told apart by its build: 22000 and later.
constexpr std::uint32_t kFirstWin11Build = 22000;

bool IsWin2000(const Machine& m) {
  const auto v = Version(m);
  return v.major == 5 && v.minor == 0;
}
bool IsWinXp(const Machine& m) {
  const auto v = Version(m);
  return v.major == 5 && v.minor == 1;
}
bool IsVista(const Machine& m) {
  const auto v = Version(m);
  return v.major == 6 && v.minor == 0;
}
bool IsWin7(const Machine& m) {
  const auto v = Version(m);
  return v.major == 6 && v.minor == 1;
}
bool IsWin8(const Machine& m) {
  const auto v = Version(m);
  return v.major == 6 && v.minor == 2;
}
bool IsWin81(const Machine& m) {
  const auto v = Version(m);
  return v.major == 6 && v.minor == 3;
}
bool IsWin10(const Machine& m) {
  const auto v = Version(m);
  return v.major == 10 && v.minor == 0 && v.build < kFirstWin11Build;
}
bool IsWin11(const Machine& m) {
  const auto v = Version(m);
  return v.major == 10 && v.minor == 0 && v.build >= kFirstWin11Build;
}
// Any major above 5 counts: 6.0 passes, while XP's 5.1 fails.
bool IsVistaOrLater(const Machine& m) { return Version(m).major > 5; }
bool IsWin7OrLater(const Machine& m) {
  const auto v = Version(m);
  return v.major > 6 || (v.major == 6 && v.minor > 0);
}
bool IsWin8OrLater(const Machine& m) {
  const auto v = Version(m);
  return v.major > 6 || (v.major == 6 && v.minor > 1);
}
bool IsWin10OrLater(const Machine& m) { return Version(m).major > 9; }
bool IsWin11OrLater(const Machine& m) {
  const auto v = Version(m);
  // The minor number is not checked: 10.0.19045 is false and 10.0.22621 is true.
  return v.major >= 10 && v.build >= kFirstWin11Build;
}

double LeadingVersionNumber(const std::string& text) {
  std::string number;
  bool point = false;
  // Digits and the first point are copied until any other character: "5.1.2600" stops at the
  // second point, leaving "5.1".
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      number += c;
    } else if (c == '.' && !point) {
      point = true;
      number += c;
    } else {
      break;
    }
  }
  // Text that starts with a letter leaves nothing to parse and gives 0; ".5" is still parsed and
  // gives 0.5.
  if (number.empty() || number == ".") return 0;
  return std::stod(number);
}

}  // namespace runvane::platform
