// The live machine's fact families, one reader each (fact_*_win.cpp). Each
// asks Windows afresh and leaves a field empty where its call fails.
#pragma once

#include "platform/facts/session.h"

namespace runvane::platform {

SessionFacts ReadSessionFacts();  // fact_session_win.cpp

}  // namespace runvane::platform
