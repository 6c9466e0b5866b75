// The one shape `runvane-fleet sql` passes on: a single SELECT, or WITH ...
// SELECT, read before it reaches either database. The database's own
// guards (the read-only role and transaction, SQLite's authorizer) are what
// make the query harmless; this check turns every other statement away
// with one plain line first.
#pragma once

#include <string>
#include <string_view>

namespace runvane::fleet {

// Empty, or why the text is refused: "only one statement", "a SELECT
// query, not COPY". Strings, quoted names and comments are skipped as
// both databases read them (dollar quotes, E'' strings, nested comments).
std::string SelectFault(std::string_view sql);

}  // namespace runvane::fleet
