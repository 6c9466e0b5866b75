// What the reader takes from a Windows program or DLL: plain records, no
// judgement (needs/ decides what they mean for a machine).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/image_machine.h"

namespace runvane::pe {

// IMAGE_FILE_HEADER.Machine values the reader names.
using platform::kMachineArm64;
using platform::kMachineX64;
using platform::kMachineX86;

// Subsystems a person starts: 2 Windows GUI, 3 console.
inline constexpr std::uint16_t kSubsystemGui = 2;
inline constexpr std::uint16_t kSubsystemConsole = 3;

// A side-by-side assembly the embedded manifest depends on:
// {"Microsoft.VC90.CRT", "9.0.21022.8", "x86", "1fc8b3b9a1e18e3b"}.
struct AssemblyIdentity {
  std::string name;
  std::string version;
  std::string processorArchitecture;
  std::string publicKeyToken;
  bool operator==(const AssemblyIdentity&) const = default;
};

// An assembly reference of a .NET assembly: {"Microsoft.Xna.Framework", "4.0.0.0"}.
struct AssemblyRef {
  std::string name;
  std::string version;
  bool operator==(const AssemblyRef&) const = default;
};

struct ClrInfo {
  std::string metadataVersion;  // "v4.0.30319"
  std::vector<AssemblyRef> assemblyRefs;
  std::string targetFramework;  // ".NETFramework,Version=v4.7.2"; empty when the assembly names none
};

struct PeImage {
  std::uint16_t machine = 0;  // kMachine*, or another IMAGE_FILE_MACHINE value
  bool is64 = false;          // PE32+ optional header
  bool isDll = false;
  std::uint16_t subsystem = 0;
  std::uint16_t subsystemMajor = 0;  // the oldest Windows the loader accepts: 5.1 = XP
  std::uint16_t subsystemMinor = 0;
  std::uint8_t linkerMajor = 0;  // 14.38: Visual Studio 2022 17.8
  std::uint8_t linkerMinor = 0;
  std::vector<std::string> imports;                   // DLL names as written, in table order
  std::vector<std::string> delayImports;              // the same for the delay-load table
  std::vector<AssemblyIdentity> dependentAssemblies;  // from the RT_MANIFEST resources
  std::optional<ClrInfo> clr;                         // .NET assemblies only
};

// "x86", "x64", "arm64", or the number in hex ("0x1c4").
std::string MachineName(std::uint16_t machine);

}  // namespace runvane::pe
