// Small boards for pixel-exact surface tests: pictures of a surface as rows
// of characters, boards fenced by guard pixels, and buffers in flat memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lifebench/graphics/surface/surface.h"
#include "lifebench/machine/access/cpu.h"
#include "lifebench/pmode/flat_memory.h"
#include "support/machine_fixture.h"

namespace lifebench::testing_support {

// One character per pixel: '.' for colour 0, else the colour's low hex digit.
inline std::vector<std::string> Picture(graphics::Surface& s) {
  std::vector<std::string> rows;
  for (int y = 0; y <= s.MaxY; ++y) {
    std::string row;
    for (int x = 0; x <= s.MaxX; ++x) {
      uint8_t c = s.GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
      row += c == 0 ? '.' : "0123456789abcdef"[c & 15];
    }
    rows.push_back(row);
  }
  return rows;
}

// Colours each pixel (x + 3 y + seed) mod 251, plus 1 so none is 0.
inline void Pattern(graphics::Surface& s, int seed = 0) {
  for (int y = 0; y <= s.MaxY; ++y)
    for (int x = 0; x <= s.MaxX; ++x)
      s.PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y),
                 static_cast<uint8_t>((x + 3 * y + seed) % 251 + 1));
}

class SurfaceTest : public MachineTest {
 protected:
  static constexpr uint16_t kGuardWidth = 3;
  static constexpr uint8_t kGuardColour = 0xEE;

  ~SurfaceTest() override {
    for (auto& s : surfaces_) s->Done();
    for (uint16_t selector : buffers_) pmode::FreeFlat(selector);
  }

  graphics::Surface& Board(uint16_t width, uint16_t height) {
    surfaces_.push_back(std::make_unique<graphics::Surface>());
    EXPECT_TRUE(surfaces_.back()->Allocate(width, height));
    return *surfaces_.back();
  }

  // A width x height view in the middle of a board whose other pixels, and
  // the bytes past each view row, hold kGuardColour.
  graphics::Surface& GuardedBoard(uint16_t width, uint16_t height) {
    graphics::Surface& outer = Board(width + 2 * kGuardWidth, height + 2 * kGuardWidth);
    pmode::FillFlat(outer.Selector, 0, uint32_t{outer.BytesPerRow} * outer.Height, kGuardColour);
    surfaces_.push_back(std::make_unique<graphics::Surface>());
    graphics::Surface& view = *surfaces_.back();
    view.SetView(outer, kGuardWidth, kGuardWidth, width, height);
    for (int y = 0; y < height; ++y)
      pmode::FillFlat(view.Selector, view.AddressOf(0, static_cast<int16_t>(y)), width, 0);
    guarded_.push_back({&outer, &view});
    return view;
  }

  // Every guard pixel around every guarded board still holds kGuardColour.
  void ExpectGuardsIntact() {
    for (auto [outer, view] : guarded_) {
      int gx = kGuardWidth, gy = kGuardWidth, w = view->MaxX + 1, h = view->MaxY + 1;
      for (int y = 0; y <= outer->MaxY; ++y)
        for (int x = 0; x <= outer->MaxX; ++x) {
          if (x >= gx && x < gx + w && y >= gy && y < gy + h) continue;
          uint8_t c = outer->GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
          ASSERT_EQ(c, kGuardColour) << "guard pixel (" << x - gx << ", " << y - gy << ")";
        }
    }
  }

  // A zero-filled flat block of `size` bytes, freed with the fixture.
  pmode::FlatPointer Buffer(uint32_t size) {
    uint16_t selector;
    pmode::AllocFlat(selector, size);
    EXPECT_NE(selector, 0);
    pmode::FillFlat(selector, 0, size, 0);
    buffers_.push_back(selector);
    return {0, selector};
  }
  pmode::FlatPointer Buffer(const std::vector<uint8_t>& bytes) {
    pmode::FlatPointer p = Buffer(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty())
      std::memcpy(machine::cpu::WriteRange(p.Selector, 0, static_cast<uint32_t>(bytes.size())),
                  bytes.data(), bytes.size());
    return p;
  }
  static std::vector<uint8_t> ReadBytes(pmode::FlatPointer p, uint32_t count) {
    const uint8_t* host = machine::cpu::ReadRange(p.Selector, p.Offset, count);
    return {host, host + count};
  }

 private:
  std::vector<std::unique_ptr<graphics::Surface>> surfaces_;
  std::vector<uint16_t> buffers_;
  std::vector<std::pair<graphics::Surface*, graphics::Surface*>> guarded_;
};

}  // namespace lifebench::testing_support
