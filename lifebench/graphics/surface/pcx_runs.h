// The PCX image format's run-length scheme over one continuous byte range: a
// byte of C0h or more carries a repeat count (0 to 63) in its low six bits and
// is followed by the value; any lower byte stands for itself.
#pragma once

#include <cstdint>

namespace graphics {

// Encodes the bytes from source_offset up to source_end; Length receives the
// low 16 bits of the number of bytes written.
void PackPcxRuns(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
                 uint32_t target_offset, uint32_t source_end, uint16_t& length);

// Decodes tokens until the target reaches target_end, cutting a run that
// reaches past it; Length receives the low 16 bits of the source bytes
// consumed. The stream is read through its selector only.
void UnpackPcxRuns(uint16_t source_selector, uint32_t source_offset, uint16_t target_selector,
                   uint32_t target_offset, uint32_t target_end, uint16_t& length);

}  // namespace graphics
