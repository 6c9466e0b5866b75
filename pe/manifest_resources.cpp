/*
 * Collects the side-by-side assemblies named by RT_MANIFEST resources. ReadManifestAssemblies
 * walks the three-level resource tree, reading each level's entry list through ReadDirectory. It
 * converts each leaf's bytes with XmlAsUtf8 and hands them to DependentAssemblies, which scans the
 * tags with ForEachXmlTag. Every read goes through the bounded reader, so a table pointing outside
 * the file ends the whole read with a ReadFault, while damaged XML only yields fewer identities.
 */
#include "pe/manifest_resources.h"

#include "pe/xml_tags.h"

namespace runvane::pe {
namespace {

constexpr std::uint32_t kRtManifest = 24;
// A manifest is a few kilobytes; more than this is read no further.
constexpr std::uint32_t kMaxManifest = 256 * 1024;
// One directory can count up to 2 × 65535 entries; more than this is taken as damage and raises a
// ReadFault before any entry is read.
constexpr std::uint32_t kMaxEntries = 4096;

constexpr const char* kWhat = "resource directory";

struct Entry {
  std::uint32_t id = 0;
  bool named = false;
  bool isDirectory = false;
  std::uint32_t offset = 0;  // from the start of the resource section
};

// The named and id counts sit at bytes 12 and 14 of the directory, and the 8-byte entries start at
// byte 16. In each entry, the top bit of the first word marks a name rather than an id, and the
// top bit of the second marks a subdirectory; the low 31 bits are kept as the id and the offset.
std::vector<Entry> ReadDirectory(BoundedReader& r, std::uint64_t base, std::uint32_t offset) {
  const std::uint64_t at = base + offset;
  const std::uint32_t count =
      static_cast<std::uint32_t>(r.U16(at + 12, kWhat)) + static_cast<std::uint32_t>(r.U16(at + 14, kWhat));
  if (count > kMaxEntries) ThrowReadFault("damaged resource directory");
  std::vector<Entry> entries;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t name = r.U32(at + 16 + i * 8u, kWhat);
    const std::uint32_t data = r.U32(at + 20 + i * 8u, kWhat);
    entries.push_back({name & 0x7fffffffu, (name & 0x80000000u) != 0, (data & 0x80000000u) != 0, data & 0x7fffffffu});
  }
  return entries;
}

}  // namespace

std::vector<AssemblyIdentity> ReadManifestAssemblies(BoundedReader& r, const ImageLayout& layout) {
  std::vector<AssemblyIdentity> found;
  const DataDirectory dir = layout.Directory(kResourceDir);
  if (dir.rva == 0) return found;
  const std::uint64_t base = layout.Offset(dir.rva, kWhat);
  // Type, name and language levels; a subdirectory pointing back up is no
  // loop here, since each level is taken once.
  for (const Entry& type : ReadDirectory(r, base, 0)) {
    if (type.named || type.id != kRtManifest || !type.isDirectory) continue;
    for (const Entry& name : ReadDirectory(r, base, type.offset)) {
      if (!name.isDirectory) continue;
      for (const Entry& language : ReadDirectory(r, base, name.offset)) {
        if (language.isDirectory) continue;
        // A leaf points at a data entry whose first word is an image-relative address, not one
        // from the resource section, so it is mapped through layout.Offset; the second word is the
        // size.
        const std::uint32_t rva = r.U32(base + language.offset, kWhat);
        const std::uint32_t size = r.U32(base + language.offset + 4, kWhat);
        // A larger declared size is cut to kMaxManifest, so a 1 MiB resource has only its first
        // 256 KiB scanned.
        const auto bytes =
            r.Bytes(layout.Offset(rva, "manifest resource"), std::min(size, kMaxManifest), "manifest resource");
        auto assemblies =
            DependentAssemblies(XmlAsUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
        found.insert(found.end(), assemblies.begin(), assemblies.end());
      }
    }
  }
  return found;
}

std::vector<AssemblyIdentity> DependentAssemblies(std::string_view manifest) {
  std::vector<AssemblyIdentity> found;
  int depth = 0;  // inside how many dependentAssembly elements
  ForEachXmlTag(manifest, [&](const XmlTag& tag) {
    if (tag.name == "dependentAssembly") {
      if (tag.closing) {
        // A stray closing tag at depth 0 leaves the depth at 0 rather than going negative.
        depth = depth > 0 ? depth - 1 : 0;
      } else if (!tag.selfClosing) {
        ++depth;
      }
      return;
    }
    // A self-closing assemblyIdentity counts like an opening one, and nested dependentAssembly
    // elements collect at any depth.
    if (depth == 0 || tag.closing || tag.name != "assemblyIdentity") return;
    // A missing attribute gives an empty string, so an identity with only a name is kept with
    // three empty fields.
    const auto get = [&](const char* key) {
      const auto it = tag.attributes.find(key);
      return it == tag.attributes.end() ? std::string() : it->second;
    };
    found.push_back({get("name"), get("version"), get("processorArchitecture"), get("publicKeyToken")});
  });
  return found;
}

}  // namespace runvane::pe
