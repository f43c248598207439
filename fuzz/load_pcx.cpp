// DecodePcx and ReadPcx on any bytes (the file), checked as
// picture_reader_checks.h says.
#include <cstdint>

#include "fuzz/picture_reader_checks.h"
#include "lifebench/formats/pcx_reader.h"
#include "lifebench/formats/pcx_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  using namespace lifebench;
  fuzzing::CheckPictureReader(
      {input, size}, formats::DecodePcx,
      [](const formats::IndexedImage& image, std::vector<uint8_t>& file) {
        file = formats::EncodePcx(image);
        return true;
      },
      files::ReadPcx);
  return 0;
}
