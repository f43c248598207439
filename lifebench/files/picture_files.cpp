/*
 * Carries pictures between surfaces and PNG or PCX files. Saving copies the surface into a flat
 * pixel array, encodes that in memory and hands the finished bytes to the output writer. Loading
 * goes the other way: ReadFile fetches the bytes, Read runs the decoder it is given, and ToBoard
 * fills a new board. The two formats share this path and differ only in the decoder passed in.
 * Failures come back as false with the reason in the caller's error string.
 */
#include "lifebench/files/picture_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <vector>

#include "lifebench/formats/pcx_reader.h"
#include "lifebench/formats/pcx_writer.h"
#include "lifebench/formats/png_reader.h"
#include "lifebench/formats/png_writer.h"
#include "lifebench/host/output_file.h"
#include "lifebench/machine/access/cpu.h"

namespace lifebench::files {
namespace {

// A picture file larger than this is no 256-colour picture of 1200 rows.
constexpr std::streamoff kLargestFile = 256 << 20;

bool Refuse(std::string& error, const std::string& path, const std::string& reason) {
  error = path + ": " + reason;
  return false;
}

// The surface's pixels, row by row, read through its own GetPixel so that
// a banked screen reads right.
formats::IndexedImage Pixels(graphics::Surface& surface, const PictureInfo& info,
                             std::vector<uint8_t>& pixels) {
  // MaxX and MaxY are the last valid coordinates, hence the + 1: a MaxX of 319 means 320 pixels a
  // row.
  const auto width = static_cast<uint16_t>(surface.MaxX + 1);
  const auto height = static_cast<uint16_t>(surface.MaxY + 1);
  pixels.resize(size_t{width} * height);
  for (uint16_t y = 0; y < height; ++y)
    for (uint16_t x = 0; x < width; ++x)
      pixels[size_t{y} * width + x] =
          surface.GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
  // The image only borrows the pixels, so the caller's vector has to stay alive and unchanged
  // until the encoder is done.
  return {width, height, pixels, info.Colours, info.PerUnitX, info.PerUnitY};
}

bool HasPixels(const graphics::Surface& surface) {
  return surface.MemoryKind != graphics::kNoMemory && surface.MaxX >= 0 && surface.MaxY >= 0;
}

// The pixel's shape in its lowest terms; PCX keeps it as dots per inch, 12
// a unit, in 16 bits, and a shape too fine for that is written square.
PictureInfo ForPcx(PictureInfo info) {
  // 12 and 10 share the divisor 2 and become 6 and 5, which PCX keeps as 72 and 60 dots per inch.
  // The divisor is 0 only when both values are 0; that case skips the division and ends up square
  // below.
  const uint32_t common = std::gcd(info.PerUnitX, info.PerUnitY);
  if (common > 0) info.PerUnitX /= common, info.PerUnitY /= common;
  // 65535 / 12 is 5461, the largest unit count whose dots per inch still fit 16 bits.
  if (info.PerUnitX == 0 || info.PerUnitY == 0 || info.PerUnitX > 65535 / 12 ||
      info.PerUnitY > 65535 / 12)
    info.PerUnitX = info.PerUnitY = 1;
  return info;
}

// Reads a regular file whole; a folder, a device or a pipe is refused
// before any read.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  std::error_code code;
  const std::filesystem::file_status status = std::filesystem::status(path, code);
  if (code) return Refuse(error, path, code.message());
  if (!std::filesystem::is_regular_file(status)) return Refuse(error, path, "not a regular file");
  // Opening at the end lets tellg() give the size, which is checked before any memory is taken for
  // the contents.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return Refuse(error, path, std::strerror(errno));
  const std::streamoff size = in.tellg();
  if (size < 0) return Refuse(error, path, "cannot be read");
  if (size > kLargestFile) return Refuse(error, path, "too large for a picture file");
  bytes.resize(static_cast<size_t>(size));
  in.seekg(0);
  // Asks for exactly the measured size, so a file that has shrunk since then fails here instead of
  // leaving zero bytes at the tail.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
    return Refuse(error, path, "cannot be read");
  return true;
}

// Moves a decoded picture into a new board of its size.
bool ToBoard(formats::DecodedImage& image, Picture& picture, std::string& error) {
  // The picture is assigned only after the board exists and is filled, so a failed load leaves the
  // caller's previous board and info as they were.
  graphics::OwnedSurface board = graphics::NewBoard(image.Width, image.Height);
  if (!board) {
    error = "no memory for a " + std::to_string(image.Width) + " x " +
            std::to_string(image.Height) + " board";
    return false;
  }
  const auto size = static_cast<uint32_t>(image.Pixels.size());
  std::memcpy(machine::cpu::WriteRange(board->Selector, board->BaseOffset, size),
              image.Pixels.data(), size);
  // The board's palette has 6 bits a component, so 255 becomes 63. Info below keeps the full 8
  // bits from the file.
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      board->Palette[i][c] = static_cast<uint8_t>(image.Palette[3 * i + c] >> 2);
  picture.Board = std::move(board);
  picture.Info = {image.Palette, image.PerUnitX, image.PerUnitY};
  return true;
}

using Decoder = bool (*)(std::span<const uint8_t>, const formats::ImageLimits&,
                         formats::DecodedImage&, std::string&);

// The decoder applies the row limit before ToBoard asks for a board, and && skips ToBoard when
// decoding fails. The reason carries no path here, as the bytes may come from memory.
bool Read(Decoder decode, std::span<const uint8_t> file, Picture& picture, std::string& error) {
  formats::DecodedImage image;
  return decode(file, formats::ImageLimits{65535, graphics::kMaxRows}, image, error) &&
         ToBoard(image, picture, error);
}

bool Load(Decoder decode, const std::string& path, Picture& picture, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes, error)) return false;
  // ReadFile has already put the path in its own reasons; those from Read get it here.
  if (Read(decode, bytes, picture, error)) return true;
  error = path + ": " + error;
  return false;
}

}  // namespace

Palette PaletteOf(const graphics::Surface& surface) {
  Palette palette;
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) {
      // Copying the top two bits into the bottom stretches 0 to 63 over the whole 0 to 255: 63
      // gives 252 + 3 = 255 and 32 gives 128 + 2 = 130. Shifting right by 2, as ToBoard does,
      // returns the original value.
      const uint8_t v = surface.Palette[i][c] & 63;
      palette[3 * i + c] = static_cast<uint8_t>(v << 2 | v >> 4);
    }
  return palette;
}

bool SavePng(graphics::Surface& surface, const PictureInfo& info, const std::string& path,
             std::string& error) {
  if (!HasPixels(surface)) return Refuse(error, path, "the surface has no pixels");
  std::vector<uint8_t> pixels, file;
  if (!formats::EncodePng(Pixels(surface, info, pixels), file))
    return Refuse(error, path, "no memory to encode the picture");
  return host::WriteOutputFile(path, file.data(), file.size(), error);
}

bool SavePcx(graphics::Surface& surface, const PictureInfo& info, const std::string& path,
             std::string& error) {
  if (!HasPixels(surface)) return Refuse(error, path, "the surface has no pixels");
  std::vector<uint8_t> pixels;
  // Only the copy from ForPcx has its pixel shape reduced; the caller's info stays unchanged.
  const std::vector<uint8_t> file = formats::EncodePcx(Pixels(surface, ForPcx(info), pixels));
  return host::WriteOutputFile(path, file.data(), file.size(), error);
}

bool ReadPng(std::span<const uint8_t> file, Picture& picture, std::string& error) {
  return Read(formats::DecodePng, file, picture, error);
}
bool ReadPcx(std::span<const uint8_t> file, Picture& picture, std::string& error) {
  return Read(formats::DecodePcx, file, picture, error);
}
bool LoadPng(const std::string& path, Picture& picture, std::string& error) {
  return Load(formats::DecodePng, path, picture, error);
}
bool LoadPcx(const std::string& path, Picture& picture, std::string& error) {
  return Load(formats::DecodePcx, path, picture, error);
}

}  // namespace lifebench::files
