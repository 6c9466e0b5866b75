#include "platform/win/wmi_query_win.h"

#include <objbase.h>
#include <oleauto.h>

#include <utility>

#include "platform/win/unique_handle_win.h"
#include "platform/win/wide_text_win.h"

namespace runvane::platform {
namespace {

// COM on this thread for the length of one query. The window's thread may
// have COM on already (S_FALSE, still to be balanced) or in the other mode
// (RPC_E_CHANGED_MODE: usable as it is, and not ours to end).
class ComApartment {
 public:
  ComApartment() : status_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(status_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  bool Usable() const { return SUCCEEDED(status_) || status_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT status_;
};

class UniqueBstr {
 public:
  explicit UniqueBstr(const wchar_t* text) : text_(SysAllocString(text)) {}
  ~UniqueBstr() { SysFreeString(text_); }
  UniqueBstr(const UniqueBstr&) = delete;
  UniqueBstr& operator=(const UniqueBstr&) = delete;
  BSTR get() const { return text_; }

 private:
  BSTR text_;
};

class UniqueVariant {
 public:
  UniqueVariant() { VariantInit(&value_); }
  ~UniqueVariant() { VariantClear(&value_); }
  UniqueVariant(const UniqueVariant&) = delete;
  UniqueVariant& operator=(const UniqueVariant&) = delete;
  VARIANT* put() {
    VariantClear(&value_);
    return &value_;
  }
  const VARIANT& get() const { return value_; }

 private:
  VARIANT value_;
};

// impersonationLevel=impersonate: the providers act as the caller. A proxy
// that is in fact a local object (Wine's) has no blanket to set.
void Impersonate(IUnknown* proxy) {
  CoSetProxyBlanket(proxy, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                    RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
}

std::optional<std::uint32_t> Element(SAFEARRAY* array, VARTYPE type, LONG index) {
  switch (type) {
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT: {
      std::uint32_t value = 0;
      if (FAILED(SafeArrayGetElement(array, &index, &value))) return std::nullopt;
      return value;
    }
    case VT_I2:
    case VT_UI2: {
      std::uint16_t value = 0;
      if (FAILED(SafeArrayGetElement(array, &index, &value))) return std::nullopt;
      return value;
    }
    case VT_I1:
    case VT_UI1: {
      std::uint8_t value = 0;
      if (FAILED(SafeArrayGetElement(array, &index, &value))) return std::nullopt;
      return value;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

bool WmiQuery(const wchar_t* wql, const std::function<void(IWbemClassObject&)>& eachItem,
              const WmiItemHook& afterEachItem) {
  // Declared first: COM ends only after every pointer below is released.
  const ComApartment com;
  if (!com.Usable()) return false;
  UniqueCom<IWbemLocator> locator;
  if (FAILED(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                              reinterpret_cast<void**>(locator.put())))) {
    return false;
  }
  const UniqueBstr space(L"ROOT\\CIMV2");
  UniqueCom<IWbemServices> services;
  if (FAILED(
          locator.get()->ConnectServer(space.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, services.put()))) {
    return false;
  }
  Impersonate(services.get());
  const UniqueBstr language(L"WQL");
  const UniqueBstr query(wql);
  UniqueCom<IEnumWbemClassObject> items;
  // Return when the whole result is ready (WBEM_FLAG_RETURN_WHEN_COMPLETE,
  // 0: MinGW does not name it), and read it once, forwards.
  constexpr long kReturnWhenComplete = 0;
  if (FAILED(services.get()->ExecQuery(language.get(), query.get(), kReturnWhenComplete | WBEM_FLAG_FORWARD_ONLY,
                                       nullptr, items.put()))) {
    return false;
  }
  Impersonate(items.get());
  for (;;) {
    UniqueCom<IWbemClassObject> item;
    ULONG returned = 0;
    const HRESULT status = items.get()->Next(WBEM_INFINITE, 1, item.put(), &returned);
    // WBEM_S_FALSE: no more items. An error code: the query failed after all
    // (a service may refuse it only when asked for the first item).
    if (status != WBEM_S_NO_ERROR || returned != 1) return SUCCEEDED(status);
    if (eachItem) eachItem(*item.get());
    if (afterEachItem) afterEachItem();
  }
}

std::optional<std::string> WmiText(IWbemClassObject& item, const wchar_t* name) {
  UniqueVariant value;
  if (FAILED(item.Get(name, 0, value.put(), nullptr, nullptr))) return std::nullopt;
  if (value.get().vt != VT_BSTR || value.get().bstrVal == nullptr) return std::nullopt;
  return FromWide(std::wstring_view(value.get().bstrVal, SysStringLen(value.get().bstrVal)));
}

std::optional<bool> WmiBool(IWbemClassObject& item, const wchar_t* name) {
  UniqueVariant value;
  if (FAILED(item.Get(name, 0, value.put(), nullptr, nullptr))) return std::nullopt;
  if (value.get().vt != VT_BOOL) return std::nullopt;
  return value.get().boolVal != VARIANT_FALSE;
}

std::optional<std::vector<std::string>> WmiTexts(IWbemClassObject& item, const wchar_t* name) {
  UniqueVariant value;
  if (FAILED(item.Get(name, 0, value.put(), nullptr, nullptr))) return std::nullopt;
  SAFEARRAY* array = value.get().parray;
  if (value.get().vt != (VT_ARRAY | VT_BSTR) || array == nullptr || SafeArrayGetDim(array) != 1) return std::nullopt;
  LONG first = 0;
  LONG last = -1;
  if (FAILED(SafeArrayGetLBound(array, 1, &first)) || FAILED(SafeArrayGetUBound(array, 1, &last))) {
    return std::nullopt;
  }
  std::vector<std::string> texts;
  for (LONG index = first; index <= last; ++index) {
    BSTR element = nullptr;  // a copy, freed below
    if (FAILED(SafeArrayGetElement(array, &index, &element))) return std::nullopt;
    texts.push_back(element == nullptr ? std::string() : FromWide(std::wstring_view(element, SysStringLen(element))));
    SysFreeString(element);
  }
  return texts;
}

std::optional<std::vector<std::uint32_t>> WmiNumbers(IWbemClassObject& item, const wchar_t* name) {
  UniqueVariant value;
  if (FAILED(item.Get(name, 0, value.put(), nullptr, nullptr))) return std::nullopt;
  const VARTYPE type = value.get().vt;
  SAFEARRAY* array = value.get().parray;
  if ((type & VT_ARRAY) == 0 || array == nullptr || SafeArrayGetDim(array) != 1) return std::nullopt;
  LONG first = 0;
  LONG last = -1;
  if (FAILED(SafeArrayGetLBound(array, 1, &first)) || FAILED(SafeArrayGetUBound(array, 1, &last))) {
    return std::nullopt;
  }
  std::vector<std::uint32_t> numbers;
  for (LONG index = first; index <= last; ++index) {
    const auto number = Element(array, static_cast<VARTYPE>(type & VT_TYPEMASK), index);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  return numbers;
}

}  // namespace runvane::platform
