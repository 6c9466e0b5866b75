// Reads a Windows program or DLL (PE32 or PE32+) from a byte source: its
// headers, the import and delay-load import tables, the manifest resources
// and the CLR header. Reads only those parts, each through one bounds-checked
// reader; a damaged or foreign file gives one line saying what is wrong
// ("not a Windows program", "truncated import table").
#pragma once

#include <optional>
#include <string>

#include "pe/byte_source.h"
#include "pe/pe_image.h"

namespace runvane::pe {

struct PeReadResult {
  std::optional<PeImage> image;
  std::string error;  // when image is empty
};

PeReadResult ReadPeImage(ByteSource& source);

}  // namespace runvane::pe
