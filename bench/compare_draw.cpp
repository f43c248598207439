// Spans, lines, circles, arcs, curves and polygons side by side with
// SDL2_gfx, which draws through SDL2's software renderer
// (SDL_CreateSoftwareRenderer) into an SDL_PIXELFORMAT_INDEX8 surface of the
// same size. Both sides draw the same fixed-seed figures in the same colours;
// each peer leaves its picture behind so that ours can report how far the
// two agree (counter same_pixels).
#include <SDL2_gfxPrimitives.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "comparison.h"
#include "figures.h"
#include "our_side.h"
#include "peers.h"

namespace {

using comparison::Body;
using comparison::Group;
using comparison::Work;
using figures::Size;

// One comparison: `peer_draw` draws the figure set through an SDL_Renderer,
// `our_draw` through a Surface. Each side draws it once before the timing,
// for the pixel check.
template <class PeerDraw, class OurDraw>
void Compare(const std::string& op, Size size, std::size_t count, const std::string& peer,
             PeerDraw peer_draw, OurDraw our_draw) {
  std::string group = "BM_" + op + "/" + size.Name();
  Group comparison_group(op, size.Name(), Work{0, double(count)});
  comparison_group.Peer(peer, [size, peer_draw, group](benchmark::State& state) -> Body {
    auto renderer = std::make_shared<peers::SoftwareRenderer>(size);
    peer_draw(renderer->get());
    renderer->Flush();
    auto& target = renderer->Target();
    comparison::KeepPicture(group, target.Pixels(), target.Pitch(), size.Height);
    state.counters["pixels"] =
        static_cast<double>(peers::SetPixels(target.Pixels(), target.Pitch(), size));
    return [renderer, peer_draw] {
      peer_draw(renderer->get());
      renderer->Flush();
    };
  });
  comparison_group.Ours([size, our_draw, group](benchmark::State& state) -> Body {
    auto boards = std::make_shared<our_side::Boards>();
    graphics::Surface& s = boards->Add(state, size);
    if (state.error_occurred()) return nullptr;
    our_draw(s);
    our_side::CompareWithPeer(state, group, s, size);
    state.counters["pixels"] =
        static_cast<double>(peers::SetPixels(our_side::Pixels(s), s.BytesPerRow, size));
    return [boards, &s, our_draw] { our_draw(s); };
  });
}

void Register(Size size) {
  using figures::ColourOf;
  using peers::GfxColour;

  auto hspans = std::make_shared<const std::vector<figures::Segment>>(figures::HSpans(size, 2048));
  Compare(
      "HLine", size, hspans->size(), "SDL2_gfx_hlineColor",
      [hspans](SDL_Renderer* r) {
        for (std::size_t i = 0; i < hspans->size(); ++i) {
          const auto& s = (*hspans)[i];
          hlineColor(r, s.X1, s.X2, s.Y1, GfxColour(ColourOf(i)));
        }
      },
      [hspans](graphics::Surface& g) {
        for (std::size_t i = 0; i < hspans->size(); ++i) {
          const auto& s = (*hspans)[i];
          g.HLine(s.X1, s.X2, s.Y1, ColourOf(i));
        }
      });

  auto vspans = std::make_shared<const std::vector<figures::Segment>>(figures::VSpans(size, 2048));
  Compare(
      "VLine", size, vspans->size(), "SDL2_gfx_vlineColor",
      [vspans](SDL_Renderer* r) {
        for (std::size_t i = 0; i < vspans->size(); ++i) {
          const auto& s = (*vspans)[i];
          vlineColor(r, s.X1, s.Y1, s.Y2, GfxColour(ColourOf(i)));
        }
      },
      [vspans](graphics::Surface& g) {
        for (std::size_t i = 0; i < vspans->size(); ++i) {
          const auto& s = (*vspans)[i];
          g.VLine(s.X1, s.Y1, s.Y2, ColourOf(i));
        }
      });

  auto segments =
      std::make_shared<const std::vector<figures::Segment>>(figures::Segments(size, 1024));
  Compare(
      "ClipLine", size, segments->size(), "SDL2_gfx_lineColor",
      [segments](SDL_Renderer* r) {
        for (std::size_t i = 0; i < segments->size(); ++i) {
          const auto& s = (*segments)[i];
          lineColor(r, s.X1, s.Y1, s.X2, s.Y2, GfxColour(ColourOf(i)));
        }
      },
      [segments](graphics::Surface& g) {
        for (std::size_t i = 0; i < segments->size(); ++i) {
          const auto& s = (*segments)[i];
          g.ClipLine(s.X1, s.Y1, s.X2, s.Y2, ColourOf(i));
        }
      });

  auto circles = std::make_shared<const std::vector<figures::Circle>>(figures::Circles(size, 256));
  Compare(
      "Circle", size, circles->size(), "SDL2_gfx_circleColor",
      [circles](SDL_Renderer* r) {
        for (std::size_t i = 0; i < circles->size(); ++i) {
          const auto& c = (*circles)[i];
          circleColor(r, c.X, c.Y, c.R, GfxColour(ColourOf(i)));
        }
      },
      [circles](graphics::Surface& g) {
        for (std::size_t i = 0; i < circles->size(); ++i) {
          const auto& c = (*circles)[i];
          g.Circle(c.X, c.Y, c.R, ColourOf(i));
        }
      });

  auto arcs = std::make_shared<const std::vector<figures::Arc>>(figures::Arcs(size, 256));
  Compare(
      "Arc", size, arcs->size(), "SDL2_gfx_arcColor",
      [arcs](SDL_Renderer* r) {
        for (std::size_t i = 0; i < arcs->size(); ++i) {
          const auto& a = (*arcs)[i];
          // SDL2_gfx measures from the right, clockwise on the screen; ours
          // from straight up, counter-clockwise. Our arc from Start to End is
          // its arc from 270 - End to 270 - Start.
          auto gfx = [](int degrees) { return static_cast<Sint16>((degrees % 360 + 360) % 360); };
          arcColor(r, a.X, a.Y, a.R, gfx(270 - a.End), gfx(270 - a.Start), GfxColour(ColourOf(i)));
        }
      },
      [arcs](graphics::Surface& g) {
        for (std::size_t i = 0; i < arcs->size(); ++i) {
          const auto& a = (*arcs)[i];
          g.Arc(a.X, a.Y, static_cast<uint16_t>(a.R), a.Start, a.End, ColourOf(i));
        }
      });

  auto beziers = std::make_shared<const std::vector<figures::Bezier>>(figures::Beziers(size, 256));
  Compare(
      "CubicBezier", size, beziers->size(), "SDL2_gfx_bezierColor",
      [beziers](SDL_Renderer* r) {
        for (std::size_t i = 0; i < beziers->size(); ++i) {
          const auto& b = (*beziers)[i];
          bezierColor(r, b.X, b.Y, 4, figures::kBezierSegments, GfxColour(ColourOf(i)));
        }
      },
      [beziers](graphics::Surface& g) {
        for (std::size_t i = 0; i < beziers->size(); ++i) {
          const auto& b = (*beziers)[i];
          g.CubicBezier(b.X[0], b.Y[0], b.X[1], b.Y[1], b.X[2], b.Y[2], b.X[3], b.Y[3],
                        figures::kBezierSegments, ColourOf(i));
        }
      });

  // Vertex arrays split into the x and y arrays SDL2_gfx takes, and as our Points.
  struct Xy {
    std::vector<Sint16> X, Y;
    std::vector<graphics::Point> Points;
  };
  auto split = [](const std::vector<figures::Polygon>& polygons) {
    auto out = std::make_shared<std::vector<Xy>>();
    for (const auto& p : polygons) {
      Xy xy;
      for (const auto& v : p) {
        xy.X.push_back(v.X);
        xy.Y.push_back(v.Y);
        xy.Points.push_back(graphics::Point{v.X, v.Y});
      }
      out->push_back(std::move(xy));
    }
    return out;
  };
  auto outlines = split(figures::ConvexPolygons(size, 128, 8));
  Compare(
      "Polygon", size, outlines->size(), "SDL2_gfx_polygonColor",
      [outlines](SDL_Renderer* r) {
        for (std::size_t i = 0; i < outlines->size(); ++i) {
          const Xy& p = (*outlines)[i];
          polygonColor(r, p.X.data(), p.Y.data(), static_cast<int>(p.X.size()),
                       GfxColour(ColourOf(i)));
        }
      },
      [outlines](graphics::Surface& g) {
        for (std::size_t i = 0; i < outlines->size(); ++i) {
          const Xy& p = (*outlines)[i];
          g.Polygon(static_cast<uint16_t>(p.Points.size()), p.Points.data(), ColourOf(i));
        }
      });
  auto fills = split(figures::ConvexPolygons(size, 64, 8));
  Compare(
      "FillPolygon", size, fills->size(), "SDL2_gfx_filledPolygonColor",
      [fills](SDL_Renderer* r) {
        for (std::size_t i = 0; i < fills->size(); ++i) {
          const Xy& p = (*fills)[i];
          filledPolygonColor(r, p.X.data(), p.Y.data(), static_cast<int>(p.X.size()),
                             GfxColour(ColourOf(i)));
        }
      },
      [fills](graphics::Surface& g) {
        for (std::size_t i = 0; i < fills->size(); ++i) {
          const Xy& p = (*fills)[i];
          g.FillPolygon(static_cast<uint16_t>(p.Points.size()), p.Points.data(), ColourOf(i));
        }
      });
}

[[maybe_unused]] const bool registered = [] {
  for (Size size : {figures::kSmall, figures::kLarge}) Register(size);
  return true;
}();

}  // namespace
