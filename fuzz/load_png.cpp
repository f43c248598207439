// DecodePng and ReadPng on any bytes (the file), checked as
// picture_reader_checks.h says; the fuzz build reads past wrong checksums,
// so that mutated chunks are decoded, not merely refused.
#include <cstdint>

#include "fuzz/picture_reader_checks.h"
#include "lifebench/formats/png_reader.h"
#include "lifebench/formats/png_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  using namespace lifebench;
  fuzzing::CheckPictureReader({input, size}, formats::DecodePng, formats::EncodePng,
                              files::ReadPng);
  return 0;
}
