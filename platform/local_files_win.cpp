// This computer's files in the Windows build: the W forms of the Win32 file
// calls on UTF-16 paths, all of them in Windows 2000's kernel32.
#include <windows.h>

#include "platform/local_files.h"
#include "platform/win/system_error_win.h"
#include "platform/win/unique_handle_win.h"
#include "platform/win/wide_text_win.h"

namespace runvane::platform::local {
namespace {

struct FindTraits {
  static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(HANDLE handle) { FindClose(handle); }
};
using UniqueFind = UniqueHandle<HANDLE, FindTraits>;

// Only symbolic links and junctions are links: other reparse points (cloud
// placeholders, deduplicated files) are files and folders as they are.
bool IsLinkTag(DWORD tag) { return tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT; }

FileKind KindOfAttributes(DWORD attributes, DWORD reparseTag) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsLinkTag(reparseTag)) return FileKind::Link;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::Folder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return FileKind::Other;
  return FileKind::File;
}

class Win32File final : public ReadableFile {
 public:
  Win32File(UniqueFileHandle file, std::uint64_t size) : file_(std::move(file)), size_(size) {}
  std::uint64_t Size() const override { return size_; }
  bool ReadAt(std::uint64_t offset, std::size_t size, void* out) override {
    if (offset > size_ || size > size_ - offset) return false;
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(file_.get(), at, nullptr, FILE_BEGIN)) return false;
    auto* into = static_cast<char*>(out);
    while (size > 0) {
      const DWORD want = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
      DWORD got = 0;
      if (!::ReadFile(file_.get(), into, want, &got, nullptr) || got == 0) return false;
      into += got;
      size -= got;
    }
    return true;
  }

 private:
  UniqueFileHandle file_;
  std::uint64_t size_;
};

WriteOutcome Failed(DWORD error) { return {false, static_cast<int>(error), SystemErrorText(error)}; }

}  // namespace

FileKind KindOf(const std::string& path, bool followLinks) {
  const std::wstring wide = ToWide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return FileKind::Missing;
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return KindOfAttributes(attributes, 0);
  // The reparse tag is in the entry's find data (dwReserved0).
  WIN32_FIND_DATAW found;
  const UniqueFind entry(FindFirstFileW(wide.c_str(), &found));
  const DWORD tag = entry ? found.dwReserved0 : 0;
  if (!followLinks || !IsLinkTag(tag)) return KindOfAttributes(attributes, tag);
  // What the link points to: opening it follows the link.
  const UniqueFileHandle target(CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!target || !GetFileInformationByHandle(target.get(), &info)) return FileKind::Missing;
  return KindOfAttributes(info.dwFileAttributes, 0);
}

std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) {
  WIN32_FIND_DATAW found;
  std::vector<FolderEntry> entries;
  UniqueFind search(FindFirstFileW(ToWide(JoinPath(folder, "*")).c_str(), &found));
  if (!search) {
    // An empty drive's root has no "." entry to find.
    if (GetLastError() == ERROR_FILE_NOT_FOUND && KindOf(folder) == FileKind::Folder) return entries;
    return std::nullopt;
  }
  do {
    const std::string name = FromWide(found.cFileName);
    if (name == "." || name == "..") continue;
    entries.push_back({name, KindOfAttributes(found.dwFileAttributes, found.dwReserved0)});
  } while (FindNextFileW(search.get(), &found));
  if (GetLastError() != ERROR_NO_MORE_FILES) return std::nullopt;
  return entries;
}

std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) {
  UniqueFileHandle file(CreateFileW(ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file || GetFileType(file.get()) != FILE_TYPE_DISK) return nullptr;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file.get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return nullptr;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size)) return nullptr;
  return std::make_unique<Win32File>(std::move(file), static_cast<std::uint64_t>(size.QuadPart));
}

WriteOutcome ReplaceWholeFile(const std::string& path, std::string_view bytes) {
  const std::wstring target = ToWide(path);
  // A new file beside the target, made only where nothing is (CREATE_NEW):
  // a link planted at the name is never written through; a name taken (a
  // leftover, a link) moves on to the next one.
  std::wstring temporary;
  UniqueFileHandle file;
  for (int attempt = 1; attempt <= 16 && !file; ++attempt) {
    temporary = target + L".partial" + (attempt == 1 ? std::wstring() : std::to_wstring(attempt));
    file.reset(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    const DWORD error = file ? ERROR_SUCCESS : GetLastError();
    if (!file && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return Failed(error);
  }
  if (!file) return Failed(ERROR_FILE_EXISTS);
  const auto failed = [&](DWORD error) {
    file.reset();
    DeleteFileW(temporary.c_str());
    return Failed(error);
  };
  DWORD written = 0;
  if (!bytes.empty() && (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
                         written != bytes.size())) {
    const DWORD error = GetLastError();
    return failed(error ? error : ERROR_DISK_FULL);
  }
  if (!FlushFileBuffers(file.get())) return failed(GetLastError());
  file.reset();
  // A watched folder (the desktop): the shell, an indexer or a virus scanner
  // may hold a new file open for a moment after it was closed, and the move
  // then fails with a sharing violation (Wine's desktop did so with
  // "Runvane_Rep_20261213_041300.json.partial"). Short waits, a second at most.
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) break;
    const DWORD error = GetLastError();
    if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) || attempt == 20) return failed(error);
    Sleep(50);
  }
  return {true, 0, {}};
}

char PathSeparator() { return '\\'; }

}  // namespace runvane::platform::local
