// The application manifests embedded as RT_MANIFEST resources, and the
// side-by-side assemblies they depend on. Internal to pe/.
#pragma once

#include <string_view>
#include <vector>

#include "pe/image_layout.h"
#include "pe/pe_image.h"

namespace runvane::pe {

std::vector<AssemblyIdentity> ReadManifestAssemblies(BoundedReader& r, const ImageLayout& layout);

// The assemblyIdentity of each dependentAssembly element of a manifest.
std::vector<AssemblyIdentity> DependentAssemblies(std::string_view manifest);

}  // namespace runvane::pe
