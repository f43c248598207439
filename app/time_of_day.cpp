/*
 * Turns a fixed-width time text into its four fields and back, rejecting a text whose length,
 * separators or ranges are off.
 */
#include "app/time_of_day.h"

#include <cstdio>

namespace lifebench::app {
namespace {

// The two decimal digits at text[at], or -1.
int TwoDigits(std::string_view text, std::size_t at) {
  char a = text[at], b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

}  // namespace

bool ParseTimeOfDay(std::string_view text, machine::TimeOfDay& time) {
  // The length is tested first, so the fixed positions read here and in TwoDigits lie inside the
  // text.
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return false;
  int hours = TwoDigits(text, 0), minutes = TwoDigits(text, 3), seconds = TwoDigits(text, 6),
      hundredths = TwoDigits(text, 9);
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 ||
      hundredths < 0)
    return false;
  // Reached with all four fields checked, so a failed parse leaves time as it was.
  time = {static_cast<uint8_t>(hours), static_cast<uint8_t>(minutes), static_cast<uint8_t>(seconds),
          static_cast<uint8_t>(hundredths)};
  return true;
}

std::string FormatTimeOfDay(const machine::TimeOfDay& time) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u.%02u", unsigned{time.Hours},
                unsigned{time.Minutes}, unsigned{time.Seconds}, unsigned{time.Hundredths});
  return text;
}

}  // namespace lifebench::app
