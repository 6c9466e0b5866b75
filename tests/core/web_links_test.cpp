// The query encoding, the stored addresses, the help links, Visit Our
// Website, the list search and the About box.
#include "web/web_links.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/features.h"
#include "common/collation.h"
#include "desktop/code_page.h"
#include "fake_desktop.h"
#include "fake_power_platform.h"
#include "fake_window.h"
#include "platform/snapshot/snapshot_machine.h"
#include "web/app_version.h"
#include "web/build_settings.h"
#include "web/build_settings_plain.h"
#include "web/scramble.h"
#include "web/url_encode.h"

namespace runvane::web {
namespace {

using desktop::FakeDesktop;
using desktop::MessageButtons;
using desktop::MessageIcon;

// Shift-JIS for the one character the table needs, "?" for the rest: a code
// page with two bytes per character.
std::string ShiftJisSample(std::string_view utf8) { return utf8 == "\u65E5" ? "\x93\xFA" : "?"; }

std::string Windows1252(std::string_view utf8) { return desktop::EncodeForCodePage(utf8, 1252).bytes; }

// One row of the UrlEncode table; codePage defaults to Windows1252, so only the double-byte row
// names its own converter.
struct EncodeCase {
  const char* name;
  std::string text;
  std::string want;
  AnsiConverter codePage = Windows1252;
};

// UrlEncode first converts the text with the given converter, then keeps letters, digits and
// ".-_~", turns each blank into "+" and writes every other byte as "%" and two upper-case hex
// digits, e.g. "+" gives "%2B" and "(" gives "%28".
TEST(UrlEncode, Table) {
  const EncodeCase cases[] = {
      {"empty", "", ""},
      {"unreserved characters stay", "AZaz09.-_~", "AZaz09.-_~"},
      {"list line with plus signs and parentheses", "Visual C++ 2015-2022 (x64)", "Visual+C%2B%2B+2015-2022+%28x64%29"},
      {"blanks at both ends are kept", " .NET Framework 4.8 ", "+.NET+Framework+4.8+"},
      {"tab", "a\tb", "a%09b"},
      {"ampersand, percent, slash, question mark", "R&D 100%/yes?", "R%26D+100%25%2Fyes%3F"},
      {"e acute under code page 1252", "Caf\u00E9", "Caf%E9"},
      {"euro sign is 0x80 under code page 1252", "\u20AC", "%80"},
      {"a letter code page 1252 lacks is a question mark", "\u0142", "%3F"},
      {"every byte of a double-byte character", "\u65E5x", "%93%FAx", ShiftJisSample},
  };
  for (const EncodeCase& c : cases) {
    // The row's name goes into the failure message, so a broken row is named in the output.
    EXPECT_EQ(UrlEncode(c.text, c.codePage), c.want) << c.name;
  }
}

struct UnscrambleCase {
  const char* name;
  std::string text;
  int distance;
  std::string want;
};

// Unscramble adds the distance to each character from 33 to 126 and wraps within those 94
// characters: '~' (126) plus 1 wraps to '!' (33), and '!' plus 93 gives '~'; all other characters
// pass through unchanged.
TEST(Unscramble, Table) {
  const UnscrambleCase cases[] = {
      {"empty", "", 29, ""},
      {"rotates within 33..126", "KWWS", 29, "http"},
      {"wraps past the tilde", "~}", 1, "!~"},
      {"largest distance", "\"!", 93, "!~"},
      {"blanks, line breaks, tabs and non-ASCII stay", " \r\n\t\u00E9\u2022", 47, " \r\n\t\u00E9\u2022"},
      {"mixed", "K W\r\nS", 29, "h t\r\np"},
  };
  for (const UnscrambleCase& c : cases) {
    EXPECT_EQ(Unscramble(c.text, c.distance), c.want) << c.name;
  }
}

// Each address built into the program is kept scrambled and must unscramble to the plain address
// from the build settings.
TEST(Unscramble, StoredAddressesGiveTheConfiguredOnes) {
  const WebAddresses& stored = BuiltInAddresses();
  const struct {
    const char* name;
    const std::string& stored;
    std::string plain;
  } addresses[] = {{"service", stored.storedService, build::plain::kServiceAddress},
                   {"home page", stored.storedHomePage, build::plain::kHomePageAddress},
                   {"download page", stored.storedDownloadPage, build::plain::kDownloadPageAddress}};
  for (const auto& a : addresses) {
    EXPECT_EQ(Unscramble(a.stored), a.plain) << a.name;
    // Guards against a distance that leaves the text unchanged, since 94 characters turned by 94
    // come back to themselves.
    EXPECT_NE(a.stored, a.plain) << a.name << " is stored scrambled";
  }
  // ServiceAddress hands out the unscrambled service address, never the stored form.
  EXPECT_EQ(ServiceAddress(), build::plain::kServiceAddress);
  // Distances 1 to 93 are the only ones that change every character of the range.
  EXPECT_GE(build::kScrambleDistance, 1);
  EXPECT_LE(build::kScrambleDistance, 93);
}

TEST(GetAppVersion, IsTheProjectVersion) {
  EXPECT_EQ(GetAppVersion(), "2.5.0");
  // The About text's first line, up to its first '\r', is the program name and the version.
  EXPECT_EQ(AboutBox().text.substr(0, AboutBox().text.find('\r')), "Runvane v2.5.0");
}

// A context as the window fills it, with a recording desktop.
using Window = testing::FakeWindow;

// Each item i of each help submenu must open its service address with the query
// "?section=NAME&index=i", using the "open" verb and show mode 1, and show no message box.
TEST(HelpLinks, EveryItemOfTheSixSubmenusOpensItsPairAtTheService) {
  const struct {
    MenuGroup group;
    const char* section;
    int items;
  } submenus[] = {{MenuGroup::HelpNet, "netrds", 6}, {MenuGroup::HelpVc, "vcrds", 4},
                  {MenuGroup::HelpDx, "dx", 2},      {MenuGroup::HelpXna, "xna", 2},
                  {MenuGroup::HelpOdbc, "odbc", 8},  {MenuGroup::HelpLegacy, "legacy", 6}};
  for (const auto& submenu : submenus) {
    // A fresh window for each submenu, so the recorded calls hold only that submenu's items, in
    // order.
    Window w;
    std::vector<std::string> want;
    for (int i = 0; i < submenu.items; ++i) {
      features::RunMenuCommand(MenuCommandFor(CommandId(submenu.group, i)), w.context);
      want.push_back("ShellExecute(open, " + std::string(build::plain::kServiceAddress) +
                     "?section=" + submenu.section + "&index=" + std::to_string(i) + ", , , 1)");
    }
    EXPECT_EQ(w.power.calls, want) << submenu.section;
    EXPECT_TRUE(w.desktop.boxes.empty());
  }
}

TEST(HelpLinks, TheAddressIsTheServiceWithTheQuery) {
  // Turning the plain address by 94 minus the distance yields its stored form, because
  // Unscramble's later turn by the distance completes a full 94-character round.
  const WebAddresses addresses{Unscramble("https://service.test/rv/", 94 - build::kScrambleDistance), "", "", ""};
  // The query is appended right after the service address, with nothing added between them.
  EXPECT_EQ(HelpLinkAddress(addresses, "odbc", 7), "https://service.test/rv/?section=odbc&index=7");
}

// A shell call that only reports failure, here code 2, is made once and shows no box.
TEST(HelpLinks, AFailingShellCallShowsNothing) {
  Window w;
  w.desktop.shellResult = {false, 2, "The system cannot find the file specified."};
  features::RunMenuCommand(MenuCommandFor(CommandId(MenuGroup::HelpDx, 1)), w.context);
  EXPECT_EQ(w.desktop.shellRequests.size(), 1u);
  EXPECT_TRUE(w.desktop.boxes.empty());
}

// Only an exception thrown while opening the link leads to the exclamation box with an OK button.
TEST(HelpLinks, AnErrorWhileOpeningShowsTheLinkBox) {
  struct ThrowingDesktop : FakeDesktop {
    desktop::StartResult ShellOpen(const desktop::ShellRequest&) override { throw std::runtime_error("no shell"); }
  } d;
  OpenHelpLink(d, BuiltInAddresses(), "xna", 0);
  ASSERT_EQ(d.boxes.size(), 1u);
  EXPECT_EQ(d.boxes[0].title, "Runvane");
  EXPECT_EQ(d.boxes[0].text, "Unable to open link. Please check your internet connection.");
  EXPECT_EQ(d.boxes[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(d.boxes[0].buttons, MessageButtons::Ok);
}

// Help item 7 uses the empty verb and show mode 3, unlike the help links' "open" and 1.
TEST(VisitOurWebsite, OpensTheHomePageMaximisedWithTheDefaultVerb) {
  Window w;
  features::RunMenuCommand(MenuCommandFor(CommandId(MenuGroup::Help, 7)), w.context);
  EXPECT_EQ(w.power.calls,
            std::vector<std::string>{"ShellExecute(, " + std::string(build::plain::kHomePageAddress) + ", , , 3)"});
}

// A show mode from 0 to 6 is passed through unchanged; -1, 7 and 32767 all become 1.
TEST(OpenDocument, ShowModesOutsideZeroToSixBecomeNormal) {
  const struct {
    int given;
    int used;
  } modes[] = {{-1, 1}, {0, 0}, {2, 2}, {3, 3}, {6, 6}, {7, 1}, {32767, 1}};
  for (const auto& m : modes) {
    FakeDesktop d;
    OpenDocument(d, "C:\\report.txt", m.given);
    EXPECT_EQ(d.calls, std::vector<std::string>{"ShellExecute(, C:\\report.txt, , , " + std::to_string(m.used) + ")"})
        << m.given;
  }
}

TEST(WebSearch, ADoubleClickedLineOpensItsSearch) {
  const struct {
    const char* name;
    std::string line;
    // An empty list means the line must start no search at all.
    std::vector<std::string> wantQueries;  // empty: no search
  } cases[] = {
      {"leading blank kept", " .NET Framework 4.8", {"+.NET+Framework+4.8"}},
      {"list line", "Visual C++ 2015-2022 (x64)", {"Visual+C%2B%2B+2015-2022+%28x64%29"}},
      {"blanks only", "   ", {}},
      {"nothing selected", "", {}},
  };
  // A line of blanks only starts no search, like an empty selection, while a leading blank in
  // other text is encoded as "+".
  for (const auto& c : cases) {
    Window w;
    features::WebSearch(w.context, c.line);
    std::vector<std::string> want;
    for (const std::string& query : c.wantQueries) {
      want.push_back("ShellExecute(open, " + std::string(build::kSearchAddress) + query + ", , , 1)");
    }
    EXPECT_EQ(w.power.calls, want) << c.name;
  }
}

TEST(WebSearch, UsesTheSearchAddressAndTheSystemCodePage) {
  FakeDesktop d;
  d.ansi = ShiftJisSample;
  WebSearch(d, WebAddresses{"", "", "", "https://search.test/search?q="}, "\u65E5 x");
  EXPECT_EQ(d.calls, std::vector<std::string>{"ShellExecute(open, https://search.test/search?q=%93%FA+x, , , 1)"});
}

TEST(ShowAbout, ShowsTheVersionAndWhatIsScanned) {
  Window w;
  // Help item 11 opens the About box, an information box with OK; its lines are separated by
  // "\r\n".
  features::RunMenuCommand(MenuCommandFor(CommandId(MenuGroup::Help, 11)), w.context);
  ASSERT_EQ(w.desktop.boxes.size(), 1u);
  const desktop::MessageBoxSpec& box = w.desktop.boxes[0];
  EXPECT_EQ(box.title, "About...");
  EXPECT_EQ(box.icon, MessageIcon::Information);
  EXPECT_EQ(box.buttons, MessageButtons::Ok);
  EXPECT_EQ(box.text,
            "Runvane v2.5.0\r\nRunvane\r\n\r\nThis utility scans for installed:\r\n"
            "  \xE2\x80\xA2 .NET Framework runtimes\r\n"
            "  \xE2\x80\xA2 VC++ Redistributables\r\n"
            "  \xE2\x80\xA2 ODBC Drivers/Connectors\r\n"
            "  \xE2\x80\xA2 Legacy Software and Components\r\n"
            "  \xE2\x80\xA2 and many more additional features...\r\n"
            "\r\nUseful for troubleshooting missing runtime\r\n"
            "dependencies and application startup errors.\r\n"
            "\r\nTip: Double-click any item to search Google");
}

}  // namespace
}  // namespace runvane::web
