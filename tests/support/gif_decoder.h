// Decodes an animated GIF the way a viewer shows it, for checking recordings.
#pragma once

#include <cstdint>
#include <vector>

namespace lifebench::testing_support {

// Each frame's box, delay and colour table size, and the picture a viewer
// shows after it.
struct Decoded {
  int Width = 0, Height = 0, GlobalColours = 0;
  bool Loops = false;
  struct Frame {
    int Left, Top, Width, Height, DelayCs, Colours;  // Colours 0: the global table
    std::vector<uint8_t> Shown;                      // RGB per pixel
  };
  std::vector<Frame> Frames;
};

// Adds a test failure when giflib cannot read the file.
Decoded Decode(const std::vector<uint8_t>& file);

}  // namespace lifebench::testing_support
