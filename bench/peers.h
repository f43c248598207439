// The libraries a user would pick instead, set up on the same 8-bit pixels:
// SDL2 surfaces of SDL_PIXELFORMAT_INDEX8, SDL2_gfx on SDL2's software
// renderer over such a surface, pixman images of 8 bits per pixel, cairo
// image surfaces of one byte per pixel drawn without antialiasing. Also the
// pixel comparison that checks a peer draws what we draw; the plain host
// buffers the memory limits run on are in host_buffer.h.
#pragma once

#include <SDL.h>
#include <cairo.h>
#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "figures.h"
#include "host_buffer.h"

namespace lifebench::peers {

// One 256-entry palette for every peer surface: entry i is the grey (i, i, i),
// so a colour index and its RGB value name each other, and SDL's blits
// between two surfaces on it need no colour mapping.
inline SDL_Palette* GreyPalette() {
  static SDL_Palette* palette = [] {
    SDL_Palette* p = SDL_AllocPalette(256);
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i) {
      auto v = static_cast<Uint8>(i);
      colours[i] = {v, v, v, 255};
    }
    SDL_SetPaletteColors(p, colours, 0, 256);
    return p;
  }();
  return palette;
}

// SDL2_gfx's colour argument for palette index `colour`: bytes R, G, B, A in
// memory order, opaque so that the renderer draws without blending.
inline Uint32 GfxColour(uint8_t colour) { return 0xFF000000u | colour * 0x010101u; }

// An INDEX8 surface of its own pixels, cleared to 0.
class Surface8 {
 public:
  explicit Surface8(figures::Size size)
      : surface_(
            SDL_CreateRGBSurfaceWithFormat(0, size.Width, size.Height, 8, SDL_PIXELFORMAT_INDEX8)) {
    if (!surface_) throw std::runtime_error(SDL_GetError());
    SDL_SetSurfacePalette(surface_, GreyPalette());
    SDL_FillRect(surface_, nullptr, 0);
  }
  ~Surface8() { SDL_FreeSurface(surface_); }
  Surface8(const Surface8&) = delete;
  Surface8& operator=(const Surface8&) = delete;

  SDL_Surface* get() const { return surface_; }
  uint8_t* Pixels() const { return static_cast<uint8_t*>(surface_->pixels); }
  int Pitch() const { return surface_->pitch; }

 private:
  SDL_Surface* surface_;
};

// SDL2's software renderer drawing into an INDEX8 surface; SDL2_gfx draws through it.
class SoftwareRenderer {
 public:
  explicit SoftwareRenderer(figures::Size size)
      : target_(size), renderer_(SDL_CreateSoftwareRenderer(target_.get())) {
    if (!renderer_) throw std::runtime_error(SDL_GetError());
  }
  ~SoftwareRenderer() { SDL_DestroyRenderer(renderer_); }
  SoftwareRenderer(const SoftwareRenderer&) = delete;
  SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

  SDL_Renderer* get() const { return renderer_; }
  Surface8& Target() { return target_; }
  // Runs every queued drawing command, so a timed loop pays for all of them.
  void Flush() { SDL_RenderFlush(renderer_); }

 private:
  Surface8 target_;
  SDL_Renderer* renderer_;
};

// A pixman image of 8 bits per pixel (a8: the byte is kept as it is) over
// caller-owned pixels whose rows are `stride` bytes apart.
class Image8 {
 public:
  Image8(figures::Size size, uint8_t* pixels, int stride)
      : image_(pixman_image_create_bits(PIXMAN_a8, size.Width, size.Height,
                                        reinterpret_cast<uint32_t*>(pixels), stride)) {
    if (!image_) throw std::runtime_error("pixman_image_create_bits failed");
  }
  ~Image8() { pixman_image_unref(image_); }
  Image8(const Image8&) = delete;
  Image8& operator=(const Image8&) = delete;

  pixman_image_t* get() const { return image_; }

 private:
  pixman_image_t* image_;
};

// A cairo image surface of CAIRO_FORMAT_A8, cleared to 0, and a context that
// draws on it without antialiasing and with the SOURCE operator: every pixel
// a figure covers gets exactly the byte of its colour, as on our surfaces.
// Strokes are one pixel wide with square caps, so a segment covers both its
// end pixels; callers put figures on pixel centres (integer + 0.5).
class CairoA8 {
 public:
  explicit CairoA8(figures::Size size)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_A8, size.Width, size.Height)),
        cr_(cairo_create(surface_)) {
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error(cairo_status_to_string(cairo_status(cr_)));
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_line_width(cr_, 1.0);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
  }
  ~CairoA8() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  CairoA8(const CairoA8&) = delete;
  CairoA8& operator=(const CairoA8&) = delete;

  cairo_t* get() const { return cr_; }
  // Colour index c as the alpha byte c.
  void Colour(uint8_t c) { cairo_set_source_rgba(cr_, 0, 0, 0, c / 255.0); }
  // Completes any drawing still pending on the surface.
  void Flush() { cairo_surface_flush(surface_); }
  uint8_t* Pixels() const { return cairo_image_surface_get_data(surface_); }
  int Stride() const { return cairo_image_surface_get_stride(surface_); }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// How far two drawings agree: the pixels set (non-zero) in both with the same
// colour, over the pixels set in either. 1 means the same picture.
inline double Agreement(const uint8_t* a, int a_stride, const uint8_t* b, int b_stride,
                        figures::Size size) {
  std::size_t same = 0, either = 0;
  for (int y = 0; y < size.Height; ++y) {
    const uint8_t* ra = a + std::ptrdiff_t{y} * a_stride;
    const uint8_t* rb = b + std::ptrdiff_t{y} * b_stride;
    for (int x = 0; x < size.Width; ++x) {
      if (ra[x] == 0 && rb[x] == 0) continue;
      ++either;
      if (ra[x] == rb[x]) ++same;
    }
  }
  return either ? static_cast<double>(same) / static_cast<double>(either) : 1.0;
}

// The same with a pixel's neighbours allowed: the pixels set in either
// drawing that have a pixel of the same colour within one step (the eight
// neighbours or the pixel itself) in the other. Two line-drawing rules that
// differ only in where they put a step agree here.
inline double NearAgreement(const uint8_t* a, int a_stride, const uint8_t* b, int b_stride,
                            figures::Size size) {
  auto near = [size](const uint8_t* other, int stride, int x, int y, uint8_t colour) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= size.Width || ny >= size.Height) continue;
        if (other[std::ptrdiff_t{ny} * stride + nx] == colour) return true;
      }
    return false;
  };
  std::size_t found = 0, set = 0;
  for (int y = 0; y < size.Height; ++y)
    for (int x = 0; x < size.Width; ++x) {
      uint8_t ca = a[std::ptrdiff_t{y} * a_stride + x], cb = b[std::ptrdiff_t{y} * b_stride + x];
      if (ca != 0) {
        ++set;
        found += near(b, b_stride, x, y, ca);
      }
      if (cb != 0) {
        ++set;
        found += near(a, a_stride, x, y, cb);
      }
    }
  return set ? static_cast<double>(found) / static_cast<double>(set) : 1.0;
}

inline std::size_t SetPixels(const uint8_t* pixels, int stride, figures::Size size) {
  std::size_t n = 0;
  for (int y = 0; y < size.Height; ++y)
    for (int x = 0; x < size.Width; ++x) n += pixels[std::ptrdiff_t{y} * stride + x] != 0;
  return n;
}

}  // namespace lifebench::peers
