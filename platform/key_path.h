// Walking a registry key path part by part, as both machines that keep
// their own key trees (the snapshot store and the hive file) look keys up.
#pragma once

#include <algorithm>
#include <string_view>

namespace runvane::platform {

// Calls part(name) for each part of "SOFTWARE\\Microsoft\\"; empty parts
// vanish. Stops, answering false, at the first part(name) that is false.
template <class F>
bool ForEachPart(std::string_view path, F&& part) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto end = std::min(path.find('\\', start), path.size());
    if (end > start && !part(path.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace runvane::platform
