/// @file
/// The protected-mode services module: its start-up makes LowMemSelector and
/// hooks the exit-procedure chain; its exit procedure undoes both.
#pragma once

#include <cstdint>

#include "lifebench/machine/access/far_pointer.h"
#include "lifebench/rtl/module_data.h"

namespace lifebench::pmode {

/// The module's variables.
struct ServicesVariables {
  /// Base 0, limit FFFFFh: the first megabyte with offsets equal to linear
  /// addresses. 0 when it could not be made.
  uint16_t LowMemSelector = 0;
  machine::FarPointer SavedExitProc;  ///< the exit-procedure chain's head before
};
/// The module's variables, loaded with their initial values at every start.
inline rtl::ModuleData<ServicesVariables> Services;

/// The module's start-up, the first to pass to
/// rtl::RuntimeSystem::Run(): makes LowMemSelector and hooks the
/// exit-procedure chain.
void Startup();

}  // namespace lifebench::pmode
