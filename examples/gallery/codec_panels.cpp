#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "lifebench/files/picture_files.h"
#include "lifebench/graphics/surface/pcx_runs.h"
#include "lifebench/graphics/surface/run_length.h"
#include "panels.h"

namespace gallery {
namespace {

using lifebench::graphics::Surface;

constexpr uint16_t kSide = 88;  // the boards are kSide × kSide

// Bands of colour with circles across them: long runs, and short ones.
void DrawSource(Surface& s) {
  for (int16_t y = 0; y < kSide; ++y)
    s.HLine(0, kSide - 1, y, static_cast<uint8_t>(kDeepGreen + y / 30));
  for (int16_t r = 6; r < 44; r = static_cast<int16_t>(r + 6))
    s.Circle(44, 44, r, static_cast<uint8_t>(kRed + r / 6 % 8));
  s.FillRect(10, 60, 30, 80, kWhite);
}

// Encodes the source board with `pack` into a block, decodes the block with
// `unpack` into a second board and shows both, with the sizes under them.
// Each takes (from selector, from offset, to selector, to offset, end, length).
using Codec = std::function<void(uint16_t, uint32_t, uint16_t, uint32_t, uint32_t, uint16_t&)>;

// True when the two boards hold the same pixels.
bool SamePixels(Surface& a, Surface& b) {
  for (int16_t y = 0; y < kSide; ++y)
    for (int16_t x = 0; x < kSide; ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
  return true;
}

void RoundTrip(Surface& s, const Codec& pack, const Codec& unpack) {
  const OwnedSurface source = Board(kSide, kSide);
  const OwnedSurface decoded = Board(kSide, kSide);
  DrawSource(*source);
  const uint32_t bytes = uint32_t{kSide} * kSide;
  const uint16_t encoded = NewBlock(3 * bytes);  // room for the worst case of either codec
  uint16_t length = 0;
  pack(source->Selector, source->BaseOffset, encoded, 0, source->BaseOffset + bytes, length);
  uint16_t consumed = 0;
  unpack(encoded, 0, decoded->Selector, decoded->BaseOffset, decoded->BaseOffset + bytes, consumed);
  s.CopyRect(8, 30, *source, 0, 0, kSide - 1, kSide - 1);
  s.CopyRect(104, 30, *decoded, 0, 0, kSide - 1, kSide - 1);
  s.DrawText(8, 10, "board", kWhite);
  s.DrawText(104, 10, "decoded", kWhite);
  char line[48];
  std::snprintf(line, sizeof line, "%u bytes", static_cast<unsigned>(bytes));
  s.DrawText(8, 130, line, kGrey);
  std::snprintf(line, sizeof line, "packed: %u bytes", static_cast<unsigned>(length));
  s.DrawText(8, 145, line, kWhite);
  std::snprintf(line, sizeof line, "read back: %u bytes", static_cast<unsigned>(consumed));
  s.DrawText(8, 160, line, kWhite);
  const bool same = SamePixels(*source, *decoded);
  s.DrawText(8, 185, same ? "the same picture" : "pictures differ", same ? kGreen : kRed);
}

// A private directory of its own under the system's temporary one (made by
// mkdtemp, so no other user's file or link can stand in for it); empty when
// none can be made.
std::filesystem::path PrivateDirectory() {
  std::error_code error;
  const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  if (error) return {};
  std::string name = (temporary / "gallery-XXXXXX").string();
  return mkdtemp(name.data()) != nullptr ? std::filesystem::path(name) : std::filesystem::path();
}

// The board saved as `path` and loaded back; the file's size in `bytes`.
// False, with the reason in `error`, when either fails.
bool SaveAndLoad(Surface& board, const lifebench::files::PictureInfo& info,
                 const std::filesystem::path& path, lifebench::files::Picture& loaded,
                 uintmax_t& bytes, std::string& error) {
  namespace files = lifebench::files;
  const bool png = path.extension() == ".png";
  if (!(png ? files::SavePng : files::SavePcx)(board, info, path.string(), error)) return false;
  std::error_code size_error;
  bytes = std::filesystem::file_size(path, size_error);
  return (png ? files::LoadPng : files::LoadPcx)(path.string(), loaded, error);
}

}  // namespace

void PcxRoundTrip(Surface& s, lifebench::graphics::ScreenSurface&) {
  RoundTrip(s, lifebench::graphics::PackPcxRuns, lifebench::graphics::UnpackPcxRuns);
}

void FileRoundTrip(Surface& s, lifebench::graphics::ScreenSurface& screen) {
  const OwnedSurface source = Board(kSide, kSide);
  DrawSource(*source);
  s.CopyRect(8, 30, *source, 0, 0, kSide - 1, kSide - 1);
  s.DrawText(8, 10, "board", kWhite);
  const std::filesystem::path dir = PrivateDirectory();
  if (dir.empty()) {
    std::fprintf(stderr, "gallery: no temporary directory to save the files in\n");
    s.DrawText(8, 145, "no temporary directory", kRed);
    PanelFailed();
    return;
  }
  lifebench::files::PictureInfo info;
  info.Colours = lifebench::files::PaletteOf(screen);
  lifebench::files::Picture png, pcx;
  uintmax_t png_bytes = 0, pcx_bytes = 0;
  std::string error;
  const bool done = SaveAndLoad(*source, info, dir / "board.png", png, png_bytes, error) &&
                    SaveAndLoad(*source, info, dir / "board.pcx", pcx, pcx_bytes, error);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  if (!done) {
    std::fprintf(stderr, "gallery: %s\n", error.c_str());
    s.DrawText(8, 145, "not saved or loaded", kRed);
    PanelFailed();
    return;
  }
  s.CopyRect(104, 30, *pcx.Board, 0, 0, kSide - 1, kSide - 1);
  s.DrawText(104, 10, "from .pcx", kWhite);
  char line[48];
  std::snprintf(line, sizeof line, ".png: %ju bytes", png_bytes);
  s.DrawText(8, 145, line, kWhite);
  std::snprintf(line, sizeof line, ".pcx: %ju bytes", pcx_bytes);
  s.DrawText(8, 160, line, kWhite);
  const bool same = SamePixels(*source, *png.Board) && SamePixels(*source, *pcx.Board) &&
                    png.Info.Colours == info.Colours && pcx.Info.Colours == info.Colours;
  s.DrawText(8, 185, same ? "both read back the same" : "pictures differ", same ? kGreen : kRed);
  if (!same) {
    std::fprintf(stderr, "gallery: a board saved and loaded back came back changed\n");
    PanelFailed();
  }
}

void RunLengthRoundTrip(Surface& s, lifebench::graphics::ScreenSurface&) {
  // The four codes: bytes the picture does not use much.
  constexpr uint8_t kLongByte = 0xF0, kShortByte = 0xF1, kLongWord = 0xF2, kShortWord = 0xF3;
  RoundTrip(
      s,
      [](uint16_t from, uint32_t offset, uint16_t to, uint32_t to_offset, uint32_t end,
         uint16_t& length) {
        lifebench::graphics::PackRuns(from, offset, to, to_offset, end, kLongByte, kShortByte,
                                      kLongWord, kShortWord, length);
      },
      [](uint16_t from, uint32_t offset, uint16_t to, uint32_t to_offset, uint32_t end,
         uint16_t& length) {
        lifebench::graphics::UnpackRuns(from, offset, to, to_offset, end, kLongByte, kShortByte,
                                        kLongWord, kShortWord, length);
      });
}

}  // namespace gallery
