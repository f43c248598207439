// ClipLine, Circle, FillRect, FillPolygon, FillCircle, FillEllipse and
// FillAnyPolygon over fixed random sets of figures, FloodFill over the whole
// surface and FlipVertical of it, on 640 x 480: on a flat board, and on the
// screen in VBE mode 101h through a linear frame buffer and through the
// banked 64 KB window, where the same shared operations draw through the
// screen's own pixel and span operations. The counter figures_per_s is the
// rate of figures drawn.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "figures.h"
#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/graphics/draw/point.h"
#include "lifebench/machine/machine.h"
#include "lifebench/machine/video/adapter_profile.h"
#include "lifebench/pmode/pmode_module.h"
#include "lifebench/rtl/runtime.h"
#include "our_side.h"

namespace lifebench {
namespace {

constexpr figures::Size kSize{640, 480};

// A fresh machine with the given adapter, the start-ups run and the screen in
// mode 101h; the exit procedures run at the end.
class Screen {
 public:
  Screen(benchmark::State& state, const char* profile) : pc_(Config(profile)) {
    pmode::Startup();
    graphics::Startup();
    screen_.Init();
    if (!screen_.InitMode(0x101)) state.SkipWithError("mode 101h could not be set");
  }
  ~Screen() {
    screen_.Done();
    runtime_.RunExitProcedures();
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  graphics::Surface& Surface() { return screen_; }

 private:
  static machine::MachineConfig Config(const char* profile) {
    machine::MachineConfig config;
    config.Video.Profile = *machine::video::FindAdapterProfile(profile);
    return config;
  }
  machine::Machine pc_;
  rtl::RuntimeSystem runtime_{pc_};
  graphics::ScreenSurface screen_;
};

// Rectangles with corners in a margin of a quarter of the size around the
// surface, in either order: many are cut at a border.
std::vector<figures::Rect> Boxes(int count) {
  figures::Generator g(31);
  std::vector<figures::Rect> out;
  const int mx = kSize.Width / 4, my = kSize.Height / 4;
  for (int i = 0; i < count; ++i) {
    auto x = [&] { return figures::I16(g.Between(-mx, kSize.Width - 1 + mx)); };
    auto y = [&] { return figures::I16(g.Between(-my, kSize.Height - 1 + my)); };
    out.push_back({x(), y(), x(), y()});
  }
  return out;
}

struct FigureSet {
  std::string Name;
  std::size_t Count;
  std::function<void(graphics::Surface&)> Draw;
};

std::vector<FigureSet> Sets() {
  using figures::ColourOf;
  auto segments =
      std::make_shared<const std::vector<figures::Segment>>(figures::Segments(kSize, 1024));
  auto circles = std::make_shared<const std::vector<figures::Circle>>(figures::Circles(kSize, 256));
  auto boxes = std::make_shared<const std::vector<figures::Rect>>(Boxes(256));
  auto polygons = std::make_shared<std::vector<std::vector<graphics::Point>>>();
  for (const auto& p : figures::ConvexPolygons(kSize, 256, 6)) {
    std::vector<graphics::Point> points;
    for (const auto& v : p) points.push_back({v.X, v.Y});
    polygons->push_back(std::move(points));
  }
  auto ellipses =
      std::make_shared<const std::vector<figures::Ellipse>>(figures::Ellipses(kSize, 256));
  auto tangled = std::make_shared<std::vector<std::vector<graphics::Point>>>();
  for (const auto& p : figures::TangledPolygons(kSize, 64, 12)) {
    std::vector<graphics::Point> points;
    for (const auto& v : p) points.push_back({v.X, v.Y});
    tangled->push_back(std::move(points));
  }
  return {
      {"FillCircle", circles->size(),
       [circles](graphics::Surface& s) {
         for (std::size_t i = 0; i < circles->size(); ++i) {
           const auto& c = (*circles)[i];
           s.FillCircle(c.X, c.Y, c.R, ColourOf(i));
         }
       }},
      {"FillEllipse", ellipses->size(),
       [ellipses](graphics::Surface& s) {
         for (std::size_t i = 0; i < ellipses->size(); ++i) {
           const auto& e = (*ellipses)[i];
           s.FillEllipse(e.X, e.Y, e.RX, e.RY, ColourOf(i));
         }
       }},
      {"FillAnyPolygonNonZero", tangled->size(),
       [tangled](graphics::Surface& s) {
         for (std::size_t i = 0; i < tangled->size(); ++i) {
           const auto& p = (*tangled)[i];
           s.FillAnyPolygon(static_cast<uint16_t>(p.size()), p.data(), graphics::FillRule::NonZero,
                            ColourOf(i));
         }
       }},
      // The whole surface is one area: each fill recolours all of it.
      {"FloodFill", 2,
       [](graphics::Surface& s) {
         s.FloodFill(0, 0, 1);
         s.FloodFill(s.MaxX, s.MaxY, 2);
       }},
      {"FlipVertical", 1, [](graphics::Surface& s) { s.FlipVertical(); }},
      {"ClipLine", segments->size(),
       [segments](graphics::Surface& s) {
         for (std::size_t i = 0; i < segments->size(); ++i) {
           const auto& g = (*segments)[i];
           s.ClipLine(g.X1, g.Y1, g.X2, g.Y2, ColourOf(i));
         }
       }},
      {"Circle", circles->size(),
       [circles](graphics::Surface& s) {
         for (std::size_t i = 0; i < circles->size(); ++i) {
           const auto& c = (*circles)[i];
           s.Circle(c.X, c.Y, c.R, ColourOf(i));
         }
       }},
      {"FillRect", boxes->size(),
       [boxes](graphics::Surface& s) {
         for (std::size_t i = 0; i < boxes->size(); ++i) {
           const auto& r = (*boxes)[i];
           s.FillRect(r.X1, r.Y1, r.X2, r.Y2, ColourOf(i));
         }
       }},
      {"FillPolygon", polygons->size(),
       [polygons](graphics::Surface& s) {
         for (std::size_t i = 0; i < polygons->size(); ++i) {
           const auto& p = (*polygons)[i];
           s.FillPolygon(static_cast<uint16_t>(p.size()), p.data(), ColourOf(i));
         }
       }},
  };
}

void Run(benchmark::State& state, graphics::Surface& s, const FigureSet& set) {
  for (auto _ : state) {
    set.Draw(s);
    benchmark::ClobberMemory();
  }
  state.counters["figures_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * set.Count), benchmark::Counter::kIsRate);
}

[[maybe_unused]] const bool registered = [] {
  for (const FigureSet& set : Sets()) {
    const std::string name = "BM_" + set.Name + "/" + kSize.Name();
    benchmark::RegisterBenchmark(name.c_str(), [set](benchmark::State& state) {
      our_side::Boards boards;
      graphics::Surface& board = boards.Add(state, kSize);
      if (!state.error_occurred()) Run(state, board, set);
    })->Unit(benchmark::kMicrosecond);
    for (const char* profile : {"vbe2", "vbe1.2"}) {
      const std::string kind = std::string(profile) == "vbe2" ? "linear_screen" : "banked_screen";
      benchmark::RegisterBenchmark((name + "/" + kind).c_str(), [set,
                                                                 profile](benchmark::State& state) {
        Screen screen(state, profile);
        if (!state.error_occurred()) Run(state, screen.Surface(), set);
      })->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace
}  // namespace lifebench
