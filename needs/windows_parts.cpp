#include "needs/windows_parts.h"

#include "common/text.h"

namespace runvane::needs {
namespace {

constexpr WindowsVersion k2000{5, 0};
constexpr WindowsVersion kXp{5, 1};
constexpr WindowsVersion kVista{6, 0};
constexpr WindowsVersion k7{6, 1};
constexpr WindowsVersion k8{6, 2};
constexpr WindowsVersion k81{6, 3};
constexpr WindowsVersion k10{10, 0};

// DLLs of the system folder, grouped by the first Windows that carries them,
// in name order within a group. The version is the "Minimum supported
// client" of the functions' reference pages (learn.microsoft.com) where
// Windows brought the DLL itself, not a redistributable for older ones.
const WindowsPartRow kDlls[] = {
    // Windows 2000: the Win32 core, COM, the shell, networking, Internet
    // Explorer 5's libraries and DirectX 7.
    {"activeds.dll", k2000},
    {"advapi32.dll", k2000},
    {"atl.dll", k2000},
    {"avifil32.dll", k2000},
    {"cabinet.dll", k2000},
    {"cfgmgr32.dll", k2000},
    {"comctl32.dll", k2000},
    {"comdlg32.dll", k2000},
    {"crypt32.dll", k2000},
    {"cryptnet.dll", k2000},
    {"dbghelp.dll", k2000},
    {"ddraw.dll", k2000},
    {"dhcpcsvc.dll", k2000},
    {"dinput.dll", k2000},
    {"dnsapi.dll", k2000},
    {"dsound.dll", k2000},
    {"gdi32.dll", k2000},
    {"glu32.dll", k2000},
    {"hid.dll", k2000},
    {"imagehlp.dll", k2000},
    {"imm32.dll", k2000},
    {"iphlpapi.dll", k2000},
    {"kernel32.dll", k2000},
    {"ksuser.dll", k2000},
    {"lz32.dll", k2000},
    {"mapi32.dll", k2000},
    {"mfc42.dll", k2000},
    {"mfc42u.dll", k2000},
    {"mpr.dll", k2000},
    {"msacm32.dll", k2000},
    {"mscms.dll", k2000},
    {"msi.dll", k2000},
    {"msimg32.dll", k2000},
    {"msvcp60.dll", k2000},
    {"msvcrt.dll", k2000},
    {"msvfw32.dll", k2000},
    {"mswsock.dll", k2000},
    {"netapi32.dll", k2000},
    {"newdev.dll", k2000},
    {"ntdll.dll", k2000},
    {"ntdsapi.dll", k2000},
    {"odbc32.dll", k2000},
    {"odbccp32.dll", k2000},
    {"ole32.dll", k2000},
    {"oleacc.dll", k2000},
    {"oleaut32.dll", k2000},
    {"oledlg.dll", k2000},
    {"olepro32.dll", k2000},
    {"opengl32.dll", k2000},
    {"pdh.dll", k2000},
    {"powrprof.dll", k2000},
    {"psapi.dll", k2000},
    {"rasapi32.dll", k2000},
    {"riched20.dll", k2000},
    {"riched32.dll", k2000},
    {"rpcrt4.dll", k2000},
    {"secur32.dll", k2000},
    {"setupapi.dll", k2000},
    {"sfc.dll", k2000},
    {"shell32.dll", k2000},
    {"shfolder.dll", k2000},
    {"shlwapi.dll", k2000},
    {"snmpapi.dll", k2000},
    {"tapi32.dll", k2000},
    {"urlmon.dll", k2000},
    {"user32.dll", k2000},
    {"userenv.dll", k2000},
    {"usp10.dll", k2000},
    {"version.dll", k2000},
    {"wininet.dll", k2000},
    {"winmm.dll", k2000},
    {"winscard.dll", k2000},
    {"winspool.drv", k2000},
    {"wintrust.dll", k2000},
    {"wldap32.dll", k2000},
    {"ws2_32.dll", k2000},
    {"wsock32.dll", k2000},
    // Windows XP: visual styles, GDI+, WinHTTP, Terminal Services for all,
    // DirectX 8 and (with SP2) 9.0c.
    {"authz.dll", kXp},
    {"credui.dll", kXp},
    {"cryptui.dll", kXp},
    {"d3d8.dll", kXp},
    {"d3d9.dll", kXp},
    {"dinput8.dll", kXp},
    {"fltlib.dll", kXp},
    {"gdiplus.dll", kXp},
    {"msctf.dll", kXp},
    {"msftedit.dll", kXp},
    {"uxtheme.dll", kXp},
    {"vssapi.dll", kXp},
    {"winhttp.dll", kXp},
    {"wtsapi32.dll", kXp},
    // Windows Vista: CNG, the desktop window manager, DXGI and Direct3D 10,
    // Media Foundation, the new event log and restart manager.
    {"avrt.dll", kVista},
    {"bcrypt.dll", kVista},
    {"d3d10.dll", kVista},
    {"d3d10_1.dll", kVista},
    {"dwmapi.dll", kVista},
    {"dxgi.dll", kVista},
    {"dxva2.dll", kVista},
    {"evr.dll", kVista},
    {"fwpuclnt.dll", kVista},
    {"ktmw32.dll", kVista},
    {"mf.dll", kVista},
    {"mfplat.dll", kVista},
    {"ncrypt.dll", kVista},
    {"ndfapi.dll", kVista},
    {"normaliz.dll", kVista},
    {"propsys.dll", kVista},
    {"rstrtmgr.dll", kVista},
    {"slc.dll", kVista},
    {"tdh.dll", kVista},
    {"wer.dll", kVista},
    {"wevtapi.dll", kVista},
    {"windowscodecs.dll", kVista},
    {"winusb.dll", kVista},
    {"wlanapi.dll", kVista},
    {"wsdapi.dll", kVista},
    {"xinput9_1_0.dll", kVista},
    {"xmllite.dll", kVista},
    // Windows 7: KernelBase, Direct2D, DirectWrite and Direct3D 11.
    {"bcryptprimitives.dll", k7},
    {"cryptbase.dll", k7},
    {"d2d1.dll", k7},
    {"d3d11.dll", k7},
    {"dwrite.dll", k7},
    {"kernelbase.dll", k7},
    {"mfplay.dll", k7},
    {"mfreadwrite.dll", k7},
    {"sspicli.dll", k7},
    {"uiautomationcore.dll", k7},
    {"virtdisk.dll", k7},
    // Windows 8: the Windows Runtime's COM base, DirectComposition, XInput 1.4
    // and XAudio 2.8.
    {"combase.dll", k8},
    {"dcomp.dll", k8},
    {"ninput.dll", k8},
    {"xaudio2_8.dll", k8},
    {"xinput1_4.dll", k8},
    // Windows 8.1: per-monitor DPI and the last HLSL compiler.
    {"d3dcompiler_47.dll", k81},
    {"shcore.dll", k81},
    // Windows 10: the Universal C runtime, Direct3D 12, the split of user32
    // and gdi32 and the C++ library Windows uses itself.
    {"d3d12.dll", k10},
    {"dxcore.dll", k10},
    {"gdi32full.dll", k10},
    {"msvcp_win.dll", k10},
    {"ucrtbase.dll", k10},
    {"win32u.dll", k10},
    {"xaudio2_9.dll", k10},
};

// API set contracts, grouped by the first Windows whose schema resolves
// them, in name order within a group: Windows 7 brought the first sets
// (the l1-1-0 contracts of kernel32, advapi32 and the service manager),
// Windows 8 their next revisions and the Windows Runtime's. The version is
// the "Minimum supported client" of the functions each set names as their
// DLL (WaitOnAddress: api-ms-win-core-synch-l1-2-0.dll, Windows 8).
const WindowsPartRow kApiSets[] = {
    // Windows 7
    {"api-ms-win-core-console-l1-1-0.dll", k7},
    {"api-ms-win-core-datetime-l1-1-0.dll", k7},
    {"api-ms-win-core-debug-l1-1-0.dll", k7},
    {"api-ms-win-core-delayload-l1-1-0.dll", k7},
    {"api-ms-win-core-errorhandling-l1-1-0.dll", k7},
    {"api-ms-win-core-fibers-l1-1-0.dll", k7},
    {"api-ms-win-core-file-l1-1-0.dll", k7},
    {"api-ms-win-core-handle-l1-1-0.dll", k7},
    {"api-ms-win-core-heap-l1-1-0.dll", k7},
    {"api-ms-win-core-interlocked-l1-1-0.dll", k7},
    {"api-ms-win-core-io-l1-1-0.dll", k7},
    {"api-ms-win-core-libraryloader-l1-1-0.dll", k7},
    {"api-ms-win-core-localization-l1-1-0.dll", k7},
    {"api-ms-win-core-localregistry-l1-1-0.dll", k7},
    {"api-ms-win-core-memory-l1-1-0.dll", k7},
    {"api-ms-win-core-misc-l1-1-0.dll", k7},
    {"api-ms-win-core-namedpipe-l1-1-0.dll", k7},
    {"api-ms-win-core-processenvironment-l1-1-0.dll", k7},
    {"api-ms-win-core-processthreads-l1-1-0.dll", k7},
    {"api-ms-win-core-profile-l1-1-0.dll", k7},
    {"api-ms-win-core-rtlsupport-l1-1-0.dll", k7},
    {"api-ms-win-core-string-l1-1-0.dll", k7},
    {"api-ms-win-core-synch-l1-1-0.dll", k7},
    {"api-ms-win-core-sysinfo-l1-1-0.dll", k7},
    {"api-ms-win-core-threadpool-l1-1-0.dll", k7},
    {"api-ms-win-core-util-l1-1-0.dll", k7},
    {"api-ms-win-core-xstate-l1-1-0.dll", k7},
    {"api-ms-win-security-base-l1-1-0.dll", k7},
    {"api-ms-win-security-lsalookup-l1-1-0.dll", k7},
    {"api-ms-win-security-sddl-l1-1-0.dll", k7},
    {"api-ms-win-service-core-l1-1-0.dll", k7},
    {"api-ms-win-service-management-l1-1-0.dll", k7},
    {"api-ms-win-service-management-l2-1-0.dll", k7},
    {"api-ms-win-service-winsvc-l1-1-0.dll", k7},
    // Windows 8
    {"api-ms-win-core-com-l1-1-0.dll", k8},
    {"api-ms-win-core-console-l2-1-0.dll", k8},
    {"api-ms-win-core-datetime-l1-1-1.dll", k8},
    {"api-ms-win-core-debug-l1-1-1.dll", k8},
    {"api-ms-win-core-delayload-l1-1-1.dll", k8},
    {"api-ms-win-core-errorhandling-l1-1-1.dll", k8},
    {"api-ms-win-core-file-l1-2-0.dll", k8},
    {"api-ms-win-core-file-l2-1-0.dll", k8},
    {"api-ms-win-core-heap-l1-2-0.dll", k8},
    {"api-ms-win-core-interlocked-l1-2-0.dll", k8},
    {"api-ms-win-core-io-l1-1-1.dll", k8},
    {"api-ms-win-core-kernel32-legacy-l1-1-0.dll", k8},
    {"api-ms-win-core-libraryloader-l1-1-1.dll", k8},
    {"api-ms-win-core-localization-l1-2-0.dll", k8},
    {"api-ms-win-core-memory-l1-1-1.dll", k8},
    {"api-ms-win-core-normalization-l1-1-0.dll", k8},
    {"api-ms-win-core-path-l1-1-0.dll", k8},
    {"api-ms-win-core-processenvironment-l1-2-0.dll", k8},
    {"api-ms-win-core-processthreads-l1-1-1.dll", k8},
    {"api-ms-win-core-psapi-l1-1-0.dll", k8},
    {"api-ms-win-core-realtime-l1-1-0.dll", k8},
    {"api-ms-win-core-registry-l1-1-0.dll", k8},
    {"api-ms-win-core-rtlsupport-l1-2-0.dll", k8},
    {"api-ms-win-core-string-l2-1-0.dll", k8},
    {"api-ms-win-core-synch-l1-2-0.dll", k8},
    {"api-ms-win-core-sysinfo-l1-2-0.dll", k8},
    {"api-ms-win-core-threadpool-l1-2-0.dll", k8},
    {"api-ms-win-core-threadpool-legacy-l1-1-0.dll", k8},
    {"api-ms-win-core-timezone-l1-1-0.dll", k8},
    {"api-ms-win-core-url-l1-1-0.dll", k8},
    {"api-ms-win-core-version-l1-1-0.dll", k8},
    {"api-ms-win-core-winrt-error-l1-1-0.dll", k8},
    {"api-ms-win-core-winrt-l1-1-0.dll", k8},
    {"api-ms-win-core-winrt-registration-l1-1-0.dll", k8},
    {"api-ms-win-core-winrt-robuffer-l1-1-0.dll", k8},
    {"api-ms-win-core-winrt-string-l1-1-0.dll", k8},
    {"api-ms-win-core-wow64-l1-1-0.dll", k8},
    {"api-ms-win-eventing-classicprovider-l1-1-0.dll", k8},
    {"api-ms-win-eventing-consumer-l1-1-0.dll", k8},
    {"api-ms-win-eventing-controller-l1-1-0.dll", k8},
    {"api-ms-win-eventing-provider-l1-1-0.dll", k8},
    {"api-ms-win-security-base-l1-2-0.dll", k8},
    {"api-ms-win-security-cryptoapi-l1-1-0.dll", k8},
    {"api-ms-win-security-lsalookup-l2-1-0.dll", k8},
    {"api-ms-win-shcore-scaling-l1-1-0.dll", k8},
    // Windows 8.1
    {"api-ms-win-core-file-l1-2-1.dll", k81},
    {"api-ms-win-core-file-l2-1-1.dll", k81},
    {"api-ms-win-core-heap-l2-1-0.dll", k81},
    {"api-ms-win-core-libraryloader-l1-2-0.dll", k81},
    {"api-ms-win-core-memory-l1-1-2.dll", k81},
    {"api-ms-win-core-processthreads-l1-1-2.dll", k81},
    {"api-ms-win-core-sysinfo-l1-2-1.dll", k81},
    {"api-ms-win-core-winrt-error-l1-1-1.dll", k81},
    {"api-ms-win-shcore-scaling-l1-1-1.dll", k81},
    // Windows 10: the later revisions programs built for it import.
    {"api-ms-win-core-file-l1-2-2.dll", k10},
    {"api-ms-win-core-libraryloader-l1-2-1.dll", k10},
    {"api-ms-win-core-memory-l1-1-3.dll", k10},
    {"api-ms-win-core-processthreads-l1-1-3.dll", k10},
    {"api-ms-win-core-synch-l1-2-1.dll", k10},
    {"api-ms-win-core-sysinfo-l1-2-3.dll", k10},
    {"api-ms-win-shcore-scaling-l1-1-2.dll", k10},
};

std::optional<WindowsVersion> Find(std::span<const WindowsPartRow> rows, std::string_view dll) {
  const std::string lower = ToLower(dll);
  for (const WindowsPartRow& row : rows) {
    if (lower == row.name) return row.since;
  }
  return std::nullopt;
}

}  // namespace

bool IsApiSetName(std::string_view dll) {
  const std::string lower = ToLower(dll);
  return (lower.starts_with("api-ms-win-") || lower.starts_with("ext-ms-")) && !lower.starts_with("api-ms-win-crt-");
}

std::optional<WindowsVersion> WindowsDllSince(std::string_view dll) { return Find(kDlls, dll); }

std::optional<WindowsVersion> ApiSetSince(std::string_view dll) { return Find(kApiSets, dll); }

std::span<const WindowsPartRow> WindowsDllRows() { return kDlls; }

std::span<const WindowsPartRow> ApiSetRows() { return kApiSets; }

}  // namespace runvane::needs
