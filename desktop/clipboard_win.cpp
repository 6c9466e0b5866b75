// The clipboard side of the Win32 desktop: one text as CF_UNICODETEXT and as
// CF_TEXT in the ANSI code page. Programs of the Windows 2000 era read only
// CF_TEXT; setting it ourselves keeps the "?" of a character the code page
// lacks the same as everywhere else the program writes ANSI text.
#include <cstring>
#include <string>

#include "desktop/win32_desktop_win.h"
#include "platform/win/unique_handle_win.h"
#include "platform/win/wide_text_win.h"

namespace runvane::desktop {
namespace {

struct GlobalTraits {
  static HGLOBAL Invalid() { return nullptr; }
  static void Close(HGLOBAL memory) { GlobalFree(memory); }
};
using UniqueGlobal = platform::UniqueHandle<HGLOBAL, GlobalTraits>;

// Open for the lifetime of the object; another program may hold the
// clipboard for a moment, so opening is tried a few times.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) {
    for (int attempt = 0; attempt < 10 && !open_; ++attempt) {
      open_ = OpenClipboard(owner) != FALSE;
      if (!open_) Sleep(20);
    }
  }
  ~OpenedClipboard() {
    if (open_) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool IsOpen() const { return open_; }

 private:
  bool open_ = false;
};

// Movable global memory holding the bytes and a terminating zero of
// `terminatorSize` bytes, as SetClipboardData takes it.
UniqueGlobal GlobalCopy(const void* bytes, std::size_t size, std::size_t terminatorSize) {
  UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, size + terminatorSize));
  if (!memory) return memory;
  void* target = GlobalLock(memory.get());
  if (!target) return UniqueGlobal();
  std::memcpy(target, bytes, size);
  std::memset(static_cast<char*>(target) + size, 0, terminatorSize);
  GlobalUnlock(memory.get());
  return memory;
}

// The clipboard owns the memory once SetClipboardData took it.
bool Put(UINT format, UniqueGlobal memory) {
  if (!memory || !SetClipboardData(format, memory.get())) return false;
  memory.release();
  return true;
}

}  // namespace

bool Win32Desktop::SetClipboardText(std::string_view text) {
  // Without an owning window EmptyClipboard leaves no owner and
  // SetClipboardData fails.
  if (!owner_) return false;
  const std::wstring wide = platform::ToWide(text);
  const std::string ansi = ToAnsiCodePage(text).bytes;
  OpenedClipboard clipboard(owner_);
  if (!clipboard.IsOpen() || !EmptyClipboard()) return false;
  const bool unicode = Put(CF_UNICODETEXT, GlobalCopy(wide.data(), wide.size() * sizeof(wchar_t), sizeof(wchar_t)));
  const bool narrow = Put(CF_TEXT, GlobalCopy(ansi.data(), ansi.size(), 1));
  return unicode && narrow;
}

}  // namespace runvane::desktop
