// A whole file written at once, for the Linux programs (runvane-fleet's
// page, runvane-scan --output on the host): the bytes go to a new file in
// the same folder, made exclusively under a name no one can have planted a
// link at, then moved over the target. A reader sees the old file or the
// new one, never half of one; on failure the new file is deleted and the
// old one stays. (Windows: desktop::Desktop::WriteFileAtomically.)
#pragma once

#include <string>
#include <string_view>

namespace runvane {

struct AtomicWriteResult {
  bool ok = false;
  std::string error;  // "No space left on device"
};

AtomicWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace runvane
