/// @file
/// A run-length codec for 8-bit data in flat memory, with four escape codes
/// chosen by the caller.
///
/// The token stream (counts and word values little-endian):
///
/// | token                               | bytes | stands for                      |
/// |-------------------------------------|-------|---------------------------------|
/// | LongByteRun, count16, value8        | 4     | count copies of the byte        |
/// | ShortByteRun, count8, value8        | 3     | count copies of the byte        |
/// | LongWordRun, count16, value16       | 5     | count copies of the two bytes   |
/// | ShortWordRun, count8, value16       | 4     | count copies of the two bytes   |
/// | any other byte                      | 1     | itself                          |
///
/// A count of 0 stands for nothing. A decoder compares a byte with the codes
/// in the order above and takes the first match, so a stream decodes to what
/// was encoded when the four codes differ. The encoder writes a code byte of
/// the data as a ShortByteRun of 1.
///
/// Every access goes through the selectors given, checked against their
/// limits; an end is an offset one past the last byte of its range.
#pragma once

#include <cstdint>

namespace lifebench::graphics {

/// Encodes the bytes from `source_offset` up to `source_end` into the target.
/// `length` receives the low 16 bits of the number of bytes written; the
/// target needs at most 3 bytes per source byte (a code byte) and fewer for
/// anything else. Runs longer than a token's 65,535 units are split.
void PackRuns(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
              uint32_t target_offset, uint32_t source_end, uint8_t long_byte_run,
              uint8_t short_byte_run, uint8_t long_word_run, uint8_t short_word_run,
              uint16_t& length);

/// Decodes tokens into the target until it reaches `target_end`; a run that
/// reaches past the end is cut there. `length` receives the low 16 bits of
/// the number of source bytes consumed. There is no source end: a stream
/// that ends before the target is full reads on until its selector's limit
/// stops the program (run-time error 216).
void UnpackRuns(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
                uint32_t target_offset, uint32_t target_end, uint8_t long_byte_run,
                uint8_t short_byte_run, uint8_t long_word_run, uint8_t short_word_run,
                uint16_t& length);

}  // namespace lifebench::graphics
