#include "reports/info_texts.h"

namespace runvane::reports {

// The hardware and OS text builders are not in this tree yet: until they
// are, both summaries are empty and the reports show their headings alone.
InfoTexts SystemInfoTexts(const platform::Machine&) { return {}; }

}  // namespace runvane::reports
