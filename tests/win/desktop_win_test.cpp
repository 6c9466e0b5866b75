// The Win32 desktop's calls that a test can make without a person: the
// message pump, files written whole or not at all, and the clock.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "desktop/win32_desktop_win.h"
#include "platform/win/wide_text_win.h"

namespace runvane::desktop {
namespace {

std::wstring TempPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH, folder);
  return std::wstring(folder) + name + std::to_wstring(GetCurrentProcessId());
}

std::string ReadAll(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes(1 << 16, '\0');
  DWORD read = 0;
  ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  bytes.resize(read);
  return bytes;
}

TEST(Win32Desktop, PumpKeepsTheQuitMessageForTheLoop) {
  PostQuitMessage(7);
  Win32Desktop().ProcessPendingMessages();
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST(Win32Desktop, PumpLetsThePreviewClaimMessages) {
  Win32Desktop d;
  int claimed = 0;
  d.SetMessagePreview([&](const MSG& msg) { return msg.message == WM_APP + 1 && ++claimed > 0; });
  PostThreadMessageW(GetCurrentThreadId(), WM_APP + 1, 0, 0);
  PostThreadMessageW(GetCurrentThreadId(), WM_APP + 2, 0, 0);
  d.ProcessPendingMessages();
  EXPECT_EQ(claimed, 1);
  MSG msg{};
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_APP, WM_APP + 10, PM_REMOVE)) << "the pump leaves nothing pending";
}

TEST(Win32Desktop, WritesAFileWholeAndReplacesAnOldOne) {
  const std::wstring path = TempPath(L"runvane-write-");
  const std::string utf8 = platform::FromWide(path);
  Win32Desktop d;
  ASSERT_TRUE(d.WriteFileAtomically(utf8, "first version, longer than the second\r\n").ok);
  const WriteResult second = d.WriteFileAtomically(utf8, "second\r\n");
  EXPECT_TRUE(second.ok) << second.errorText;
  EXPECT_EQ(ReadAll(path), "second\r\n");
  EXPECT_EQ(GetFileAttributesW((path + L".partial").c_str()), INVALID_FILE_ATTRIBUTES) << "no temporary file left";
  DeleteFileW(path.c_str());
}

TEST(Win32Desktop, AFailedWriteLeavesNoFileAndSaysWhy) {
  // A folder that does not exist: the temporary file cannot be made.
  const std::wstring path = TempPath(L"runvane-no-such-folder-") + L"\\report.txt";
  const WriteResult result = Win32Desktop().WriteFileAtomically(platform::FromWide(path), "text");
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.errorText.empty());
  EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Win32Desktop, AFileHeldOpenElsewhereKeepsItsContentAndNoTemporaryStays) {
  const std::wstring path = TempPath(L"runvane-held-");
  const std::string utf8 = platform::FromWide(path);
  Win32Desktop d;
  ASSERT_TRUE(d.WriteFileAtomically(utf8, "old\r\n").ok);
  // Another program reads the old report and shares nothing.
  HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const WriteResult result = d.WriteFileAtomically(utf8, "new\r\n");
  CloseHandle(held);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.errorText.empty());
  EXPECT_EQ(ReadAll(path), "old\r\n");
  EXPECT_EQ(GetFileAttributesW((path + L".partial").c_str()), INVALID_FILE_ATTRIBUTES) << "no temporary file left";
  DeleteFileW(path.c_str());
}

TEST(Win32Desktop, AnsiCodePageFlagsWhatItCannotHold) {
  Win32Desktop d;
  // Wine and Western Windows run code page 1252.
  ASSERT_EQ(GetACP(), 1252u);
  const AnsiText western = d.ToAnsiCodePage("Caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(western.bytes, "Caf\xE9 \x80");
  EXPECT_TRUE(western.lossless);
  // No best fit: the Cyrillic letter becomes the default character, not a look-alike.
  const AnsiText cyrillic = d.ToAnsiCodePage("\xD0\x90 \xC4\x80");  // А Ā
  EXPECT_EQ(cyrillic.bytes, "? ?");
  EXPECT_FALSE(cyrillic.lossless);
  EXPECT_TRUE(d.ToAnsiCodePage("").lossless);
}

// Minutes since the start of the year, close enough to compare two readings.
long MinuteOfYear(int month, int day, int hour, int minute) { return ((month * 31L + day) * 24 + hour) * 60 + minute; }

TEST(Win32Desktop, ClockFieldsAreTheSystemTimesFields) {
  Win32Desktop d;
  SYSTEMTIME utc{}, local{};
  GetSystemTime(&utc);
  GetLocalTime(&local);
  const DateTime u = d.UtcNow();
  const DateTime l = d.LocalNow();
  EXPECT_EQ(u.year, utc.wYear);
  EXPECT_EQ(l.year, local.wYear);
  // A minute may turn between the two readings.
  EXPECT_LE(MinuteOfYear(u.month, u.day, u.hour, u.minute) - MinuteOfYear(utc.wMonth, utc.wDay, utc.wHour, utc.wMinute),
            1);
  EXPECT_LE(MinuteOfYear(l.month, l.day, l.hour, l.minute) -
                MinuteOfYear(local.wMonth, local.wDay, local.wHour, local.wMinute),
            1);
  EXPECT_EQ(u.dayOfWeek, utc.wDayOfWeek);
}

}  // namespace
}  // namespace runvane::desktop
