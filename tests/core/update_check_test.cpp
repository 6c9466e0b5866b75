// The update check: which answers count as a version, which version is
// newer, and what the user sees for each answer of the service.
#include "web/update_check.h"

#include <gtest/gtest.h>

#include "app/features.h"
#include "common/collation.h"
#include "fake_desktop.h"
#include "fake_power_platform.h"
#include "fake_window.h"
#include "platform/snapshot/snapshot_machine.h"
#include "web/build_settings.h"
#include "web/build_settings_plain.h"
#include "web/scramble.h"

namespace runvane::web {
namespace {

using desktop::FakeDesktop;
using desktop::HttpResponse;
using desktop::MessageAnswer;
using desktop::MessageBoxSpec;
using desktop::MessageButtons;
using desktop::MessageIcon;

// A response that reached the service, with a status, a body and error code 0. The two constants
// below are failures that carry only a WinHTTP error code.
HttpResponse Answer(int status, std::string body) { return HttpResponse{true, status, std::move(body), 0}; }

// WinHTTP's codes: 12029 cannot connect (refused), 12002 timed out.
const HttpResponse kRefused{false, 0, "", 12029};
const HttpResponse kNeverAnswers{false, 0, "", 12002};

// Only status 200 counts. Blanks and line breaks around the text are dropped, and a CR LF inside
// it is removed, so "2.5\r\n.1" becomes "2.5.1". A lone CR and a tab are kept. What remains must
// be exactly five characters in digit.digit.digit form, which rejects "10.0.0" and "2.10.0".
TEST(VersionFromAnswer, Table) {
  const struct {
    const char* name;
    HttpResponse response;
    std::optional<std::string> want;
  } cases[] = {
      {"plain", Answer(200, "2.5.1"), "2.5.1"},
      {"CR LF after it", Answer(200, "2.5.1\r\n"), "2.5.1"},
      {"blanks and CR LF around it", Answer(200, " 2.6.0\r\n"), "2.6.0"},
      {"LF and blanks on both sides", Answer(200, "\n  2.5.0  \n"), "2.5.0"},
      {"a line break inside is removed", Answer(200, "2.5\r\n.1"), "2.5.1"},
      {"a lone CR stays and makes six characters", Answer(200, "2.5.1\r"), std::nullopt},
      {"six characters", Answer(200, "10.0.0"), std::nullopt},
      {"two-digit minor", Answer(200, "2.10.0"), std::nullopt},
      {"five letters are no version", Answer(200, "abcde"), std::nullopt},
      {"five characters, not digit.digit.digit", Answer(200, "2.5.x"), std::nullopt},
      {"dots in the wrong places", Answer(200, "25..1"), std::nullopt},
      {"three characters", Answer(200, "2.5"), std::nullopt},
      {"empty body", Answer(200, ""), std::nullopt},
      {"tab is not a blank", Answer(200, "\t2.5.1"), std::nullopt},
      {"status 404 with a version", Answer(404, "2.5.1"), std::nullopt},
      {"status 500", Answer(500, "2.5.1"), std::nullopt},
      {"refused", kRefused, std::nullopt},
      {"never answers", kNeverAnswers, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VersionFromAnswer(c.response), c.want) << c.name;
  }
}

// Parts compare as numbers, not as text, so 2.11.0 beats 2.10.0 and 2.5.0 does not beat 2.10.0. A
// malformed latest version is never newer.
TEST(IsNewerVersion, Table) {
  const struct {
    const char* latest;
    const char* current;
    bool newer;
  } cases[] = {
      {"2.5.1", "2.5.0", true},  {"2.5.0", "2.5.0", false}, {"2.4.9", "2.5.0", false},  {"2.6.0", "2.5.0", true},
      {"3.0.0", "2.5.0", true},  {"1.9.9", "2.5.0", false}, {"2.5.0", "2.10.0", false}, {"2.11.0", "2.10.0", true},
      {"abcde", "2.5.0", false}, {"2.5", "2.5.0", false},   {"", "2.5.0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsNewerVersion(c.latest, c.current), c.newer) << c.latest << " against " << c.current;
  }
}

TEST(VersionRequest, IsTheServiceWithVerAndEveryPhaseBoundedByThreeSeconds) {
  // Each of the four phases is capped at 3000 ms. Together they make the 12000 ms that the later
  // test allows as the whole wait.
  const WebAddresses addresses{Unscramble("http://127.0.0.1:8080/rv/", 94 - build::kScrambleDistance), "", "", ""};
  const desktop::HttpRequest r = VersionRequest(addresses);
  EXPECT_EQ(r.url, "http://127.0.0.1:8080/rv/?ver");
  EXPECT_EQ(r.resolveMs, 3000);
  EXPECT_EQ(r.connectMs, 3000);
  EXPECT_EQ(r.sendMs, 3000);
  EXPECT_EQ(r.receiveMs, 3000) << "the receive bound also ends a server that never answers";
}

// The expected offer for a newer version. The build under test reports 2.5.0 as its current
// version. The last field false makes Yes, the first button, the default.
MessageBoxSpec Offer(const std::string& latest) {
  return {"Runvane",
          "A new version of Runvane is available!\r\n\r\nCurrent version: 2.5.0\r\nLatest version: " + latest +
              "\r\n\r\nWould you like to download the latest version now?",
          MessageIcon::Question, MessageButtons::YesNo, false};
}
// Shown only when the check is started from the menu and the answer is the same version or an
// older one.
const MessageBoxSpec kUpToDate{
    "Runvane", "You are running the latest version (2.5.0).\r\n\r\nNo update is available at this time.",
    MessageIcon::Information, MessageButtons::Ok, false};
// Shown for any failure, whether a bad status, an unusable body or no connection, on both the menu
// path and the timer path.
const MessageBoxSpec kFailed{
    "Runvane",
    "Unable to Check for Updates!\r\n\r\nNo internet connection detected or an external server "
    "error occurred.\r\n\r\nPlease check your network connection and try again later.",
    MessageIcon::Exclamation, MessageButtons::Ok, false};

// Compares every field and labels any mismatch with the case name.
void ExpectSameBox(const MessageBoxSpec& got, const MessageBoxSpec& want, const std::string& name) {
  EXPECT_EQ(got.title, want.title) << name;
  EXPECT_EQ(got.text, want.text) << name;
  EXPECT_EQ(got.icon, want.icon) << name;
  EXPECT_EQ(got.buttons, want.buttons) << name;
  EXPECT_EQ(got.secondButtonDefault, want.secondButtonDefault) << name << ": Yes is the default";
}

// The expected calls are read from power.calls, which also records the HTTP request, the message
// box and the page opening. Accepting the offer opens the download page with show flag 1 and then
// closes window 4242. Started from the timer, an up-to-date answer stays silent, while a failure
// still shows a box. A malformed version counts as a failure, not as up to date.
TEST(CheckForUpdates, WhatTheUserSeesForEachAnswer) {
  const std::string ver = "HttpGet(" + std::string(build::plain::kServiceAddress) + "?ver)";
  const std::string download = "ShellExecute(, " + std::string(build::plain::kDownloadPageAddress) + ", , , 1)";
  const std::string box = "MessageBox(Runvane)";
  const struct {
    const char* name;
    HttpResponse response;
    bool fromMenu;
    MessageAnswer answer;
    std::optional<MessageBoxSpec> wantBox;
    std::vector<std::string> wantCalls;
  } cases[] = {
      {"newer, accepted",
       Answer(200, "2.5.1\r\n"),
       true,
       MessageAnswer::Yes,
       Offer("2.5.1"),
       {ver, box, download, "CloseWindow(4242)"}},
      {"newer, declined", Answer(200, "2.5.1"), true, MessageAnswer::No, Offer("2.5.1"), {ver, box}},
      {"newer, from the timer", Answer(200, "2.5.1"), false, MessageAnswer::No, Offer("2.5.1"), {ver, box}},
      {"blanks and CR LF around a newer one",
       Answer(200, " 2.6.0\r\n"),
       true,
       MessageAnswer::No,
       Offer("2.6.0"),
       {ver, box}},
      {"same, from the menu", Answer(200, "2.5.0"), true, MessageAnswer::Ok, kUpToDate, {ver, box}},
      {"same, from the timer", Answer(200, "2.5.0"), false, MessageAnswer::Ok, std::nullopt, {ver}},
      {"older, from the menu", Answer(200, "2.4.9"), true, MessageAnswer::Ok, kUpToDate, {ver, box}},
      {"older, from the timer", Answer(200, "2.4.9"), false, MessageAnswer::Ok, std::nullopt, {ver}},
      {"six characters", Answer(200, "10.0.0"), true, MessageAnswer::Ok, kFailed, {ver, box}},
      {"a five-letter word", Answer(200, "abcde"), true, MessageAnswer::Ok, kFailed, {ver, box}},
      {"three characters", Answer(200, "2.5"), true, MessageAnswer::Ok, kFailed, {ver, box}},
      {"empty body", Answer(200, ""), true, MessageAnswer::Ok, kFailed, {ver, box}},
      {"status 404", Answer(404, "not found"), true, MessageAnswer::Ok, kFailed, {ver, box}},
      {"status 500", Answer(500, "2.5.1"), true, MessageAnswer::Ok, kFailed, {ver, box}},
      {"refused connection", kRefused, true, MessageAnswer::Ok, kFailed, {ver, box}},
      {"server never answers, from the timer too", kNeverAnswers, false, MessageAnswer::Ok, kFailed, {ver, box}},
  };
  for (const auto& c : cases) {
    testing::FakeWindow w;
    auto& [machine, lists, power, desktop, caps, context] = w;
    desktop.answer = c.answer;
    // The lambda holds c by reference. This is safe because the fake is used only within this
    // iteration.
    desktop.http = [&c](const desktop::HttpRequest&) { return c.response; };
    if (c.fromMenu) {
      // Help item 9 is the menu path that reports every outcome.
      features::RunMenuCommand(MenuCommandFor(CommandId(MenuGroup::Help, 9)), context);
    } else {
      features::CheckForUpdates(context, false);
    }
    EXPECT_EQ(power.calls, c.wantCalls) << c.name;
    // ASSERT ends the loop on a wrong box count before boxes[0] is read.
    ASSERT_EQ(desktop.boxes.size(), c.wantBox ? 1u : 0u) << c.name;
    if (c.wantBox) ExpectSameBox(desktop.boxes[0], *c.wantBox, c.name);
  }
}

// A server that never answers must still be cut off. The receive bound has to be nonzero, and all
// four phase bounds together must not exceed 12000 ms.
TEST(CheckForUpdates, TheRequestKeepsTheWindowWaitingTwelveSecondsAtMost) {
  FakeDesktop desktop;
  desktop.http = [](const desktop::HttpRequest&) { return kNeverAnswers; };
  CheckForUpdates(desktop, BuiltInAddresses(), 4242, true);
  ASSERT_EQ(desktop.httpRequests.size(), 1u);
  const desktop::HttpRequest& r = desktop.httpRequests[0];
  EXPECT_GT(r.receiveMs, 0);
  EXPECT_LE(r.resolveMs + r.connectMs + r.sendMs + r.receiveMs, 12000);
}

}  // namespace
}  // namespace runvane::web
