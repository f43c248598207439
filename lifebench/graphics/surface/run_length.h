// A run-length codec for 8-bit data in flat memory with four escape codes
// chosen by the caller. Tokens (counts and word values low byte first):
//   LongByteRun  count16 value8     count copies of the byte
//   ShortByteRun count8  value8
//   LongWordRun  count16 value16    count copies of the two bytes
//   ShortWordRun count8  value16
// Any other byte stands for itself. A count of 0 stands for nothing. A
// decoder tests the codes in this order and takes the first that matches.
#pragma once

#include <cstdint>

namespace graphics {

// Encodes the bytes from source_offset up to source_end. Length receives the
// low 16 bits of the number of bytes written. Runs longer than a token's
// 65,535 units are split into several tokens.
void PackRuns(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
              uint32_t target_offset, uint32_t source_end, uint8_t long_byte_run,
              uint8_t short_byte_run, uint8_t long_word_run, uint8_t short_word_run,
              uint16_t& length);

// Decodes tokens until the target reaches target_end; a run that reaches past
// the end is cut there. Length receives the low 16 bits of the number of
// source bytes consumed. The stream is read through its selector only, so a
// stream that ends too early at worst faults.
void UnpackRuns(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
                uint32_t target_offset, uint32_t target_end, uint8_t long_byte_run,
                uint8_t short_byte_run, uint8_t long_word_run, uint8_t short_word_run,
                uint16_t& length);

}  // namespace graphics
