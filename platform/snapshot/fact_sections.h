// The fact sections of machine.ini: one reader per fact family, each
// turning its section into the family's record on the snapshot machine.
//
//   [session]
//   admin = 1                    ; IsUserAnAdmin: 1, 0, or absent (call failed)
//   computer_name = DESKTOP-4F2K9QP  ; %COMPUTERNAME%; absent or empty: unset
//   user_name = Dana
//   [processor]
//   count = 12                   ; GetSystemInfo: logical processors
//   hypervisor = 0               ; CPUID leaf 1, ECX bit 31
//   [memory]
//   total_physical = 17115688960 ; GlobalMemoryStatusEx, bytes
//   [performance]                ; GetPerformanceInfo; all three or no section
//   commit_limit = 5882571       ; pages
//   physical_total = 4178635     ; pages
//   page_size = 4096             ; bytes
//   [power_status]
//   ac_line_status = 1           ; 0 battery, 1 AC, 255 unknown
//   [display_device]
//   device_string = NVIDIA GeForce GTX 1660 SUPER   ; EnumDisplayDevices, adapter 0
//   [baseboard]                  ; a Win32_BaseBoard row; one section per row
//   manufacturer = ASUSTeK COMPUTER INC.            ; absent: null
//   product = PRIME B450M-A
//   [enclosure]                  ; a Win32_SystemEnclosure row; one per row
//   chassis_types = 3            ; "10, 9"; Wine's "0x010E0002"; absent: null
//   [page_file]                  ; one section per file that can be measured
//   path = C:\pagefile.sys
//   size = 2684354560            ; GetCompressedFileSize, bytes
//   [version_ex]                 ; GetVersionExA
//   major = 5
//   minor = 1
//   build = 2600
//   suite_mask = 0x0100
//   product_type = 1
//   [time_zone]                  ; GetTimeZoneInformation, minutes
//   bias = 300
//   standard_bias = 0
//   daylight_bias = -60
//   standard_date = 11/1/0 02:00 ; month/week (5: last)/weekday (0: Sunday) time
//   daylight_date = 3/2/0 02:00  ; or a fixed 2026-03-08 02:00; absent or none: no DST
//   [locale]                     ; GetLocaleInfo of the user's locale
//   decimal_separator = .
//   date_separator = /
//   time_separator = :
//   [clock]
//   utc_now = 2026-12-13 09:30:15.250   ; GetSystemTime
//   tick_count_64 = 5196307500   ; GetTickCount64; absent before Vista
//   tick_count = 901340204       ; GetTickCount
//   performance_frequency = 10000000
//   performance_counter = 51963075000000
//   [network_adapter]            ; a Win32_NetworkAdapterConfiguration row; one per row
//   description = Realtek PCIe GbE Family Controller   ; "{U+0009}": that character
//   ip_enabled = 1               ; absent: 1; the DHCP query returns only rows
//   dhcp_enabled = 1             ;   with both set
//   ip_address = 192.168.1.20, fe80::1   ; arrays as comma lists; absent: null
//   mac_address = 00:1A:2B:3C:4D:5E
//   ip_subnet = 255.255.255.0, 64
//   default_ip_gateway = 192.168.1.1
//   dns_server_search_order = 192.168.1.1, 8.8.8.8
//   [ip_adapter]                 ; a GetAdaptersInfo record; one per record, in order
//   description = Intel(R) PRO/100 VE Network Connection
//   address = 00-1A-2B-3C-4D-5E  ; up to 8 bytes
//   type = 6                     ; 6 Ethernet, 71 802.11, 23 PPP
//   dhcp_enabled = 0
//   ip_address = 192.168.0.12/255.255.255.0, 10.0.0.2/255.0.0.0   ; absent: 0.0.0.0
//   gateway = 192.168.0.1        ; absent: 0.0.0.0
//   [share]                      ; a NetShareEnum record; one per share, in order
//   name = Public                ; "{U+000A}": that character
//   type = 0x80000000            ; 0 disk, 1 printer, 2 device, 3 IPC; bit 31 special
//   path = C:\Users\Public
//
// Keys a reader does not know are ignored, so a newer description still
// loads; a known key with a malformed value is an error. A fact left out
// answers as the failed call does; without any [baseboard], [enclosure] or
// [network_adapter] section that WMI query fails, without any [ip_adapter]
// GetAdaptersInfo fails and without any [share] the enumeration is refused.
#pragma once

#include <string>

#include "platform/snapshot/machine_ini.h"

namespace runvane::platform {

class SnapshotMachine;

struct FactSectionResult {
  bool known = false;  // a fact section of this name exists
  int line = 0;        // where a malformed value stands; 0 when read
  std::string error;   // "admin must be 0 or 1"
};

FactSectionResult ReadFactSection(const IniSection& section, SnapshotMachine& machine);

}  // namespace runvane::platform
