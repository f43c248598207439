/// @file
/// The protected-mode services module: its start-up makes LowMemSelector and
/// hooks the exit-procedure chain; its exit procedure undoes both.
#pragma once

#include <cstdint>

namespace pmode {

/// Base 0, limit FFFFFh: the first megabyte with offsets equal to linear
/// addresses. 0 when it could not be made.
extern uint16_t LowMemSelector;

/// The module's start-up, the first to pass to
/// machine::RuntimeSystem::Run(): makes LowMemSelector and hooks the
/// exit-procedure chain.
void Startup();

}  // namespace pmode
