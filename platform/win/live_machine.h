// The machine this program runs on (Windows builds only).
#pragma once

#include <memory>

#include "platform/machine.h"

namespace runvane::platform {

std::unique_ptr<Machine> CreateLiveMachine();

}  // namespace runvane::platform
