// How text taken from the machine goes into each report format. Every text
// a writer inserts (header facts, information keys and values, list items)
// passes through the one function of its format here; fixed fragments do
// not. The input is UTF-8; a malformed byte counts as U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace runvane::reports {

// Inside a JSON string: \" \\ \n \r, every other control character as
// \u00XX ("a<TAB>b" -> "a\u0009b"), all else as UTF-8.
std::string JsonEscape(std::string_view text);

// Element content of XML 1.0: & < > " ' as entities, CR as "&#13;" (a
// parser would turn a raw CR into LF); characters XML 1.0 forbids (control
// characters other than tab, LF and CR; surrogates; U+FFFE, U+FFFF) are
// dropped, since no escape can carry them.
std::string XmlEscape(std::string_view text);

// An XML element name from a report key: characters outside letters,
// digits, "_", "-" and "." become "_", and a name that does not start with
// a letter or "_" gets one in front: "cpu_(x86)" -> "cpu__x86_", "3d" -> "_3d".
std::string XmlElementName(std::string_view name);

// Text of an HTML page: & < > " ' as references; characters HTML forbids in
// a document (control characters other than tab, LF, FF and CR, the C1
// range, surrogates and noncharacters) are dropped.
std::string HtmlEscape(std::string_view text);

// The inside of a quoted CSV cell: quotes doubled. A cell that would start
// with = + - @ tab or CR gets a leading apostrophe, so that a spreadsheet
// shows "=HYPERLINK(...)" as text instead of running it.
std::string CsvCellText(std::string_view text);

// The text with malformed UTF-8 replaced by U+FFFD: what a UTF-8 file of
// the report holds.
std::string ValidUtf8(std::string_view text);

}  // namespace runvane::reports
