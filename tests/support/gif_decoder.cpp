/*
 * Decodes a GIF held in memory with giflib, so that tests can compare pictures instead of file
 * bytes. Frames are painted in turn on one RGB canvas, and each result keeps a copy of the canvas
 * as it stood after its frame. A file that giflib rejects adds a test failure and returns an empty
 * result.
 */
#include "support/gif_decoder.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace lifebench::testing_support {

Decoded Decode(const std::vector<uint8_t>& file) {
  struct Source {
    const std::vector<uint8_t>* File;
    size_t At = 0;
  } source{&file};
  auto read = [](GifFileType* gif, GifByteType* out, int size) {
    auto* s = static_cast<Source*>(gif->UserData);
    // Near the end fewer bytes are left than asked for; the short count tells giflib that the data
    // ran out.
    size_t n = std::min(static_cast<size_t>(size), s->File->size() - s->At);
    std::memcpy(out, s->File->data() + s->At, n);
    s->At += n;
    return static_cast<int>(n);
  };
  int error = 0;
  GifFileType* gif = DGifOpen(&source, read, &error);
  Decoded d;
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
    ADD_FAILURE() << "giflib cannot read the file: " << GifErrorString(error);
    return d;
  }
  d.Width = gif->SWidth;
  d.Height = gif->SHeight;
  d.GlobalColours = gif->SColorMap ? gif->SColorMap->ColorCount : 0;
  // The loop extension comes before the first frame, which giflib gives it to.
  for (int i = 0; gif->ImageCount > 0 && i < gif->SavedImages[0].ExtensionBlockCount; ++i) {
    const ExtensionBlock& block = gif->SavedImages[0].ExtensionBlocks[i];
    if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
        std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0)
      d.Loops = true;
  }
  std::vector<uint8_t> shown(size_t(d.Width) * d.Height * 3, 0);
  // The canvas starts black and is not cleared between frames, so a frame smaller than the screen
  // keeps its surroundings from earlier ones.
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    // A frame's own colour table takes precedence over the global one.
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    const GifImageDesc& box = image.ImageDesc;
    for (int y = 0; y < box.Height; ++y)
      for (int x = 0; x < box.Width; ++x) {
        const GifColorType& c = map->Colors[image.RasterBits[y * box.Width + x]];
        // Three bytes per pixel: on a screen 10 wide, pixel (3, 0) of a box at left 2, top 1
        // starts at (10 + 2 + 3) * 3 = 45.
        uint8_t* p = &shown[(size_t(box.Top + y) * d.Width + box.Left + x) * 3];
        p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue;
      }
    d.Frames.push_back({box.Left, box.Top, box.Width, box.Height, control.DelayTime,
                        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap->ColorCount : 0,
                        shown});
  }
  DGifCloseFile(gif, &error);
  return d;
}

}  // namespace lifebench::testing_support
