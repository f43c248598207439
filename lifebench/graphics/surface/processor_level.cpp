#include "lifebench/graphics/surface/processor_level.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace lifebench::graphics {
namespace {

constexpr const char* kNames[] = {"baseline", "v2", "v3", "v4"};

// The most of a refused value its line shows.
constexpr std::size_t kShownBytes = 32;

// `value` in quotes, safe to show on a terminal: a byte outside printable
// ASCII, and the quote and backslash, as \xHH.
std::string Quoted(std::string_view value) {
  std::string quoted = "\"";
  for (unsigned char c : value.substr(0, kShownBytes)) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      quoted += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      quoted += hex;
    }
  }
  quoted += '"';
  if (value.size() > kShownBytes) quoted += "...";
  return quoted;
}

}  // namespace

ProcessorLevel HighestProcessorLevel() {
#if defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();
  // The features each level adds that a compiler emits for it; the
  // built-in also checks that the system saves the wider registers.
  bool v2 = __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("ssse3") &&
            __builtin_cpu_supports("sse4.1") && __builtin_cpu_supports("sse4.2");
  bool v3 = v2 && __builtin_cpu_supports("avx") && __builtin_cpu_supports("avx2") &&
            __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
            __builtin_cpu_supports("fma");
  bool v4 = v3 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
            __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("avx512dq") &&
            __builtin_cpu_supports("avx512vl");
  if (v4) return ProcessorLevel::kV4;
  if (v3) return ProcessorLevel::kV3;
  if (v2) return ProcessorLevel::kV2;
#endif
  return ProcessorLevel::kBaseline;
}

ProcessorLevel DispatchLevel() {
  static const ProcessorLevel level = [] {
    ProcessorLevel highest = HighestProcessorLevel();
    const char* asked = std::getenv(kProcessorLevelVariable);
    std::optional<ProcessorLevel> named = ParseProcessorLevel(asked ? asked : "");
    return named ? std::min(*named, highest) : highest;
  }();
  return level;
}

std::optional<ProcessorLevel> ParseProcessorLevel(std::string_view name) {
  for (int i = 0; i < 4; ++i)
    if (name == kNames[i]) return static_cast<ProcessorLevel>(i);
  return std::nullopt;
}

std::string ProcessorLevelSettingError(const char* value) {
  if (value == nullptr || *value == '\0' || ParseProcessorLevel(value)) return {};
  return std::string(kProcessorLevelVariable) + "=" + Quoted(value) +
         " is not a processor level; it is baseline, v2, v3 or v4";
}

const char* ProcessorLevelName(ProcessorLevel level) { return kNames[static_cast<int>(level)]; }

}  // namespace lifebench::graphics
