#include "fleet/select_check.h"

#include <algorithm>
#include <vector>

#include "common/text.h"

namespace runvane::fleet {
namespace {

bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Words that write or lock within a SELECT or a WITH: data-changing common
// table expressions, SELECT ... INTO a new table, FOR UPDATE and FOR SHARE.
const char* const kRefusedWords[] = {"insert", "update", "delete", "merge", "into", "share", "truncate"};

struct Scan {
  std::vector<std::string> words;  // lower case, outside strings and comments
  bool unterminated = false;
  bool secondStatement = false;
};

Scan Words(std::string_view sql) {
  Scan s;
  std::size_t i = 0;
  const auto skipTo = [&](std::string_view end) {
    const std::size_t at = sql.find(end, i);
    if (at == std::string_view::npos) {
      s.unterminated = true;
      i = sql.size();
    } else {
      i = at + end.size();
    }
  };
  bool ended = false;  // a ";" was read: only blanks and ";" may follow
  while (i < sql.size()) {
    const char c = sql[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      ++i;
    } else if (c == ';') {
      ended = true;
      ++i;
    } else if (ended) {
      s.secondStatement = true;
      return s;
    } else if (sql.substr(i, 2) == "--") {
      const std::size_t end = sql.find('\n', i);
      i = end == std::string_view::npos ? sql.size() : end + 1;
    } else if (sql.substr(i, 2) == "/*") {
      int depth = 1;  // PostgreSQL nests comments
      for (i += 2; i < sql.size() && depth > 0;) {
        if (sql.substr(i, 2) == "/*") {
          ++depth;
          i += 2;
        } else if (sql.substr(i, 2) == "*/") {
          --depth;
          i += 2;
        } else {
          ++i;
        }
      }
      if (depth > 0) s.unterminated = true;
    } else if (c == '\'') {
      // E'...' lets a backslash escape the quote; '' is a quote in both.
      const bool escapes =
          !s.words.empty() && i > 0 && (sql[i - 1] == 'E' || sql[i - 1] == 'e') && (s.words.back() == "e");
      if (escapes) s.words.pop_back();
      for (++i;; ++i) {
        if (i >= sql.size()) {
          s.unterminated = true;
          break;
        }
        if (escapes && sql[i] == '\\') {
          ++i;
        } else if (sql[i] == '\'') {
          if (i + 1 < sql.size() && sql[i + 1] == '\'') {
            ++i;
          } else {
            ++i;
            break;
          }
        }
      }
    } else if (c == '"' || c == '`' || c == '[') {
      const char close = c == '[' ? ']' : c;
      const std::size_t at = sql.find(close, i + 1);
      if (at == std::string_view::npos) {
        s.unterminated = true;
        i = sql.size();
      } else {
        i = at + 1;  // "" inside a quoted name reads as two names here: both are skipped alike
      }
    } else if (c == '$' && i + 1 < sql.size() &&
               (sql[i + 1] == '$' || (IsWordChar(sql[i + 1]) && !(sql[i + 1] >= '0' && sql[i + 1] <= '9')))) {
      // A dollar quote $tag$...$tag$ (a parameter is $1 and has no second $).
      std::size_t end = i + 1;
      while (end < sql.size() && IsWordChar(sql[end]) && sql[end] != '$') ++end;
      if (end < sql.size() && sql[end] == '$') {
        const std::string tag(sql.substr(i, end - i + 1));
        i = end + 1;
        skipTo(tag);
      } else {
        i = end;
      }
    } else if (IsWordChar(c)) {
      const std::size_t start = i;
      while (i < sql.size() && (IsWordChar(sql[i]) || sql[i] == '$')) ++i;
      s.words.push_back(ToLower(sql.substr(start, i - start)));
    } else {
      ++i;
    }
  }
  return s;
}

std::string Upper(std::string word) {
  std::transform(word.begin(), word.end(), word.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
  return word;
}

}  // namespace

std::string SelectFault(std::string_view sql) {
  const Scan s = Words(sql);
  if (s.unterminated) return "a string, quoted name or comment is not closed";
  if (s.secondStatement) return "only one statement at a time";
  if (s.words.empty()) return "no statement";
  if (s.words.front() != "select" && s.words.front() != "with") {
    return "a SELECT query, not " + Upper(s.words.front());
  }
  for (const auto& w : s.words) {
    if (std::find(std::begin(kRefusedWords), std::end(kRefusedWords), w) != std::end(kRefusedWords)) {
      return "a query that only reads: " + Upper(w) + " is refused";
    }
  }
  return {};
}

}  // namespace runvane::fleet
