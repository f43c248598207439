/// @file
/// The PCX image format's run-length scheme over one continuous byte range.
///
/// | first byte | then       | stands for                                  |
/// |------------|------------|---------------------------------------------|
/// | 00h - BFh  |            | itself                                      |
/// | C0h - FFh  | value byte | (first AND 3Fh) copies of value; C0h: none  |
///
/// Every access goes through the selectors given, checked against their
/// limits; an end is an offset one past the last byte of its range.
#pragma once

#include <cstdint>

namespace lifebench::graphics {

/// Encodes the bytes from `source_offset` up to `source_end`, runs of up to
/// 63; a single byte of C0h or more becomes C1h and the byte. `length`
/// receives the low 16 bits of the number of bytes written (at most twice
/// the source's).
void PackPcxRuns(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
                 uint32_t target_offset, uint32_t source_end, uint16_t& length);

/// Decodes tokens into the target until it reaches `target_end`, cutting a
/// run that reaches past it. `length` receives the low 16 bits of the number
/// of source bytes consumed. There is no source end: a short stream reads on
/// until its selector's limit stops the program (run-time error 216).
void UnpackPcxRuns(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
                   uint32_t target_offset, uint32_t target_end, uint16_t& length);

}  // namespace lifebench::graphics
