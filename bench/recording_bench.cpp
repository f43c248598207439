// The recorder's and the terminal monitor's work per frame, on frames of a
// Life run (a 25 % random board, then 7 generations a frame, about what a
// release run shows at 50 frames a second):
//
//   BM_GifFrame/320x200/whole_frames  giflib writing every frame whole in the
//                                     256-colour table: the plain way, the peer
//   BM_GifFrame/320x200/changed_box   GifAnimation: the changed box in the
//                                     smallest table; vs_whole_frames is the
//                                     peer's time over ours, bytes_per_frame the size
//   BM_TerminalPicture/...            LayOutPicture and Paint of one frame on a
//                                     terminal of the size named, beside
//                                     BM_FrameCopy (memcpy of the frame) as a floor
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "lifebench/formats/gif_animation.h"
#include "lifebench/host/monitor/terminal_painter.h"
#include "lifebench/host/monitor/terminal_picture.h"
#include "side_by_side.h"

namespace lifebench {
namespace {

constexpr int kWidth = 320, kHeight = 200, kFrames = 60, kGenerationsPerFrame = 7;

// The frames of a Life run on a plain host board, black and cyan in entries 0 and 1.
const std::vector<std::vector<uint8_t>>& LifeFrames() {
  static const std::vector<std::vector<uint8_t>> frames = [] {
    std::vector<uint8_t> board(kWidth * kHeight), next(board.size());
    std::mt19937 random(1234);
    for (uint8_t& cell : board) cell = random() % 4 == 0;
    std::vector<std::vector<uint8_t>> out;
    for (int f = 0; f < kFrames; ++f) {
      out.push_back(board);
      for (int g = 0; g < kGenerationsPerFrame; ++g) {
        for (int y = 1; y < kHeight - 1; ++y)
          for (int x = 1; x < kWidth - 1; ++x) {
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
              for (int dx = -1; dx <= 1; ++dx) n += board[(y + dy) * kWidth + x + dx];
            n -= board[y * kWidth + x];
            next[y * kWidth + x] = n == 3 || (n == 2 && board[y * kWidth + x]);
          }
        board.swap(next);
      }
    }
    return out;
  }();
  return frames;
}

std::array<uint8_t, 768> LifePalette() {
  std::array<uint8_t, 768> palette{};
  palette[4] = palette[5] = 255;  // entry 1: cyan
  return palette;
}

int AppendTo(GifFileType* gif, const GifByteType* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + size);
  return size;
}

void BM_GifWholeFrames(benchmark::State& state) {
  const auto& frames = LifeFrames();
  const auto palette = LifePalette();
  std::vector<GifColorType> colours(256);
  for (int i = 0; i < 256; ++i)
    colours[i] = {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]};
  size_t bytes = 0;
  double seconds = side_by_side::TimeLoop(state, [&] {
    std::vector<uint8_t> file;
    int error = 0;
    GifFileType* gif = EGifOpen(&file, AppendTo, &error);
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map);
    for (const auto& frame : frames) {
      GraphicsControlBlock control{DISPOSE_DO_NOT, false, 2, NO_TRANSPARENT_COLOR};
      GifByteType extension[4];
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE,
                       static_cast<int>(EGifGCBToExtension(&control, extension)), extension);
      EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr);
      for (int y = 0; y < kHeight; ++y)
        EGifPutLine(gif, const_cast<GifPixelType*>(&frame[y * kWidth]), kWidth);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  });
  side_by_side::RecordBaseline("gif_whole_frames", seconds);
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / kFrames;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrames);
}

void BM_GifChangedBox(benchmark::State& state) {
  const auto& frames = LifeFrames();
  const auto palette = LifePalette();
  size_t bytes = 0;
  double seconds = side_by_side::TimeLoop(state, [&] {
    formats::GifAnimation gif;
    uint32_t at = 0;
    for (const auto& frame : frames) gif.Add({kWidth, kHeight, frame, palette, 6, 5}, at += 2);
    std::vector<uint8_t> file;
    gif.Finish(at + 2, file);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  });
  side_by_side::ReportRatio(state, "vs_whole_frames", "gif_whole_frames", seconds);
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / kFrames;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrames);
}

machine::video::Frame FrameOf(const std::vector<uint8_t>& pixels) {
  machine::video::Frame frame;
  frame.Mode.Graphics = true;
  frame.Mode.Width = kWidth;
  frame.Mode.Height = kHeight;
  frame.Mode.BytesPerRow = kWidth;
  frame.Pixels = pixels;
  frame.Dac[4] = frame.Dac[5] = 63;
  return frame;
}

void BM_FrameCopy(benchmark::State& state) {
  const auto& frames = LifeFrames();
  std::vector<uint8_t> copy(kWidth * kHeight);
  size_t k = 0;
  double seconds = side_by_side::TimeLoop(state, [&] {
    std::memcpy(copy.data(), frames[k++ % kFrames].data(), copy.size());
    benchmark::DoNotOptimize(copy.data());
  });
  side_by_side::RecordBaseline("frame_copy", seconds);
}

// One frame after another laid out and painted, as the monitor does 30 times a second.
void BM_TerminalPicture(benchmark::State& state, int columns, int rows) {
  std::vector<machine::video::Frame> frames;
  for (const auto& pixels : LifeFrames()) frames.push_back(FrameOf(pixels));
  host::monitor::TerminalPainter painter;
  size_t k = 0, bytes = 0;
  double seconds = side_by_side::TimeLoop(state, [&] {
    auto picture = host::monitor::LayOutPicture(frames[k++ % kFrames], columns, rows,
                                                host::monitor::TerminalColours::kPalette256);
    bytes += painter.Paint(picture, columns, rows).size();
  });
  side_by_side::ReportRatio(state, "vs_frame_copy", "frame_copy", seconds);
  state.counters["bytes_per_frame"] =
      static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_GifWholeFrames)
    ->Name("BM_GifFrame/320x200/whole_frames")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifChangedBox)->Name("BM_GifFrame/320x200/changed_box")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCopy)->Name("BM_FrameCopy/320x200");
BENCHMARK_CAPTURE(BM_TerminalPicture, braille_160x50, 160, 50)
    ->Name("BM_TerminalPicture/320x200/160x50")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TerminalPicture, braille_80x24, 80, 24)
    ->Name("BM_TerminalPicture/320x200/80x24")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lifebench
