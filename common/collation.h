// The order of the sorted result lists when no Windows is at hand: the
// user-locale, case-ignoring order that CompareStringW gives for the texts
// the detectors produce, so that a snapshot lists its lines in the same
// order as the live program does.
#pragma once

#include <string_view>

namespace runvane {

// <0, 0 or >0. Letters compare without case; "-" and "'" count only when
// the texts are otherwise equal ("co-op" sorts beside "coop"); punctuation
// sorts before digits, digits before letters.
int CompareLikeWindows(std::string_view a, std::string_view b);

}  // namespace runvane
