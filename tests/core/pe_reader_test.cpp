// The PE reader on images made in memory: each field it reads, and every
// way a damaged or foreign file ends (one line, no crash).
#include "pe/pe_reader.h"

#include <gtest/gtest.h>

#include "pe/app_config.h"
#include "pe_image_builder.h"

namespace runvane {
namespace {

using testing::BuildPeImage;
using testing::PeImageSpec;

// Wraps the bytes in a MemorySource and reads them; the result holds either an image or an error
// line.
pe::PeReadResult Read(const std::string& bytes) {
  pe::MemorySource source(bytes);
  return pe::ReadPeImage(source);
}

// The manifest holds one dependentAssembly inside an XML comment, an asmv1-prefixed identity with
// single quotes, and the program's own top-level identity. The test expects exactly one
// dependency, so the reader must skip the comment, accept the prefix and quoting, and not count
// the top-level identity.
const char* const kVc90Manifest = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <!-- <dependentAssembly><assemblyIdentity name="Commented.Out"/></dependentAssembly> -->
  <trustInfo><security><requestedPrivileges><requestedExecutionLevel level="asInvoker"/></requestedPrivileges></security></trustInfo>
  <dependency><dependentAssembly>
    <asmv1:assemblyIdentity type='win32' name='Microsoft.VC90.CRT' version='9.0.21022.8'
      processorArchitecture='x86' publicKeyToken='1fc8b3b9a1e18e3b'/>
  </dependentAssembly></dependency>
  <assemblyIdentity name="Example" version="1.0.0.0"/>
</assembly>)";

// The spec defaults give an x86 PE32 GUI executable with subsystem 5.1 and linker 14.38.
TEST(PeReader, ReadsHeadersImportsDelayImportsAndManifest) {
  PeImageSpec shape;
  shape.imports = {"KERNEL32.dll", "MSVCR90.dll", "d3dx9_43.dll"};
  shape.delayImports = {"xinput1_3.dll"};
  shape.manifest = kVc90Manifest;
  const auto read = Read(BuildPeImage(shape).bytes);
  ASSERT_TRUE(read.image) << read.error;
  const pe::PeImage& image = *read.image;
  EXPECT_EQ(pe::MachineName(image.machine), "x86");
  EXPECT_FALSE(image.is64);
  EXPECT_FALSE(image.isDll);
  EXPECT_EQ(image.subsystem, pe::kSubsystemGui);
  EXPECT_EQ(image.subsystemMajor, 5);
  EXPECT_EQ(image.subsystemMinor, 1);
  EXPECT_EQ(image.linkerMajor, 14);
  EXPECT_EQ(image.linkerMinor, 38);
  // Imports come back in descriptor order, spelled as written.
  EXPECT_EQ(image.imports, shape.imports);
  EXPECT_EQ(image.delayImports, shape.delayImports);
  ASSERT_EQ(image.dependentAssemblies.size(), 1u);
  EXPECT_EQ(image.dependentAssemblies[0],
            (pe::AssemblyIdentity{"Microsoft.VC90.CRT", "9.0.21022.8", "x86", "1fc8b3b9a1e18e3b"}));
  EXPECT_FALSE(image.clr);
}

// 0x01c4 has no name, so MachineName falls back to lowercase hex without leading zeros.
TEST(PeReader, NamesEachMachineAndReadsPe32Plus) {
  struct Case {
    std::uint16_t machine;
    bool pe32Plus;
    const char* name;
  };
  const Case cases[] = {
      {0x014c, false, "x86"}, {0x8664, true, "x64"}, {0xaa64, true, "arm64"}, {0x01c4, false, "0x1c4"}};
  for (const auto& c : cases) {
    PeImageSpec shape;
    shape.machine = c.machine;
    shape.pe32Plus = c.pe32Plus;
    shape.dll = true;
    shape.imports = {"kernel32.dll"};
    const auto read = Read(BuildPeImage(shape).bytes);
    ASSERT_TRUE(read.image) << c.name << ": " << read.error;
    EXPECT_EQ(pe::MachineName(read.image->machine), c.name);
    EXPECT_EQ(read.image->is64, c.pe32Plus) << c.name;
    EXPECT_TRUE(read.image->isDll) << c.name;
    EXPECT_EQ(read.image->imports, shape.imports) << c.name;
  }
}

TEST(PeReader, ReadsClrMetadataVersionReferencesAndTargetFramework) {
  PeImageSpec shape;
  shape.clr = true;
  shape.imports = {"mscoree.dll"};
  shape.assemblyRefs = {{"mscorlib", 4, 0}, {"Microsoft.Xna.Framework", 4, 0}};
  shape.targetFramework = ".NETFramework,Version=v4.7.2";
  const auto read = Read(BuildPeImage(shape).bytes);
  ASSERT_TRUE(read.image) << read.error;
  ASSERT_TRUE(read.image->clr);
  EXPECT_EQ(read.image->clr->metadataVersion, "v4.0.30319");
  EXPECT_EQ(read.image->clr->targetFramework, ".NETFramework,Version=v4.7.2");
  const std::vector<pe::AssemblyRef> refs = {{"mscorlib", "4.0.0.0"}, {"Microsoft.Xna.Framework", "4.0.0.0"}};
  EXPECT_EQ(read.image->clr->assemblyRefs, refs);

  shape.metadataVersion = "v2.0.50727";
  shape.targetFramework.clear();
  const auto old = Read(BuildPeImage(shape).bytes);
  ASSERT_TRUE(old.image && old.image->clr) << old.error;
  EXPECT_EQ(old.image->clr->metadataVersion, "v2.0.50727");
  EXPECT_EQ(old.image->clr->targetFramework, "");
}

// Empty text, plain text and ELF all lack 'MZ'. A lone "MZ" is too short for a DOS header. In the
// DOS case e_lfanew at 0x3c is zero, so no PE signature is found where it points.
TEST(PeReader, ForeignFilesGiveOneLine) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  const Case cases[] = {
      {"empty", "", "not a Windows program (no MZ header)"},
      {"text", "hello, world\n", "not a Windows program (no MZ header)"},
      {"ELF",
       std::string("\x7f"
                   "ELF\x02\x01\x01",
                   7) +
           std::string(64, '\0'),
       "not a Windows program (no MZ header)"},
      {"MZ only", "MZ", "truncated DOS header"},
      {"DOS program", "MZ" + std::string(0x3e, '\0') + std::string(64, 'x'),
       "not a Windows program (an MS-DOS or 16-bit program)"},
  };
  for (const auto& c : cases) {
    const auto read = Read(c.bytes);
    EXPECT_FALSE(read.image) << c.name;
    EXPECT_EQ(read.error, c.error) << c.name;
  }
}

// Every cut of a full image either still reads (the cut lies past every
// table) or says in one line which part it ends in.
TEST(PeReader, EveryTruncationEndsInOneLine) {
  PeImageSpec shape;
  shape.imports = {"KERNEL32.dll", "MSVCR90.dll"};
  shape.delayImports = {"xinput1_3.dll"};
  shape.manifest = kVc90Manifest;
  shape.clr = true;
  shape.assemblyRefs = {{"mscorlib", 4, 0}};
  shape.targetFramework = ".NETFramework,Version=v4.8";
  const std::string full = BuildPeImage(shape).bytes;
  int failures = 0;
  // Tries every seventh length. A cut past the last table may still read, and then only failures
  // are checked.
  for (std::size_t size = 0; size < full.size(); size += 7) {
    const auto read = Read(full.substr(0, size));
    if (read.image) continue;
    ++failures;
    EXPECT_FALSE(read.error.empty()) << size;
    EXPECT_EQ(read.error.find('\n'), std::string::npos) << size;
  }
  // More than 50 failing cuts show that most lengths stop inside some part.
  EXPECT_GT(failures, 50);
  // A cut 10 bytes into the first 20-byte descriptor ends before its Name field at +12.
  EXPECT_EQ(Read(full.substr(0, BuildPeImage(shape).importTableOffset + 10)).error, "truncated import table");
}

// Bits flipped anywhere: a result or one line, never a crash (the fuzzer
// goes further: tests/fuzz/pe_reader_fuzz.cpp).
TEST(PeReader, FlippedBitsNeverCrash) {
  PeImageSpec shape;
  shape.imports = {"KERNEL32.dll", "MSVCR90.dll"};
  shape.delayImports = {"xinput1_3.dll"};
  shape.manifest = kVc90Manifest;
  shape.clr = true;
  shape.assemblyRefs = {{"mscorlib", 4, 0}};
  shape.targetFramework = ".NETFramework,Version=v4.8";
  const std::string full = BuildPeImage(shape).bytes;
  // Makes two damaged copies for each byte, one with the low bit flipped and one with the high bit
  // flipped.
  for (std::size_t i = 0; i < full.size(); ++i) {
    for (const int bit : {0, 7}) {
      std::string damaged = full;
      damaged[i] = static_cast<char>(damaged[i] ^ (1 << bit));
      const auto read = Read(damaged);
      if (!read.image) {
        EXPECT_FALSE(read.error.empty()) << i;
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << i;
      }
    }
  }
}

TEST(PeReader, DamagedTablesAreNamed) {
  PeImageSpec shape;
  shape.imports = {"KERNEL32.dll"};
  auto built = BuildPeImage(shape);
  // The DLL name's address points far outside every section.
  std::string bytes = built.bytes;
  // Byte +15 is the high byte of the first descriptor's little-endian Name RVA at +12. Setting it
  // to 0x7f makes the RVA at least 0x7f000000, far past the section at 0x1000.
  bytes[built.importTableOffset + 15] = '\x7f';
  EXPECT_EQ(Read(bytes).error, "damaged import table (an address outside every section)");
}

// The v9.9 entry outside <startup> is not returned. Single and double quotes both work, and a
// missing sku gives empty text.
TEST(AppConfig, SupportedRuntimesInFileOrder) {
  const auto runtimes = pe::SupportedRuntimes(R"(<?xml version="1.0"?>
<configuration>
  <supportedRuntime version="v9.9"/>
  <startup useLegacyV2RuntimeActivationPolicy="true">
    <supportedRuntime version="v4.0" sku=".NETFramework,Version=v4.7.2" />
    <supportedRuntime version='v2.0.50727'/>
  </startup>
</configuration>)");
  const std::vector<pe::SupportedRuntime> want = {{"v4.0", ".NETFramework,Version=v4.7.2"}, {"v2.0.50727", ""}};
  EXPECT_EQ(runtimes, want);
}

// With no rule the default is "Minor". A framework's own rollForward overrides the one in
// runtimeOptions. rollForwardOnNoCandidateFx 2 reads as "Major". Comments are accepted, and empty
// options give an empty list.
TEST(AppConfig, RuntimeConfigFrameworksWithRollForward) {
  struct Case {
    const char* name;
    const char* json;
    std::vector<pe::RuntimeFramework> frameworks;
    const char* error;
  };
  const Case cases[] = {
      {"one framework, default rule",
       R"({"runtimeOptions": {"tfm": "net8.0", "framework": {"name": "Microsoft.NETCore.App", "version": "8.0.0"}}})",
       {{"Microsoft.NETCore.App", "8.0.0", "Minor"}},
       ""},
      {"several, rule of the options and of one",
       R"({"runtimeOptions": {"rollForward": "LatestPatch", "frameworks": [
            {"name": "Microsoft.NETCore.App", "version": "6.0.0"},
            {"name": "Microsoft.WindowsDesktop.App", "version": "6.0.0", "rollForward": "Major"}]}})",
       {{"Microsoft.NETCore.App", "6.0.0", "LatestPatch"}, {"Microsoft.WindowsDesktop.App", "6.0.0", "Major"}},
       ""},
      {"the older spelling",
       R"({"runtimeOptions": {"rollForwardOnNoCandidateFx": 2, "framework": {"name": "Microsoft.NETCore.App", "version": "3.1.0"}}})",
       {{"Microsoft.NETCore.App", "3.1.0", "Major"}},
       ""},
      {"comments allowed", "// made by hand\n{\"runtimeOptions\": {}}", {}, ""},
      {"not JSON", "{\"runtimeOptions\": ", {}, "not valid JSON"},
      {"no options", "[1, 2]", {}, "no runtimeOptions"},
      {"no version",
       R"({"runtimeOptions": {"framework": {"name": "Microsoft.NETCore.App"}}})",
       {},
       "a framework without name or version"},
  };
  for (const auto& c : cases) {
    const auto parsed = pe::ParseRuntimeConfig(c.json);
    EXPECT_EQ(parsed.error, c.error) << c.name;
    // The frameworks list is compared only when no error is expected.
    if (std::string(c.error).empty()) {
      ASSERT_TRUE(parsed.frameworks) << c.name;
      EXPECT_EQ(*parsed.frameworks, c.frameworks) << c.name;
    }
  }
}

}  // namespace
}  // namespace runvane
