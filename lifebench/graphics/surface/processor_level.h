/// @file
/// The processor level the library's fills and copies run their code for.
///
/// The row loops are compiled once per x86-64 level and the first call of
/// each picks the one for the highest level the processor runs. The
/// environment variable `LIFEBENCH_PROCESSOR_LEVEL` (`baseline`, `v2`, `v3`
/// or `v4`) lowers it, so that the tests and the benchmarks can run every
/// level's code on one machine; a level above the processor's is lowered to
/// the processor's own. DispatchLevel ignores any other value; a program
/// refuses it before it starts with ProcessorLevelSettingError's line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lifebench::graphics {

/// The x86-64 micro-architecture levels, lowest first.
enum class ProcessorLevel {
  kBaseline,  ///< x86-64: SSE2, 16-byte vectors.
  kV2,        ///< x86-64-v2: SSE4.2 and POPCNT.
  kV3,        ///< x86-64-v3: AVX2, 32-byte vectors.
  kV4,        ///< x86-64-v4: AVX-512, 64-byte vectors.
};

/// The environment variable that lowers the level.
inline constexpr char kProcessorLevelVariable[] = "LIFEBENCH_PROCESSOR_LEVEL";

/// The highest level this processor (and its operating system) runs.
ProcessorLevel HighestProcessorLevel();

/// The level the library's code runs at: the highest level, or the lower one
/// `LIFEBENCH_PROCESSOR_LEVEL` names. Read once, on the first call.
ProcessorLevel DispatchLevel();

/// The level a name (`baseline`, `v2`, `v3`, `v4`) stands for, if any.
std::optional<ProcessorLevel> ParseProcessorLevel(std::string_view name);

/// What is wrong with `value`, the value of `LIFEBENCH_PROCESSOR_LEVEL` (null
/// when it is not set), in one line for a program to refuse to start with:
/// `LIFEBENCH_PROCESSOR_LEVEL="V3" is not a processor level; it is baseline,
/// v2, v3 or v4`. Empty for the values DispatchLevel follows: none, the empty
/// one (both the highest level) and a level's name. The line shows the value
/// safe for a terminal: a byte outside printable ASCII, `"` and `\` as `\xHH`,
/// and no more than its first 32 bytes.
std::string ProcessorLevelSettingError(const char* value);

/// The level's name, as ParseProcessorLevel reads it.
const char* ProcessorLevelName(ProcessorLevel level);

}  // namespace lifebench::graphics
