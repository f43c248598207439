// The time of day as --time gives it: HH:MM:SS.hh, 00:00:00.00 to 23:59:59.99.
#pragma once

#include <string>
#include <string_view>

#include "lifebench/machine/host_clock.h"

namespace lifebench::app {

// False unless `text` is exactly two digits each of hours (0-23), minutes
// and seconds (0-59) and hundredths, in the form HH:MM:SS.hh.
bool ParseTimeOfDay(std::string_view text, machine::TimeOfDay& time);
std::string FormatTimeOfDay(const machine::TimeOfDay& time);

}  // namespace lifebench::app
