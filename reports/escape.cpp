/*
 * Turns UTF-8 taken from the machine into text for each report format. The JSON, XML, HTML and
 * plain UTF-8 paths decode through one code-point walker, which already maps malformed input to
 * U+FFFD. XML and HTML share one markup escaper, which differs only in the apostrophe reference,
 * the CR handling and the predicate of allowed characters. CSV cells and element names work byte
 * by byte instead.
 */
#include "reports/escape.h"

#include <cstdio>

#include "common/text.h"

namespace runvane::reports {
namespace {

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Calls f(code point) for each character; malformed bytes and code points
// past U+10FFFF come as U+FFFD.
template <class F>
void ForEachCodePoint(std::string_view text, F f) {
  for (std::size_t i = 0; i < text.size();) {
    // NextCodePoint moves i past the character it reads, because the loop has no step of its own.
    char32_t c = NextCodePoint(text, i);
    if (c > 0x10FFFF) c = 0xFFFD;
    f(c);
  }
}

bool XmlAllows(char32_t c) {
  if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
  return !IsSurrogate(c) && c != 0xFFFE && c != 0xFFFF;
}

bool HtmlAllows(char32_t c) {
  if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D;
  if (c >= 0x7F && c <= 0x9F) return false;
  if (IsSurrogate(c)) return false;
  if (c >= 0xFDD0 && c <= 0xFDEF) return false;
  // Masking the low bit catches the last two code points of every plane: 0x1FFFF & 0xFFFE gives
  // 0xFFFE.
  return (c & 0xFFFE) != 0xFFFE;  // U+FFFE, U+FFFF, U+1FFFE, ...
}

// The five characters markup gives a meaning, as references; a CR as
// `carriageReturn` when given (XML parsers turn a bare one into LF); and
// characters the language forbids dropped.
std::string EscapeMarkup(std::string_view text, const char* apostrophe, const char* carriageReturn,
                         bool (*allows)(char32_t)) {
  std::string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](char32_t c) {
    switch (c) {
      case '&':
        out += "&amp;";
        return;
      case '<':
        out += "&lt;";
        return;
      case '>':
        out += "&gt;";
        return;
      case '"':
        out += "&quot;";
        return;
      case '\'':
        out += apostrophe;
        return;
      case '\r':
        if (carriageReturn) {
          out += carriageReturn;
          return;
        }
        // A CR with no replacement falls through to the allowed check; HTML allows it, so there it
        // stays raw.
        break;
    }
    // Characters the predicate refuses are dropped without a trace, not replaced.
    if (allows(c)) AppendUtf8(out, c);
  });
  return out;
}

}  // namespace

std::string JsonEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](char32_t c) {
    switch (c) {
      case '"':
        out += "\\\"";
        return;
      case '\\':
        out += "\\\\";
        return;
      case '\n':
        out += "\\n";
        return;
      case '\r':
        out += "\\r";
        return;
    }
    if (c < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
      out += buffer;
    } else if (IsSurrogate(c)) {
      out += "\\uFFFD";
    } else {
      AppendUtf8(out, c);
    }
  });
  return out;
}

std::string XmlEscape(std::string_view text) { return EscapeMarkup(text, "&apos;", "&#13;", XmlAllows); }

std::string XmlElementName(std::string_view name) {
  std::string out;
  for (char ch : name) {
    const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    const bool digit = ch >= '0' && ch <= '9';
    out += (letter || digit || ch == '_' || ch == '-' || ch == '.') ? ch : '_';
  }
  // A multi-byte character became several "_": one per byte is still a name.
  if (out.empty() || !((out[0] >= 'a' && out[0] <= 'z') || (out[0] >= 'A' && out[0] <= 'Z') || out[0] == '_')) {
    out.insert(out.begin(), '_');
  }
  return out;
}

std::string HtmlEscape(std::string_view text) { return EscapeMarkup(text, "&#39;", nullptr, HtmlAllows); }

std::string CsvCellText(std::string_view text) {
  std::string out;
  // The extra byte leaves room for the leading apostrophe: "=1+1" becomes "'=1+1".
  out.reserve(text.size() + 1);
  if (!text.empty()) {
    switch (text.front()) {
      case '=':
      case '+':
      case '-':
      case '@':
      case '\t':
      case '\r':
        out += '\'';
    }
  }
  for (char ch : text) {
    out += ch;
    if (ch == '"') out += '"';
  }
  return out;
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](char32_t c) { AppendUtf8(out, IsSurrogate(c) ? 0xFFFD : c); });
  return out;
}

}  // namespace runvane::reports
