#include "desktop/win32_desktop_win.h"

#include <process.h>
#include <shellapi.h>
#include <winhttp.h>

#include <vector>

#include "desktop/host_name.h"
#include "platform/local_files.h"
#include "platform/win/system_error_win.h"
#include "platform/win/unique_handle_win.h"
#include "platform/win/wide_text_win.h"

namespace runvane::desktop {
namespace {

using platform::FromWide;
using platform::LookUpFunction;
using platform::SystemErrorText;
using platform::ToWide;

DateTime FromSystemTime(const SYSTEMTIME& t) {
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek};
}

// The WinHTTP entry points this program uses, from a module loaded on first
// use and kept for the process's lifetime.
struct WinHttpApi {
  decltype(&WinHttpOpen) open = nullptr;
  decltype(&WinHttpConnect) connect = nullptr;
  decltype(&WinHttpOpenRequest) openRequest = nullptr;
  decltype(&WinHttpSetTimeouts) setTimeouts = nullptr;
  decltype(&WinHttpSetOption) setOption = nullptr;
  decltype(&WinHttpSendRequest) sendRequest = nullptr;
  decltype(&WinHttpReceiveResponse) receiveResponse = nullptr;
  decltype(&WinHttpQueryHeaders) queryHeaders = nullptr;
  decltype(&WinHttpReadData) readData = nullptr;
  decltype(&WinHttpCloseHandle) closeHandle = nullptr;
  decltype(&WinHttpCrackUrl) crackUrl = nullptr;

  bool Complete() const {
    return open && connect && openRequest && setTimeouts && setOption && sendRequest && receiveResponse &&
           queryHeaders && readData && closeHandle && crackUrl;
  }
};

const WinHttpApi& WinHttp() {
  static const WinHttpApi api = [] {
    WinHttpApi a;
    const HMODULE module = LoadLibraryW(L"winhttp.dll");
    if (!module) return a;
    a.open = LookUpFunction<decltype(a.open)>(module, "WinHttpOpen");
    a.connect = LookUpFunction<decltype(a.connect)>(module, "WinHttpConnect");
    a.openRequest = LookUpFunction<decltype(a.openRequest)>(module, "WinHttpOpenRequest");
    a.setTimeouts = LookUpFunction<decltype(a.setTimeouts)>(module, "WinHttpSetTimeouts");
    a.setOption = LookUpFunction<decltype(a.setOption)>(module, "WinHttpSetOption");
    a.sendRequest = LookUpFunction<decltype(a.sendRequest)>(module, "WinHttpSendRequest");
    a.receiveResponse = LookUpFunction<decltype(a.receiveResponse)>(module, "WinHttpReceiveResponse");
    a.queryHeaders = LookUpFunction<decltype(a.queryHeaders)>(module, "WinHttpQueryHeaders");
    a.readData = LookUpFunction<decltype(a.readData)>(module, "WinHttpReadData");
    a.closeHandle = LookUpFunction<decltype(a.closeHandle)>(module, "WinHttpCloseHandle");
    a.crackUrl = LookUpFunction<decltype(a.crackUrl)>(module, "WinHttpCrackUrl");
    return a;
  }();
  return api;
}

// A WinHTTP handle, closed through the looked-up entry point.
class HttpHandle {
 public:
  explicit HttpHandle(HINTERNET h) : h_(h) {}
  ~HttpHandle() {
    if (h_) WinHttp().closeHandle(h_);
  }
  HttpHandle(const HttpHandle&) = delete;
  HttpHandle& operator=(const HttpHandle&) = delete;
  HINTERNET get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  HINTERNET h_;
};

}  // namespace

void PumpPendingMessages(const Win32Desktop::MessagePreview& preview) {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Leave the quit for the message loop that owns it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (preview && preview(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

MessageAnswer ShowMessageBox(HWND owner, const MessageBoxSpec& box) {
  UINT flags = 0;
  switch (box.icon) {
    case MessageIcon::None:
      break;
    case MessageIcon::Stop:
      flags |= MB_ICONHAND;
      break;
    case MessageIcon::Question:
      flags |= MB_ICONQUESTION;
      break;
    case MessageIcon::Exclamation:
      flags |= MB_ICONEXCLAMATION;
      break;
    case MessageIcon::Information:
      flags |= MB_ICONINFORMATION;
      break;
  }
  flags |= box.buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK;
  if (box.secondButtonDefault) flags |= MB_DEFBUTTON2;
  switch (MessageBoxW(owner, ToWide(box.text).c_str(), ToWide(box.title).c_str(), flags)) {
    case IDOK:
      return MessageAnswer::Ok;
    case IDYES:
      return MessageAnswer::Yes;
    case IDNO:
      return MessageAnswer::No;
    default:
      return MessageAnswer::Dismissed;
  }
}

MessageAnswer Win32Desktop::ShowMessage(const MessageBoxSpec& box) { return ShowMessageBox(owner_, box); }

void Win32Desktop::ProcessPendingMessages() { PumpPendingMessages(preview_); }

void Win32Desktop::SetBusyCursor(bool busy) { SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW)); }

StartResult Win32Desktop::ShellOpen(const ShellRequest& request) {
  const std::wstring verb = ToWide(request.verb);
  const std::wstring file = ToWide(request.file);
  const std::wstring parameters = ToWide(request.parameters);
  const std::wstring directory = ToWide(request.directory);
  const HINSTANCE result = ShellExecuteW(owner_, verb.empty() ? nullptr : verb.c_str(), file.c_str(),
                                         parameters.empty() ? nullptr : parameters.c_str(),
                                         directory.empty() ? nullptr : directory.c_str(), request.show);
  // Above 32 is success; below it the value is an error code.
  const auto code = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(result));
  StartResult out{code > 32, code, {}};
  if (!out.ok) out.errorText = SystemErrorText(code);
  return out;
}

StartResult Win32Desktop::StartProcess(const ProcessRequest& request) {
  // CreateProcessW may write into the command line: it gets its own copy.
  std::wstring commandLine = ToWide(request.commandLine);
  commandLine.push_back(L'\0');
  const std::wstring directory = ToWide(request.directory);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(request.show);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      directory.empty() ? nullptr : directory.c_str(), &startup, &process)) {
    const DWORD error = GetLastError();
    return {false, error, SystemErrorText(error)};
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return {true, 0, {}};
}

namespace {

// The whole request with WinHTTP's own bounds, on whichever thread calls it.
HttpResponse GetOnce(const HttpRequest& request) {
  HttpResponse response;
  const WinHttpApi& api = WinHttp();
  if (!api.Complete()) return response;
  // A server that sends its body a byte at a time, each within the receive
  // bound, would keep the read loop going: the whole request keeps to the
  // four phases together (12 s for 3 s each).
  const DWORD started = GetTickCount();
  const DWORD allowedMs = static_cast<DWORD>(request.resolveMs) + static_cast<DWORD>(request.connectMs) +
                          static_cast<DWORD>(request.sendMs) + static_cast<DWORD>(request.receiveMs);

  std::wstring url = ToWide(request.url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!api.crackUrl(url.c_str(), 0, 0, &parts)) {
    response.error = GetLastError();
    return response;
  }
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring target(parts.lpszUrlPath, parts.dwUrlPathLength);
  target.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (target.empty()) target = L"/";

  HttpHandle session(
      api.open(L"Runvane", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return response.error = GetLastError(), response;
  // An address needs no resolving, and a resolve time-out makes Wine's
  // WinHTTP resolve it on a thread-pool thread all the same; emulated (qemu)
  // that thread crashed the process about every second request.
  const int resolveMs = IsAddressLiteral(FromWide(host)) ? 0 : request.resolveMs;
  api.setTimeouts(session.get(), resolveMs, request.connectMs, request.sendMs, request.receiveMs);
  HttpHandle connection(api.connect(session.get(), host.c_str(), parts.nPort, 0));
  if (!connection) return response.error = GetLastError(), response;
  const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
  HttpHandle req(api.openRequest(connection.get(), L"GET", target.c_str(), nullptr, WINHTTP_NO_REFERER,
                                 WINHTTP_DEFAULT_ACCEPT_TYPES, secure));
  if (!req) return response.error = GetLastError(), response;
  // The phase time-outs alone do not end the wait for a server that accepts
  // the connection and never answers; this one, on the request, does.
  DWORD receiveMs = static_cast<DWORD>(request.receiveMs);
  api.setOption(req.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &receiveMs, sizeof receiveMs);
  api.setOption(req.get(), WINHTTP_OPTION_RECEIVE_TIMEOUT, &receiveMs, sizeof receiveMs);
  // One request per session: a pooled connection would only outlive it.
  DWORD noKeepAlive = WINHTTP_DISABLE_KEEP_ALIVE;
  api.setOption(req.get(), WINHTTP_OPTION_DISABLE_FEATURE, &noKeepAlive, sizeof noKeepAlive);

  if (!api.sendRequest(req.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
      !api.receiveResponse(req.get(), nullptr)) {
    response.error = GetLastError();
    return response;
  }
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!api.queryHeaders(req.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                        &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    response.error = GetLastError();
    return response;
  }
  char buffer[4096];
  for (;;) {
    if (GetTickCount() - started > allowedMs) {
      response.error = ERROR_WINHTTP_TIMEOUT;
      return response;
    }
    DWORD read = 0;
    if (!api.readData(req.get(), buffer, sizeof buffer, &read)) {
      response.error = GetLastError();
      return response;
    }
    if (read == 0) break;
    response.body.append(buffer, read);
  }
  response.completed = true;
  response.status = static_cast<int>(status);
  return response;
}

// One GET shared by the caller and the worker thread that runs it; whichever
// of the two leaves last deletes it, so a caller that stopped waiting
// leaves the worker a valid place to finish in.
struct HttpCall {
  HttpRequest request;
  HttpResponse response;
  LONG owners = 2;
};

void Leave(HttpCall* call) {
  if (InterlockedDecrement(&call->owners) == 0) delete call;
}

unsigned __stdcall RunHttpCall(void* param) {
  auto* call = static_cast<HttpCall*>(param);
  call->response = GetOnce(call->request);
  Leave(call);
  return 0;
}

}  // namespace

HttpResponse Win32Desktop::HttpGet(const HttpRequest& request) {
  // Loaded here, on the calling thread, before any worker needs it.
  if (!WinHttp().Complete()) return {};
  // WinHTTP's time-outs should end every request within the four phases,
  // yet under Wine a request was seen to hang for minutes with the whole
  // answer unread in its socket. The request runs on a worker thread, and
  // the caller waits for it no longer than the phases together (12 s for
  // 3 s each); an abandoned worker finishes in its own time and frees what
  // it used.
  const DWORD allowedMs = static_cast<DWORD>(request.resolveMs) + static_cast<DWORD>(request.connectMs) +
                          static_cast<DWORD>(request.sendMs) + static_cast<DWORD>(request.receiveMs);
  auto* call = new HttpCall{request, {}, 2};
  const auto thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, RunHttpCall, call, 0, nullptr));
  if (!thread) {
    delete call;
    return GetOnce(request);
  }
  const DWORD waited = WaitForSingleObject(thread, allowedMs);
  CloseHandle(thread);
  HttpResponse response;
  if (waited == WAIT_OBJECT_0) {
    response = std::move(call->response);
  } else {
    response.error = ERROR_WINHTTP_TIMEOUT;
  }
  Leave(call);
  return response;
}

void Win32Desktop::CloseWindow(WindowHandle window) { PostMessageW(reinterpret_cast<HWND>(window), WM_CLOSE, 0, 0); }

WriteResult Win32Desktop::WriteFileAtomically(const std::string& path, const std::string& bytes) {
  const auto written = platform::local::ReplaceWholeFile(path, bytes);
  return WriteResult{written.ok, written.errorText};
}

AnsiText Win32Desktop::ToAnsiCodePage(std::string_view utf8) {
  AnsiText out;
  const std::wstring wide = ToWide(utf8);
  if (wide.empty()) return out;
  // Under the UTF-8 code page the used-default flag is not allowed (the call
  // fails with ERROR_INVALID_PARAMETER), and nothing can be lost anyway.
  if (GetACP() == CP_UTF8) {
    out.bytes = FromWide(wide);
    return out;
  }
  const int length = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  const int size =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0, nullptr, &usedDefault);
  if (size <= 0) {
    out.bytes = std::string(utf8);
    out.lossless = false;
    return out;
  }
  out.bytes.resize(static_cast<std::size_t>(size));
  usedDefault = FALSE;
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, out.bytes.data(), size, nullptr, &usedDefault);
  out.lossless = !usedDefault;
  return out;
}

DateTime Win32Desktop::UtcNow() {
  SYSTEMTIME t{};
  GetSystemTime(&t);
  return FromSystemTime(t);
}

DateTime Win32Desktop::LocalNow() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return FromSystemTime(t);
}

}  // namespace runvane::desktop
