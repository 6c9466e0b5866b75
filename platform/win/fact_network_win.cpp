// The network facts of the live machine: the DHCP adapters from WMI, the IP
// Helper adapter list and the shares. GetAdaptersInfo (iphlpapi) and
// NetShareEnum (netapi32) are there from Windows 2000 on, so they are
// imported; GetAdaptersAddresses, which Windows 2000 lacks, is not used.
#include <windows.h>
// After windows.h: these need its types.
#include <iphlpapi.h>
#include <lm.h>

#include <vector>

#include "platform/win/fact_readers_win.h"
#include "platform/win/unique_handle_win.h"
#include "platform/win/wide_text_win.h"
#include "platform/win/wmi_query_win.h"

namespace runvane::platform {
namespace {

// A buffer the network management functions allocated: NetApiBufferFree once.
struct NetBufferTraits {
  static LPBYTE Invalid() { return nullptr; }
  static void Close(LPBYTE buffer) { NetApiBufferFree(buffer); }
};
using UniqueNetBuffer = UniqueHandle<LPBYTE, NetBufferTraits>;

// A fixed ANSI field of IP_ADAPTER_INFO up to its NUL (or its end), in the
// system code page: "Intel(R) PRO/100 VE Network Connection".
template <std::size_t N>
std::string AnsiField(const char (&field)[N]) {
  std::size_t length = 0;
  while (length < N && field[length] != '\0') ++length;
  if (length == 0) return {};
  const int chars = MultiByteToWideChar(CP_ACP, 0, field, static_cast<int>(length), nullptr, 0);
  if (chars <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(chars), L'\0');
  MultiByteToWideChar(CP_ACP, 0, field, static_cast<int>(length), wide.data(), chars);
  return FromWide(wide);
}

std::string WideField(const wchar_t* text) { return text == nullptr ? std::string() : FromWide(text); }

}  // namespace

WmiRows<AdapterConfigRow> ReadNetworkAdapters(const WmiItemHook& afterEachItem) {
  std::vector<AdapterConfigRow> rows;
  const bool ok = WmiQuery(
      L"SELECT * FROM Win32_NetworkAdapterConfiguration WHERE IPEnabled = TRUE AND DHCPEnabled = TRUE",
      [&](IWbemClassObject& item) {
        AdapterConfigRow row;
        row.description = WmiText(item, L"Description");
        row.dhcpEnabled = WmiBool(item, L"DHCPEnabled");
        row.ipAddress = WmiTexts(item, L"IPAddress");
        row.macAddress = WmiText(item, L"MACAddress");
        row.ipSubnet = WmiTexts(item, L"IPSubnet");
        row.defaultIpGateway = WmiTexts(item, L"DefaultIPGateway");
        row.dnsServerSearchOrder = WmiTexts(item, L"DNSServerSearchOrder");
        rows.push_back(std::move(row));
      },
      afterEachItem);
  if (!ok) return std::nullopt;
  return rows;
}

IpHelperAdapters ReadIpHelperAdapters() {
  // First ask for the size; only an overflow answer is followed by the
  // real call (no adapter at all is ERROR_NO_DATA).
  ULONG size = 0;
  const DWORD sized = GetAdaptersInfo(nullptr, &size);
  if ((sized != ERROR_BUFFER_OVERFLOW && sized != ERROR_INSUFFICIENT_BUFFER) || size == 0) return std::nullopt;
  // IP_ADAPTER_INFO holds pointers: a buffer aligned for them.
  std::vector<std::uint64_t> buffer((size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
  auto* first = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data());
  if (GetAdaptersInfo(first, &size) != ERROR_SUCCESS) return std::nullopt;
  std::vector<IpHelperAdapter> adapters;
  for (const IP_ADAPTER_INFO* a = first; a != nullptr; a = a->Next) {
    IpHelperAdapter record;
    record.description = AnsiField(a->Description);
    const UINT length = a->AddressLength < MAX_ADAPTER_ADDRESS_LENGTH ? a->AddressLength : MAX_ADAPTER_ADDRESS_LENGTH;
    record.address.assign(a->Address, a->Address + length);
    record.type = a->Type;
    record.dhcpEnabled = a->DhcpEnabled != 0;
    for (const IP_ADDR_STRING* ip = &a->IpAddressList; ip != nullptr; ip = ip->Next) {
      record.ipAddresses.push_back({AnsiField(ip->IpAddress.String), AnsiField(ip->IpMask.String)});
    }
    for (const IP_ADDR_STRING* gateway = &a->GatewayList; gateway != nullptr; gateway = gateway->Next) {
      record.gateways.push_back(AnsiField(gateway->IpAddress.String));
    }
    adapters.push_back(std::move(record));
  }
  return adapters;
}

ShareRecords ReadShares(const WmiItemHook& afterEachShare) {
  std::vector<ShareRecord> shares;
  DWORD resume = 0;
  for (bool first = true;; first = false) {
    UniqueNetBuffer buffer;
    DWORD read = 0;
    DWORD total = 0;
    // Level 2 carries the path; the system may hand the list over in parts
    // even with no length limit asked (ERROR_MORE_DATA and a resume handle).
    const NET_API_STATUS status = NetShareEnum(nullptr, 2, buffer.put(), MAX_PREFERRED_LENGTH, &read, &total, &resume);
    if (status != NERR_Success && status != ERROR_MORE_DATA) {
      // Refused (level 2 wants an administrator; Wine answers 50): nothing
      // when it is the first call, the shares so far after a later one.
      if (first) return std::nullopt;
      break;
    }
    const auto* records = reinterpret_cast<const SHARE_INFO_2*>(buffer.get());
    for (DWORD i = 0; records != nullptr && i < read; ++i) {
      shares.push_back({WideField(records[i].shi2_netname), records[i].shi2_type, WideField(records[i].shi2_path)});
      if (afterEachShare) afterEachShare();
    }
    if (status != ERROR_MORE_DATA || read == 0) break;
  }
  return shares;
}

}  // namespace runvane::platform
