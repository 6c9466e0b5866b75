/*
 * Matches uninstall display names against a keyword catalogue and drops names that the matched
 * row's rule excludes or whose Comments mark a PhysX driver part; the rest are cleaned into list
 * lines. DetectLegacy runs ScanUninstallCatalog over the HKLM native and 32-bit views and the HKCU
 * native view, plus HKCU 32-bit only on WOW64, each pass with its own seen set. It then appends
 * the DirectX and XNA lines. The catalogue's order matters: LegacyCatalogRow returns the first
 * keyword, in table order, found in the name, and that row's rule picks the exclusions.
 */
#include "detect/legacy.h"

#include <utility>

#include "common/text.h"
#include "detect/directx_xna.h"
#include "detect/uninstall.h"
#include "platform/registry.h"

namespace runvane::detect {
namespace {

using platform::RegRoot;

// Rules: '+' lists the entry; 'J' and 'U' list it unless its name holds one
// of the rule's two exclusions (below).
struct CatalogRow {
  std::string_view keyword;
  // '+' has no exclusions, because IsExcludedByRule finds no RuleExclusions entry for it.
  char rule;
};

// Keywords in table order; the first one that occurs in a name decides, so
// "Java" (row 1) judges "Microsoft VM for Java" before row 12 can.
constexpr CatalogRow kLegacyCatalog[] = {
    {"Java", 'J'},                                   // 1
    {"J2SE Runtime", '+'},                           // 2
    {"Eclipse Temurin", '+'},                        // 3
    {"AdoptOpenJDK", '+'},                           // 4
    {"Microsoft Build of OpenJDK", '+'},             // 5
    {"Liberica JDK", '+'},                           // 6
    {"Oracle OpenJDK", '+'},                         // 7
    {"Ghostscript", '+'},                            // 8
    {"WebView2", '+'},                               // 9
    {"Visual F#", '+'},                              // 10
    {"Visual J#", '+'},                              // 11
    {"Microsoft VM for Java", '+'},                  // 12
    {"Microsoft Help Viewer", '+'},                  // 13
    {"HTML Help Workshop", '+'},                     // 14
    {"Silverlight", '+'},                            // 15
    {"Adobe AIR", '+'},                              // 16
    {"Adobe Flash Player", '+'},                     // 17
    {"Shockwave", '+'},                              // 18
    {"OpenAL", '+'},                                 // 19
    {"NVIDIA PhysX", '+'},                           // 20
    {"Vulkan Run Time", '+'},                        // 21
    {"QuickTime", '+'},                              // 22
    {"Creative ALchemy", '+'},                       // 23
    {"EAX4", '+'},                                   // 24
    {"Games For Windows - Live", '+'},               // 25
    {"UE4 Prerequisites", '+'},                      // 26
    {"Bonjour", '+'},                                // 27
    {"Tweak UI", '+'},                               // 28
    {"Windows Installer", '+'},                      // 29
    {"AC3Filter", '+'},                              // 30
    {"AngelPotion", '+'},                            // 31
    {"Ogg Vorbis", '+'},                             // 32
    {"Indeo", '+'},                                  // 33
    {"Legacy Update", '+'},                          // 34
    {"RAD Video", '+'},                              // 35
    {"Xvid", '+'},                                   // 36
    {"DivX", '+'},                                   // 37
    {"RealPlayer", '+'},                             // 38
    {"Real Alternative", '+'},                       // 39
    {"Unity", 'U'},                                  // 40
    {"Microsoft Compression Client", '+'},           // 41
    {"Microsoft Update Health Tools", '+'},          // 42
    {"Microsoft User-Mode Driver", '+'},             // 43
    {"Microsoft Report Viewer", '+'},                // 44
    {"Microsoft Script Explorer", '+'},              // 45
    {"Microsoft Security Essentials", '+'},          // 46
    {"Microsoft Windows Desktop Runtime", '+'},      // 47
    {"Combined Community Codec", '+'},               // 48
    {"Media Player Codec Pack", '+'},                // 49
    {"K-Lite Codec Pack", '+'},                      // 50
    {"K-Lite Mega Codec Pack", '+'},                 // 51
    {"LAME", '+'},                                   // 52
    {"LAV Filters", '+'},                            // 53
    {"Shark007 Codecs", '+'},                        // 54
    {"FFDShow", '+'},                                // 55
    {"Matroska Splitter", '+'},                      // 56
    {"iTunes", '+'},                                 // 57
    {"Apple Application Support", '+'},              // 58
    {"Apple Mobile Device Support", '+'},            // 59
    {"Apple Software Update", '+'},                  // 60
    {"Windows Assessment and Deployment Kit", '+'},  // 61
    {"Windows Essentials", '+'},                     // 62
    {"Windows Live Essentials", '+'},                // 63
    {"Windows Genuine Advantage", '+'},              // 64
    {"Windows Resource Kit", '+'},                   // 65
    {"MSXML 4.0", '+'},                              // 66
    {"MSXML 6.0", '+'},                              // 67
};

// Each rule has two case-ignored texts, and a name holding either is dropped; for example, "Unity
// Hub 3.7" under 'U'.
struct RuleExclusions {
  char rule;
  std::string_view texts[2];  // tested on the uncleaned name, case ignored
};

constexpr RuleExclusions kRuleExclusions[] = {
    {'J', {"Java Auto Updater", "Java Update"}},
    {'U', {"Unity Hub", "Unity Editor"}},
};

// This mark is searched case-insensitively in the Comments value only, never in the name.
constexpr std::string_view kPhysXComponentMark = "PhysX Driver & Engines:";

// Case-sensitive clean-ups, every occurrence in one pass, in this order.
constexpr std::pair<std::string_view, std::string_view> kNameCleanups[] = {
    {"  ", " "},
    {" (remove only)", ""},
    {" System Software", ""},
    {"NVIDIA", "nVIDIA"},
    {" (64-bit)", " (x64)"},
    {" (32-bit)", " (x86)"},
    {"\u00AE", " "},  // the registered sign
    {"(TM)", ""},
    {" V1", ""},
    {" final uninstall", ""},
    {" Redistributable", ""},
    {" Redist", ""},
};

// Removes "(...)" groups from the left while the first "(" stands before the
// first ")": "A (B (C) D) E" -> "A  D) E" (the squeeze comes later).
std::string RemoveParenthesisedGroups(std::string text) {
  // Each round erases from the first "(" through the first ")". It stops when either is missing or
  // ")" comes first, so "A) (B)" is left whole. Each erase removes one of each, so the loop always
  // ends.
  for (;;) {
    const auto open = text.find('(');
    const auto close = text.find(')');
    if (open == std::string::npos || close == std::string::npos || open > close) return text;
    text.erase(open, close - open + 1);
  }
}

bool IsExcludedByRule(char rule, std::string_view name) {
  for (const auto& exclusions : kRuleExclusions) {
    if (exclusions.rule != rule) continue;
    for (const auto text : exclusions.texts) {
      if (ContainsNoCase(name, text)) return true;
    }
  }
  return false;
}

void ScanUninstallCatalog(const platform::Machine& m, LineSink& list, RegRoot root, std::string_view uninstallPath) {
  SeenSet seen;
  ForEachUninstallEntry(m, root, uninstallPath, [&](const std::string& entryPath, const std::string& name) {
    // Comments can only withhold a line the name makes: most entries are
    // ruled out by their name, without reading another value.
    if (name.empty() || LegacyCatalogRow(name) == 0) return;
    // Comments is read only for candidates; LegacyEntryLine repeats the row test, then applies the
    // exclusions and the clean-up.
    const auto line = LegacyEntryLine(name, platform::RegReadString(m, root, entryPath, "Comments"));
    // Empty lines, from excluded names or names cleaned to nothing, are dropped. Repeats within
    // this pass are handled by AddOncePerPass with this pass's set.
    if (!line.empty()) AddOncePerPass(list, seen, line, [&] { return DisplayNameEvidence(root, entryPath); });
  });
}

}  // namespace

std::string CleanLegacyName(std::string_view name) {
  std::string text(name);
  // Trace: "Java 8 Update 391 (64-bit)" becomes "Java 8 Update 391 (x64)" after the table, then
  // "Java 8 Update 391 " once the group goes, then "Java 8 Update 391" after trimming.
  for (const auto& [from, to] : kNameCleanups) text = ReplaceAll(text, from, to);
  text = RemoveParenthesisedGroups(std::move(text));
  while (Contains(text, "  ")) text = ReplaceAll(text, "  ", " ");
  text = TrimSpaces(text);
  // One trailing separator left by a removed suffix: "Foo Runtime -" -> "Foo Runtime".
  if (!text.empty() && (text.back() == '-' || text.back() == ':')) {
    // Only one separator is removed, and trimming again clears the space that stood before it.
    text.pop_back();
    text = TrimSpaces(text);
  }
  return text;
}

int LegacyCatalogRow(std::string_view name) {
  // The keyword set is built once, on the first call, from the table's keywords in table order, so
  // the index that FirstIn returns is the table index.
  static const NoCaseKeywords keywords([] {
    std::vector<std::string_view> list;
    for (const auto& entry : kLegacyCatalog) list.push_back(entry.keyword);
    return list;
  }());
  const std::size_t at = keywords.FirstIn(name);
  // npos means no keyword; otherwise the index becomes 1-based so that 0 can mean no row, e.g.
  // index 50 becomes row 51.
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

bool HasPhysXComponentMark(std::string_view comments) { return ContainsNoCase(comments, kPhysXComponentMark); }

std::string LegacyEntryLine(std::string_view displayName, std::string_view comments) {
  // The PhysX mark is checked first, so such an entry yields nothing even when its name would
  // match.
  if (HasPhysXComponentMark(comments) || displayName.empty()) return {};
  const int row = LegacyCatalogRow(displayName);
  // row - 1 is in range because row is non-zero here. The exclusions are tested on the raw display
  // name, before any clean-up.
  if (row == 0 || IsExcludedByRule(kLegacyCatalog[row - 1].rule, displayName)) return {};
  return CleanLegacyName(displayName);
}

void DetectLegacy(const platform::Machine& m, LineSink& lstLegacy) {
  ScanUninstallCatalog(m, lstLegacy, RegRoot::LocalMachine, kUninstallRoot);
  ScanUninstallCatalog(m, lstLegacy, RegRoot::LocalMachine, kUninstallRoot32);
  ScanUninstallCatalog(m, lstLegacy, RegRoot::CurrentUser, kUninstallRoot);
  // HKCU's 32-bit uninstall view is scanned only on WOW64, while the HKLM one is always scanned.
  if (m.IsWow64()) ScanUninstallCatalog(m, lstLegacy, RegRoot::CurrentUser, kUninstallRoot32);
  // DirectX and XNA come after every catalogue pass, so their lines follow the catalogue lines.
  DetectDirectX(m, lstLegacy);
  DetectXna(m, lstLegacy);
}

}  // namespace runvane::detect
