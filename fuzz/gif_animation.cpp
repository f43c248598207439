// GifAnimation writes a file giflib reads back, every frame inside the
// screen and at least the shortest delay long, and the pictures a viewer
// shows after each frame are the pictures added, in order (some left out,
// none changed), the last one last.
//
// Input: width - 1, height - 1, then steps of: a byte whose low two bits
// choose (0) a palette change (entry, 8-bit red, green, blue) or else
// (1 + byte / 4 % 8) pixel changes (x, y, value, each byte modulo its
// range); then the time step in hundredths of a second (byte % 8). Each
// step adds the picture.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lifebench/formats/gif_animation.h"

namespace {

using Rgb = std::vector<uint8_t>;

Rgb RgbOf(const std::vector<uint8_t>& pixels, const std::array<uint8_t, 768>& palette) {
  Rgb rgb;
  for (uint8_t v : pixels) rgb.insert(rgb.end(), &palette[v * 3u], &palette[v * 3u] + 3);
  return rgb;
}

struct Source {
  const std::vector<uint8_t>* File;
  size_t At = 0;
};

int Read(GifFileType* gif, GifByteType* out, int size) {
  auto* s = static_cast<Source*>(gif->UserData);
  size_t n = std::min(static_cast<size_t>(size), s->File->size() - s->At);
  std::memcpy(out, s->File->data() + s->At, n);
  s->At += n;
  return static_cast<int>(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  lifebench::fuzzing::Input in(input, size);
  const int width = in.Byte() % 48 + 1, height = in.Byte() % 48 + 1;
  std::vector<uint8_t> pixels(size_t(width) * height, 0);
  std::array<uint8_t, 768> palette{};
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 37);
  lifebench::formats::GifAnimation gif;
  std::vector<Rgb> added;
  uint32_t at = 0;
  while (!in.Empty() && added.size() < 200) {
    const uint8_t op = in.Byte();
    if (op % 4 == 0) {
      const uint8_t entry = in.Byte();
      for (int k = 0; k < 3; ++k) palette[entry * 3u + k] = in.Byte();
    } else {
      for (int n = op / 4 % 8 + 1; n > 0; --n) {
        const int x = in.Byte() % width, y = in.Byte() % height;
        pixels[size_t(y) * width + x] = in.Byte();
      }
    }
    at += in.Byte() % 8;
    if (!gif.Add(
            {static_cast<uint16_t>(width), static_cast<uint16_t>(height), pixels, palette, 1, 1},
            at))
      lifebench::fuzzing::Fail("a picture of the first size refused");
    added.push_back(RgbOf(pixels, palette));
  }
  std::vector<uint8_t> file;
  if (added.empty()) {
    if (gif.Finish(at, file)) lifebench::fuzzing::Fail("a file with no picture");
    return 0;
  }
  if (!gif.Finish(at + 1, file)) lifebench::fuzzing::Fail("Finish failed");

  Source source{&file};
  int error = 0;
  GifFileType* decoded = DGifOpen(&source, Read, &error);
  if (decoded == nullptr || DGifSlurp(decoded) != GIF_OK)
    lifebench::fuzzing::Fail("giflib cannot read the file: %s", GifErrorString(error));
  if (decoded->SWidth != width || decoded->SHeight != height)
    lifebench::fuzzing::Fail("screen %d x %d, not %d x %d", decoded->SWidth, decoded->SHeight,
                             width, height);
  Rgb shown(size_t(width) * height * 3, 0);
  size_t next = 0;  // the first added picture the next frame may show
  for (int i = 0; i < decoded->ImageCount; ++i) {
    const SavedImage& image = decoded->SavedImages[i];
    const GifImageDesc& box = image.ImageDesc;
    if (box.Left < 0 || box.Top < 0 || box.Width < 1 || box.Height < 1 ||
        box.Left + box.Width > width || box.Top + box.Height > height)
      lifebench::fuzzing::Fail("frame %d's box %d,%d %dx%d leaves the screen", i, box.Left, box.Top,
                               box.Width, box.Height);
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(decoded, i, &control);
    if (control.DelayTime < static_cast<int>(lifebench::formats::GifAnimation::kShortestDelayCs))
      lifebench::fuzzing::Fail("frame %d lasts %d cs", i, control.DelayTime);
    const ColorMapObject* map = box.ColorMap ? box.ColorMap : decoded->SColorMap;
    for (int y = 0; y < box.Height; ++y)
      for (int x = 0; x < box.Width; ++x) {
        const int v = image.RasterBits[y * box.Width + x];
        if (v >= map->ColorCount)
          lifebench::fuzzing::Fail("frame %d uses colour %d of %d", i, v, map->ColorCount);
        const GifColorType& c = map->Colors[v];
        uint8_t* p = &shown[(size_t(box.Top + y) * width + box.Left + x) * 3];
        p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue;
      }
    while (next < added.size() && added[next] != shown) ++next;
    if (next == added.size())
      lifebench::fuzzing::Fail("frame %d shows a picture never added after the one before", i);
    ++next;
  }
  if (shown != added.back()) lifebench::fuzzing::Fail("the last frame is not the last picture");
  DGifCloseFile(decoded, &error);
  return 0;
}
