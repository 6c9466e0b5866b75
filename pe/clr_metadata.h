// The CLR header of a .NET assembly and the parts of its metadata the
// runtime check needs: the metadata version string, the AssemblyRef table
// and the assembly's TargetFrameworkAttribute. Internal to pe/.
#pragma once

#include <optional>

#include "pe/image_layout.h"
#include "pe/pe_image.h"

namespace runvane::pe {

// Empty when the image has no CLR header (a native program).
std::optional<ClrInfo> ReadClrInfo(BoundedReader& r, const ImageLayout& layout);

}  // namespace runvane::pe
