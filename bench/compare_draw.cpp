// Spans, lines, rectangles, circles and ellipses (outlined and filled), arcs,
// curves, polygons (convex, and any polygon by either fill rule) and text side by side
// with the peers: SDL2_gfx, which draws through SDL2's software renderer
// (SDL_CreateSoftwareRenderer) into an SDL_PIXELFORMAT_INDEX8 surface;
// cairo on an A8 image surface without antialiasing; pixman_fill for the
// spans. Every side draws the same fixed-seed figures in the same colours on
// a target of the same size; each peer leaves its picture behind so that
// ours can report how far the two agree (counters same_pixels/<peer>).
#include <SDL2_gfxPrimitives.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "comparison.h"
#include "figures.h"
#include "our_side.h"
#include "peers.h"

namespace lifebench {
namespace {

using comparison::Body;
using comparison::Work;
using figures::Size;

// One operation on one size: peers of each kind, then ours. Each side draws
// the figure set once before the timing, for the pixel check.
class DrawComparison {
 public:
  // The name is also the stem of the keys under which the peers' pictures are kept: each peer adds
  // a slash and its own name, and Ours passes the bare stem to the comparison. The count is how
  // many figures one pass draws.
  DrawComparison(const std::string& op, Size size, std::size_t count)
      : name_("BM_" + op + "/" + size.Name()),
        size_(size),
        group_(op, size.Name(), Work{0, double(count)}) {}

  // SDL2_gfx: draw(SDL_Renderer*), flushed after every pass.
  template <class Draw>
  DrawComparison& Gfx(const std::string& peer, Draw draw) {
    // Copied to locals so that the setup lambda captures values and not this: in the Register
    // functions the DrawComparison is a temporary that is gone at the end of its statement.
    Size size = size_;
    std::string picture = name_ + "/" + peer;
    group_.Peer(peer, [size, draw, picture](comparison::Setup& state) -> Body {
      auto renderer = std::make_shared<peers::SoftwareRenderer>(size);
      auto body = [renderer, draw] {
        draw(renderer->get());
        // SDL2 may queue render commands, so the flush belongs in the body: it makes the drawing
        // itself part of the pass and leaves the pixels complete before Keep reads them.
        renderer->Flush();
      };
      body();
      Keep(state, picture, renderer->Target().Pixels(), renderer->Target().Pitch(), size);
      // The lambda holds the renderer by shared_ptr, so the target drawn on here outlives the
      // setup and lasts as long as any copy of the body.
      return body;
    });
    return *this;
  }

  // cairo: draw(peers::CairoA8&), flushed after every pass.
  template <class Draw>
  DrawComparison& Cairo(Draw draw) {
    Size size = size_;
    std::string picture = name_ + "/cairo_A8";
    group_.Peer("cairo_A8", [size, draw, picture](comparison::Setup& state) -> Body {
      auto target = std::make_shared<peers::CairoA8>(size);
      auto body = [target, draw] {
        draw(*target);
        target->Flush();
      };
      body();
      Keep(state, picture, target->Pixels(), target->Stride(), size);
      return body;
    });
    return *this;
  }

  // pixman: draw(bits, stride in 32-bit words) on an 8-bit buffer.
  template <class Draw>
  DrawComparison& Pixman(const std::string& peer, Draw draw) {
    Size size = size_;
    std::string picture = name_ + "/" + peer;
    group_.Peer(peer, [size, draw, picture](comparison::Setup& state) -> Body {
      auto target = std::make_shared<peers::Surface8>(size);
      auto body = [target, draw] {
        // pixman counts the stride in 32-bit words, so the pitch in bytes is divided by 4: 640
        // bytes become 160. The pitch has to be a multiple of 4, or the rounded stride would shift
        // the rows.
        draw(reinterpret_cast<uint32_t*>(target->Pixels()), target->Pitch() / 4);
      };
      body();
      Keep(state, picture, target->Pixels(), target->Pitch(), size);
      return body;
    });
    return *this;
  }

  // Comes last in a chain and returns nothing, so no peer can be chained after it: the comparison
  // in its setup needs the pictures that the peers' setups keep.
  template <class Draw>
  void Ours(Draw draw) {
    Size size = size_;
    std::string name = name_;
    group_.Ours([size, draw, name](comparison::Setup& state) -> Body {
      auto boards = std::make_shared<our_side::Boards>();
      graphics::Surface& s = boards->Add(state, size);
      if (state.error_occurred()) return nullptr;
      draw(s);
      our_side::CompareWithPeers(state, name, s, size);
      state.counters["pixels"] =
          static_cast<double>(peers::SetPixels(our_side::Pixels(s), s.BytesPerRow, size));
      // s is captured by reference and boards by value: the shared pointer keeps alive the Boards
      // that handed s out, for as long as the body exists.
      return [boards, &s, draw] { draw(s); };
    });
  }

 private:
  // Static, so that the setup lambdas can call it without holding the DrawComparison. It has to
  // run after one full pass, flushed where the peer needs it, since it reads the target's pixels
  // for both the kept picture and the count.
  static void Keep(comparison::Setup& state, const std::string& picture, const uint8_t* pixels,
                   int stride, Size size) {
    comparison::KeepPicture(picture, pixels, stride, size.Height);
    state.counters["pixels"] = static_cast<double>(peers::SetPixels(pixels, stride, size));
  }

  std::string name_;
  Size size_;
  comparison::Group group_;
};

// A pixel's centre in cairo's coordinates.
double Centre(int v) { return v + 0.5; }

double Radians(int degrees) { return degrees * std::numbers::pi / 180.0; }

// Each block makes one figure set, then chains the peers and ours on it. The draws walk the set in
// the same order and colour figure i with ColourOf(i), so where figures overlap the same one ends
// on top on each side and the pictures can be compared. The sets are held by shared_ptr: copying a
// draw lambda copies a pointer, and the figures live as long as any lambda that uses them.
void Register(Size size) {
  using figures::ColourOf;
  using peers::GfxColour;

  auto hspans = std::make_shared<const std::vector<figures::Segment>>(figures::HSpans(size, 2048));
  DrawComparison("HLine", size, hspans->size())
      .Gfx("SDL2_gfx_hlineColor",
           [hspans](SDL_Renderer* r) {
             for (std::size_t i = 0; i < hspans->size(); ++i) {
               const auto& s = (*hspans)[i];
               hlineColor(r, s.X1, s.X2, s.Y1, GfxColour(ColourOf(i)));
             }
           })
      .Pixman("pixman_fill",
              [hspans](uint32_t* bits, int stride) {
                for (std::size_t i = 0; i < hspans->size(); ++i) {
                  const auto& s = (*hspans)[i];
                  // pixman_fill wants a left edge and a width, while the segment gives two end
                  // columns, both included, and may give the larger first. X1 = 10 and X2 = 3 make
                  // a left edge of 3 and a width of 8.
                  pixman_fill(bits, stride, 8, std::min(s.X1, s.X2), s.Y1,
                              std::abs(s.X2 - s.X1) + 1, 1, ColourOf(i));
                }
              })
      .Ours([hspans](graphics::Surface& g) {
        for (std::size_t i = 0; i < hspans->size(); ++i) {
          const auto& s = (*hspans)[i];
          g.HLine(s.X1, s.X2, s.Y1, ColourOf(i));
        }
      });

  auto vspans = std::make_shared<const std::vector<figures::Segment>>(figures::VSpans(size, 2048));
  DrawComparison("VLine", size, vspans->size())
      .Gfx("SDL2_gfx_vlineColor",
           [vspans](SDL_Renderer* r) {
             for (std::size_t i = 0; i < vspans->size(); ++i) {
               const auto& s = (*vspans)[i];
               vlineColor(r, s.X1, s.Y1, s.Y2, GfxColour(ColourOf(i)));
             }
           })
      .Pixman("pixman_fill",
              [vspans](uint32_t* bits, int stride) {
                for (std::size_t i = 0; i < vspans->size(); ++i) {
                  const auto& s = (*vspans)[i];
                  pixman_fill(bits, stride, 8, s.X1, std::min(s.Y1, s.Y2), 1,
                              std::abs(s.Y2 - s.Y1) + 1, ColourOf(i));
                }
              })
      .Ours([vspans](graphics::Surface& g) {
        for (std::size_t i = 0; i < vspans->size(); ++i) {
          const auto& s = (*vspans)[i];
          g.VLine(s.X1, s.Y1, s.Y2, ColourOf(i));
        }
      });

  auto segments =
      std::make_shared<const std::vector<figures::Segment>>(figures::Segments(size, 1024));
  DrawComparison("ClipLine", size, segments->size())
      .Gfx("SDL2_gfx_lineColor",
           [segments](SDL_Renderer* r) {
             for (std::size_t i = 0; i < segments->size(); ++i) {
               const auto& s = (*segments)[i];
               lineColor(r, s.X1, s.Y1, s.X2, s.Y2, GfxColour(ColourOf(i)));
             }
           })
      .Cairo([segments](peers::CairoA8& c) {
        for (std::size_t i = 0; i < segments->size(); ++i) {
          const auto& s = (*segments)[i];
          c.Colour(ColourOf(i));
          // Whole coordinates in cairo are the edges between pixels. A horizontal line at y = 7.5
          // with a one-pixel pen covers row 7 exactly; at y = 7 it would straddle rows 6 and 7.
          cairo_move_to(c.get(), Centre(s.X1), Centre(s.Y1));
          cairo_line_to(c.get(), Centre(s.X2), Centre(s.Y2));
          cairo_stroke(c.get());
        }
      })
      .Ours([segments](graphics::Surface& g) {
        for (std::size_t i = 0; i < segments->size(); ++i) {
          const auto& s = (*segments)[i];
          g.ClipLine(s.X1, s.Y1, s.X2, s.Y2, ColourOf(i));
        }
      });

  auto rects = std::make_shared<const std::vector<figures::Rect>>(figures::OutlineRects(size));
  DrawComparison("Rectangle", size, rects->size())
      .Gfx("SDL2_gfx_rectangleColor",
           [rects](SDL_Renderer* r) {
             for (std::size_t i = 0; i < rects->size(); ++i) {
               const auto& b = (*rects)[i];
               rectangleColor(r, b.X1, b.Y1, b.X2, b.Y2, GfxColour(ColourOf(i)));
             }
           })
      .Cairo([rects](peers::CairoA8& c) {
        for (std::size_t i = 0; i < rects->size(); ++i) {
          const auto& b = (*rects)[i];
          c.Colour(ColourOf(i));
          // No + 1 on the sides, since the pen adds half a pixel all round. X1 = 2 and X2 = 5 give
          // a path from 2.5 to 5.5, and the stroke covers 2 to 6, which is columns 2 to 5.
          cairo_rectangle(c.get(), Centre(b.X1), Centre(b.Y1), b.X2 - b.X1, b.Y2 - b.Y1);
          cairo_stroke(c.get());
        }
      })
      .Ours([rects](graphics::Surface& g) {
        for (std::size_t i = 0; i < rects->size(); ++i) {
          const auto& b = (*rects)[i];
          g.Rectangle(b.X1, b.Y1, b.X2, b.Y2, ColourOf(i));
        }
      });

  auto circles = std::make_shared<const std::vector<figures::Circle>>(figures::Circles(size, 256));
  // The outline and the fill, as for the ellipses below.
  struct CircleRow {
    const char *Op, *Gfx;
    int (*GfxDraw)(SDL_Renderer*, Sint16, Sint16, Sint16, Uint32);
    void (*CairoFinish)(cairo_t*);
    void (graphics::Surface::*OursDraw)(int16_t, int16_t, int16_t, uint8_t);
  };
  // The rows live in a temporary list that ends with the loop, so the draw lambdas capture row by
  // value; the names in it point to string literals, which last.
  for (const CircleRow& row :
       {CircleRow{"Circle", "SDL2_gfx_circleColor", circleColor, cairo_stroke,
                  &graphics::Surface::Circle},
        CircleRow{"FillCircle", "SDL2_gfx_filledCircleColor", filledCircleColor, cairo_fill,
                  &graphics::Surface::FillCircle}}) {
    DrawComparison(row.Op, size, circles->size())
        .Gfx(row.Gfx,
             [circles, row](SDL_Renderer* r) {
               for (std::size_t i = 0; i < circles->size(); ++i) {
                 const auto& c = (*circles)[i];
                 row.GfxDraw(r, c.X, c.Y, c.R, GfxColour(ColourOf(i)));
               }
             })
        .Cairo([circles, row](peers::CairoA8& c) {
          for (std::size_t i = 0; i < circles->size(); ++i) {
            const auto& f = (*circles)[i];
            c.Colour(ColourOf(i));
            cairo_new_sub_path(c.get());
            cairo_arc(c.get(), Centre(f.X), Centre(f.Y), f.R, 0, 2 * std::numbers::pi);
            row.CairoFinish(c.get());
          }
        })
        .Ours([circles, row](graphics::Surface& g) {
          for (std::size_t i = 0; i < circles->size(); ++i) {
            const auto& c = (*circles)[i];
            (g.*row.OursDraw)(c.X, c.Y, c.R, ColourOf(i));
          }
        });
  }

  // cairo draws an ellipse as a unit circle under a scaled matrix; the pen
  // is put back before stroking, so the line stays one pixel wide.
  auto ellipse_path = [](cairo_t* cr, const figures::Ellipse& e) {
    cairo_save(cr);
    cairo_translate(cr, Centre(e.X), Centre(e.Y));
    // Both radii must differ from zero: a zero scale gives a matrix that cannot be inverted, and
    // cairo then puts the context in an error state in which later drawing has no effect.
    cairo_scale(cr, e.RX, e.RY);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    // cairo transforms points as they are added, and cairo_save does not cover the path, so the
    // ellipse stays in place when the matrix goes back. With X = 100 and RX = 40 its rightmost
    // point remains at 140.5.
    cairo_restore(cr);
  };
  auto ellipses =
      std::make_shared<const std::vector<figures::Ellipse>>(figures::Ellipses(size, 256));
  // The outline and the fill: SDL2_gfx's function, cairo's stroke or fill
  // of the same path, and ours.
  struct EllipseRow {
    const char *Op, *Gfx;
    int (*GfxDraw)(SDL_Renderer*, Sint16, Sint16, Sint16, Sint16, Uint32);
    void (*CairoFinish)(cairo_t*);
    void (graphics::Surface::*OursDraw)(int16_t, int16_t, int16_t, int16_t, uint8_t);
  };
  for (const EllipseRow& row :
       {EllipseRow{"Ellipse", "SDL2_gfx_ellipseColor", ellipseColor, cairo_stroke,
                   &graphics::Surface::Ellipse},
        EllipseRow{"FillEllipse", "SDL2_gfx_filledEllipseColor", filledEllipseColor, cairo_fill,
                   &graphics::Surface::FillEllipse}}) {
    DrawComparison(row.Op, size, ellipses->size())
        .Gfx(row.Gfx,
             [ellipses, row](SDL_Renderer* r) {
               for (std::size_t i = 0; i < ellipses->size(); ++i) {
                 const auto& e = (*ellipses)[i];
                 row.GfxDraw(r, e.X, e.Y, e.RX, e.RY, GfxColour(ColourOf(i)));
               }
             })
        .Cairo([ellipses, ellipse_path, row](peers::CairoA8& c) {
          for (std::size_t i = 0; i < ellipses->size(); ++i) {
            c.Colour(ColourOf(i));
            ellipse_path(c.get(), (*ellipses)[i]);
            row.CairoFinish(c.get());
          }
        })
        .Ours([ellipses, row](graphics::Surface& g) {
          for (std::size_t i = 0; i < ellipses->size(); ++i) {
            const auto& e = (*ellipses)[i];
            (g.*row.OursDraw)(e.X, e.Y, e.RX, e.RY, ColourOf(i));
          }
        });
  }

  // SDL2_gfx and cairo measure angles from the right, clockwise on the
  // screen; ours from straight up, counter-clockwise. Our arc from Start to
  // End is theirs from 270 - End to 270 - Start.
  auto arcs = std::make_shared<const std::vector<figures::Arc>>(figures::Arcs(size, 256));
  DrawComparison("Arc", size, arcs->size())
      .Gfx("SDL2_gfx_arcColor",
           [arcs](SDL_Renderer* r) {
             for (std::size_t i = 0; i < arcs->size(); ++i) {
               const auto& a = (*arcs)[i];
               // Brings an angle into 0 to 359. The remainder of a negative number is negative or
               // zero in C++, hence the added turn: 270 - 300 = -30 becomes 330, and the second
               // remainder takes 90 + 360 back to 90.
               auto gfx = [](int degrees) {
                 return static_cast<Sint16>((degrees % 360 + 360) % 360);
               };
               // The ends change places because the two directions are opposite. Start = 0 and End
               // = 90, from the top to the left in our terms, become 180 to 270, from the left to
               // the top.
               arcColor(r, a.X, a.Y, a.R, gfx(270 - a.End), gfx(270 - a.Start),
                        GfxColour(ColourOf(i)));
             }
           })
      .Cairo([arcs](peers::CairoA8& c) {
        for (std::size_t i = 0; i < arcs->size(); ++i) {
          const auto& a = (*arcs)[i];
          c.Colour(ColourOf(i));
          cairo_new_sub_path(c.get());
          // No wrapping here: cairo_arc raises an end angle below the start by whole turns. An arc
          // from 350 to 10 gives 260 and -80, which cairo takes as 260 to 280, the same 20
          // degrees.
          cairo_arc(c.get(), Centre(a.X), Centre(a.Y), a.R, Radians(270 - a.End),
                    Radians(270 - a.Start));
          cairo_stroke(c.get());
        }
      })
      .Ours([arcs](graphics::Surface& g) {
        for (std::size_t i = 0; i < arcs->size(); ++i) {
          const auto& a = (*arcs)[i];
          g.Arc(a.X, a.Y, static_cast<uint16_t>(a.R), a.Start, a.End, ColourOf(i));
        }
      });

  auto beziers = std::make_shared<const std::vector<figures::Bezier>>(figures::Beziers(size, 256));
  DrawComparison("CubicBezier", size, beziers->size())
      .Gfx("SDL2_gfx_bezierColor",
           [beziers](SDL_Renderer* r) {
             for (std::size_t i = 0; i < beziers->size(); ++i) {
               const auto& b = (*beziers)[i];
               // Four control points, then the number of steps. SDL2_gfx and our surface get the
               // same kBezierSegments, while cairo flattens the curve by its own tolerance, so its
               // picture can differ slightly along the curve.
               bezierColor(r, b.X, b.Y, 4, figures::kBezierSegments, GfxColour(ColourOf(i)));
             }
           })
      .Cairo([beziers](peers::CairoA8& c) {
        for (std::size_t i = 0; i < beziers->size(); ++i) {
          const auto& b = (*beziers)[i];
          c.Colour(ColourOf(i));
          cairo_move_to(c.get(), Centre(b.X[0]), Centre(b.Y[0]));
          cairo_curve_to(c.get(), Centre(b.X[1]), Centre(b.Y[1]), Centre(b.X[2]), Centre(b.Y[2]),
                         Centre(b.X[3]), Centre(b.Y[3]));
          cairo_stroke(c.get());
        }
      })
      .Ours([beziers](graphics::Surface& g) {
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
  // Converts once, before the draw lambdas are made, so the Polygon and FillPolygon passes spend
  // no time on it.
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
  // The polygon's path through its vertices' pixel centres, closed.
  auto path = [](cairo_t* cr, const Xy& p) {
    // Vertex 0 is read without a test, so a polygon needs at least one vertex. Closing the path
    // adds the edge from the last vertex to the first and joins the corner there, which a plain
    // line back would leave with two open ends.
    cairo_move_to(cr, Centre(p.X[0]), Centre(p.Y[0]));
    for (std::size_t k = 1; k < p.X.size(); ++k) cairo_line_to(cr, Centre(p.X[k]), Centre(p.Y[k]));
    cairo_close_path(cr);
  };
  auto outlines = split(figures::ConvexPolygons(size, 128, 8));
  DrawComparison("Polygon", size, outlines->size())
      .Gfx("SDL2_gfx_polygonColor",
           [outlines](SDL_Renderer* r) {
             for (std::size_t i = 0; i < outlines->size(); ++i) {
               const Xy& p = (*outlines)[i];
               polygonColor(r, p.X.data(), p.Y.data(), static_cast<int>(p.X.size()),
                            GfxColour(ColourOf(i)));
             }
           })
      .Cairo([outlines, path](peers::CairoA8& c) {
        for (std::size_t i = 0; i < outlines->size(); ++i) {
          c.Colour(ColourOf(i));
          path(c.get(), (*outlines)[i]);
          cairo_stroke(c.get());
        }
      })
      .Ours([outlines](graphics::Surface& g) {
        for (std::size_t i = 0; i < outlines->size(); ++i) {
          const Xy& p = (*outlines)[i];
          g.Polygon(static_cast<uint16_t>(p.Points.size()), p.Points.data(), ColourOf(i));
        }
      });

  auto fills = split(figures::ConvexPolygons(size, 64, 8));
  DrawComparison("FillPolygon", size, fills->size())
      .Gfx("SDL2_gfx_filledPolygonColor",
           [fills](SDL_Renderer* r) {
             for (std::size_t i = 0; i < fills->size(); ++i) {
               const Xy& p = (*fills)[i];
               filledPolygonColor(r, p.X.data(), p.Y.data(), static_cast<int>(p.X.size()),
                                  GfxColour(ColourOf(i)));
             }
           })
      .Cairo([fills, path](peers::CairoA8& c) {
        for (std::size_t i = 0; i < fills->size(); ++i) {
          c.Colour(ColourOf(i));
          path(c.get(), (*fills)[i]);
          // No fill rule is set, as cairo's default serves: in a convex polygon no point is wound
          // round more than once, so the non-zero and even-odd rules fill the same area.
          cairo_fill(c.get());
        }
      })
      .Ours([fills](graphics::Surface& g) {
        for (std::size_t i = 0; i < fills->size(); ++i) {
          const Xy& p = (*fills)[i];
          g.FillPolygon(static_cast<uint16_t>(p.Points.size()), p.Points.data(), ColourOf(i));
        }
      });
}

// Polygons that cross themselves, by each fill rule. SDL2_gfx fills between
// pairs of sorted crossings, which is the even-odd rule, so it stands only
// in that row.
// One line of ASCII text at each of a fixed list of places, partly off the
// target, beside cairo's monospace outlines at 8 pixels. The fonts differ, so
// the pixel counters only show how much each draws; the timings compare the
// same strings at the same places. SDL2_gfx's stringColor draws its glyphs
// through textures, which the 8-bit software target here does not take: it
// draws nothing there, so it has no side in this row.
void RegisterText(Size size) {
  using figures::ColourOf;
  struct Line {
    int16_t X, Y;
    std::string Text;
  };
  auto lines = std::make_shared<std::vector<Line>>();
  // The steps 37 and 53 scatter the lines, and the offsets let them hang over the edges: on a 320
  // by 200 target x runs from -20 to 339 and y from -4 to 203. With i = 10 the line lands at x =
  // 370 % 360 - 20 = -10 and y = 530 % 208 - 4 = 110. The numbers run from 1000 to 4577, four
  // digits throughout, so the strings all have 23 characters.
  for (int i = 0; i < 512; ++i)
    lines->push_back({static_cast<int16_t>(i * 37 % (size.Width + 40) - 20),
                      static_cast<int16_t>(i * 53 % (size.Height + 8) - 4),
                      "generation " + std::to_string(1000 + i * 7) + " of Life"});
  DrawComparison("DrawText", size, lines->size())
      .Cairo([lines](peers::CairoA8& c) {
        cairo_select_font_face(c.get(), "monospace", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(c.get(), 8);
        for (std::size_t i = 0; i < lines->size(); ++i) {
          const Line& l = (*lines)[i];
          c.Colour(ColourOf(i));
          // cairo_show_text puts the baseline, not the top of the letters, at the current point,
          // hence the 7 rows down: Y = 110 gives a baseline at 117. The move is needed for each
          // line, since showing text advances the point.
          cairo_move_to(c.get(), l.X, l.Y + 7);
          cairo_show_text(c.get(), l.Text.c_str());
        }
      })
      .Ours([lines](graphics::Surface& g) {
        for (std::size_t i = 0; i < lines->size(); ++i) {
          const Line& l = (*lines)[i];
          g.DrawText(l.X, l.Y, l.Text, ColourOf(i));
        }
      });
}

// Both rows draw one polygon set, and within a side the rule is the one thing that changes: ours
// and cairo below are makers that take a rule and return a draw lambda with that rule bound in.
void RegisterAnyPolygon(Size size) {
  using figures::ColourOf;
  auto polygons = std::make_shared<std::vector<std::vector<graphics::Point>>>();
  for (const auto& p : figures::TangledPolygons(size, 64, 12)) {
    std::vector<graphics::Point> points;
    for (const auto& v : p) points.push_back({v.X, v.Y});
    polygons->push_back(std::move(points));
  }
  auto path = [](cairo_t* cr, const std::vector<graphics::Point>& p) {
    cairo_move_to(cr, Centre(p[0].X), Centre(p[0].Y));
    for (std::size_t k = 1; k < p.size(); ++k) cairo_line_to(cr, Centre(p[k].X), Centre(p[k].Y));
    cairo_close_path(cr);
  };
  // Where an outline winds twice round an area, as in the middle of a five-pointed star drawn in
  // one stroke, even-odd leaves a hole and non-zero fills it.
  auto ours = [polygons](graphics::FillRule rule) {
    return [polygons, rule](graphics::Surface& g) {
      for (std::size_t i = 0; i < polygons->size(); ++i) {
        const auto& p = (*polygons)[i];
        g.FillAnyPolygon(static_cast<uint16_t>(p.size()), p.data(), rule, ColourOf(i));
      }
    };
  };
  auto cairo = [polygons, path](cairo_fill_rule_t rule) {
    return [polygons, path, rule](peers::CairoA8& c) {
      // The rule is part of the context's state, and cairo_fill does not reset it, so one call
      // covers all the polygons of the pass.
      cairo_set_fill_rule(c.get(), rule);
      for (std::size_t i = 0; i < polygons->size(); ++i) {
        c.Colour(ColourOf(i));
        path(c.get(), (*polygons)[i]);
        cairo_fill(c.get());
      }
    };
  };
  DrawComparison("FillAnyPolygonEvenOdd", size, polygons->size())
      .Gfx("SDL2_gfx_filledPolygonColor",
           [polygons](SDL_Renderer* r) {
             std::vector<Sint16> x, y;
             for (std::size_t i = 0; i < polygons->size(); ++i) {
               x.clear();
               y.clear();
               for (const auto& v : (*polygons)[i]) {
                 x.push_back(v.X);
                 y.push_back(v.Y);
               }
               filledPolygonColor(r, x.data(), y.data(), static_cast<int>(x.size()),
                                  peers::GfxColour(ColourOf(i)));
             }
           })
      .Cairo(cairo(CAIRO_FILL_RULE_EVEN_ODD))
      .Ours(ours(graphics::FillRule::EvenOdd));
  DrawComparison("FillAnyPolygonNonZero", size, polygons->size())
      .Cairo(cairo(CAIRO_FILL_RULE_WINDING))
      .Ours(ours(graphics::FillRule::NonZero));
}

// Initialising this constant runs the registration during static initialisation, so no call from
// main is needed. Its value is not read, hence maybe_unused, and the returned true is there to
// give it one.
[[maybe_unused]] const bool registered = [] {
  for (Size size : {figures::kSmall, figures::kLarge}) {
    Register(size);
    RegisterAnyPolygon(size);
    RegisterText(size);
  }
  return true;
}();

}  // namespace
}  // namespace lifebench
