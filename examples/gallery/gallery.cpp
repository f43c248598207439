// gallery: draws each family of the drawing primitives in a panel of its own
// on a 640 x 480 screen and writes the picture as a PNG.
//
//   gallery [--profile NAME] [OUT.png]      (default docs/gallery.png)
//
// Every panel is a view of one off-screen board, so each figure is clipped at
// its panel's borders; the board is then copied to the screen in VBE mode
// 101h, and the screen's last picture is written out.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/graphics/display/screen_surface.h"
#include "lifebench/machine/machine.h"
#include "lifebench/machine/runtime.h"
#include "lifebench/machine/video/adapter_profile.h"
#include "lifebench/machine/video/video_adapter.h"
#include "lifebench/pmode/pmode_module.h"

namespace {

using graphics::Point;
using graphics::Surface;

constexpr uint16_t kMode = 0x101;  // 640 x 480, 256 colours
constexpr int kWidth = 640, kHeight = 480;
constexpr int kPanelWidth = 200, kPanelHeight = 220, kGap = 10;
// Exit statuses of the drawing run.
constexpr int kNoDisplay = 3, kNoBoard = 4;

enum Colour : uint8_t {
  kBlack,
  kPanel,
  kFrame,
  kWhite,
  kRed,
  kOrange,
  kYellow,
  kGreen,
  kCyan,
  kBlue,
  kViolet,
  kPink,
  kGrey,
  kDeepGreen,
  kDeepRed,
  kDeepBlue,
};

// 6-bit red, green and blue of each colour above.
constexpr uint8_t kPalette[][3] = {
    {0, 0, 0},    {5, 7, 12},   {18, 22, 30}, {63, 63, 63}, {63, 16, 16}, {63, 40, 8},
    {63, 58, 12}, {16, 56, 20}, {12, 52, 58}, {20, 32, 63}, {44, 22, 60}, {63, 26, 46},
    {34, 36, 40}, {6, 26, 12},  {34, 8, 10},  {8, 12, 34},
};

int16_t I16(double v) { return static_cast<int16_t>(std::lround(v)); }

void Lines(Surface& s) {
  // A starburst from the middle to points well beyond the panel: every ray
  // is cut at a border.
  const double cx = 100, cy = 110;
  for (int k = 0; k < 48; ++k) {
    const double a = k * 2 * std::numbers::pi / 48;
    s.ClipLine(I16(cx), I16(cy), I16(cx + 400 * std::cos(a)), I16(cy + 400 * std::sin(a)),
               static_cast<uint8_t>(kRed + k % 8));
  }
  // Lines with both ends far outside, crossing the panel, and one beside it.
  s.ClipLine(-30000, -200, 30000, 300, kWhite);
  s.ClipLine(-500, 30000, 600, -30000, kWhite);
  s.ClipLine(-50, 40, 40, -50, kWhite);
}

void Rectangles(Surface& s) {
  for (int k = 0; k < 6; ++k) {
    const int16_t d = static_cast<int16_t>(k * 16);
    s.FillRect(static_cast<int16_t>(12 + d), static_cast<int16_t>(12 + d),
               static_cast<int16_t>(120 + d), static_cast<int16_t>(90 + d),
               static_cast<uint8_t>(kDeepGreen + k % 3));
    s.Rectangle(static_cast<int16_t>(12 + d), static_cast<int16_t>(12 + d),
                static_cast<int16_t>(120 + d), static_cast<int16_t>(90 + d),
                static_cast<uint8_t>(kRed + k));
  }
  // Corners given either way round, and rectangles past the borders.
  s.FillRect(190, 200, 150, 240, kOrange);
  s.Rectangle(-20, 150, 60, 250, kCyan);
  s.Rectangle(230, -10, 170, 40, kYellow);
}

void CirclesAndArcs(Surface& s) {
  for (int16_t r = 6; r <= 90; r = static_cast<int16_t>(r + 12))
    s.Circle(70, 80, r, static_cast<uint8_t>(kRed + r / 12 % 8));
  // Quarter arcs, each a quarter further round, about one centre.
  for (int k = 0; k < 4; ++k)
    for (uint16_t r = 10; r <= 50; r = static_cast<uint16_t>(r + 5))
      s.Arc(140, 165, r, static_cast<uint16_t>(90 * k + 10), static_cast<uint16_t>(90 * k + 80),
            static_cast<uint8_t>(kYellow + k));
  s.Circle(200, 220, 60, kWhite);  // centred on the panel's corner
}

void Curves(Surface& s) {
  const Point control[] = {{10, 200}, {40, 20}, {100, 190}, {150, 30}, {190, 200}, {120, 120}};
  s.Polygon(6, control, kGrey);
  s.BSpline(6, control, 16, kCyan);
  s.CubicBezier(10, 200, 40, 20, 100, 190, 150, 30, 40, kOrange);
  // Through the middle point (100, 60): a parabola from corner to corner.
  s.QuadBezier(0, 219, 100, 60, 199, 219, 40, kPink);
  s.QuadBezier(-40, 0, 100, 90, 240, 0, 30, kGreen);  // running off both sides
}

void Polygons(Surface& s) {
  Point hexagon[6];
  for (int k = 0; k < 6; ++k)
    hexagon[k] = {I16(70 + 55 * std::cos(k * std::numbers::pi / 3)),
                  I16(70 + 55 * std::sin(k * std::numbers::pi / 3))};
  s.FillPolygon(6, hexagon, kDeepBlue);
  s.Polygon(6, hexagon, kBlue);
  const Point triangle[] = {{150, 60}, {260, 200}, {60, 180}};  // past the right border
  s.FillPolygon(3, triangle, kDeepRed);
  s.Polygon(3, triangle, kRed);
  const Point sliver[] = {{-40, 150}, {90, 210}, {-40, 240}};  // past the left and bottom
  s.FillPolygon(3, sliver, kDeepGreen);
  s.Polygon(3, sliver, kGreen);
}

void Views(Surface& panel) {
  // Three views into the panel, each a rectangle of its own with (0, 0) at
  // its top left: the same filled diamond and circle come out clipped to it.
  struct Box {
    uint16_t X, Y, W, H;
    uint8_t Fill, Edge;
  };
  const Box boxes[] = {{10, 10, 180, 95, kDeepBlue, kCyan},
                       {10, 115, 85, 95, kDeepRed, kOrange},
                       {105, 115, 85, 95, kDeepGreen, kGreen}};
  for (const Box& b : boxes) {
    Surface view;
    view.SetView(panel, b.X, b.Y, b.W, b.H);
    view.Clear(b.Fill);
    const Point diamond[] = {{60, -20}, {140, 50}, {60, 120}, {-20, 50}};
    view.FillPolygon(4, diamond, kViolet);
    view.Polygon(4, diamond, kPink);
    view.Circle(60, 50, 40, kYellow);
    view.Rectangle(0, 0, static_cast<int16_t>(b.W - 1), static_cast<int16_t>(b.H - 1), b.Edge);
    view.Done();
  }
}

void DrawGallery() {
  graphics::ScreenSurface& screen = *rtl::New<graphics::ScreenSurface>();
  screen.Init();
  if (!screen.InitMode(kMode)) rtl::Halt(kNoDisplay);
  for (unsigned i = 0; i < std::size(kPalette); ++i)
    screen.SetPaletteEntry(static_cast<uint8_t>(i), kPalette[i][0], kPalette[i][1], kPalette[i][2]);

  Surface* board = rtl::New<Surface>();
  if (!board->Allocate(kWidth, kHeight)) rtl::Halt(kNoBoard);
  board->Clear(kBlack);
  void (*const panels[])(Surface&) = {Lines, Rectangles, CirclesAndArcs, Curves, Polygons, Views};
  const int left = (kWidth - 3 * kPanelWidth - 2 * kGap) / 2;
  const int top = (kHeight - 2 * kPanelHeight - kGap) / 2;
  for (int k = 0; k < 6; ++k) {
    const int x = left + (k % 3) * (kPanelWidth + kGap);
    const int y = top + (k / 3) * (kPanelHeight + kGap);
    board->Rectangle(static_cast<int16_t>(x - 1), static_cast<int16_t>(y - 1),
                     static_cast<int16_t>(x + kPanelWidth), static_cast<int16_t>(y + kPanelHeight),
                     kFrame);
    Surface panel;
    panel.SetView(*board, static_cast<uint16_t>(x), static_cast<uint16_t>(y), kPanelWidth,
                  kPanelHeight);
    panel.Clear(kPanel);
    panels[k](panel);
    panel.Done();
  }
  screen.CopySurface(*board);
  board->Done();
  rtl::Dispose(board);
  screen.Done();
}

int Usage() {
  std::fprintf(stderr, "usage: gallery [--profile NAME] [OUT.png]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "docs/gallery.png";
  machine::MachineConfig config;
  bool have_out = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--profile") == 0 && i + 1 < argc) {
      const auto* profile = machine::video::FindAdapterProfile(argv[++i]);
      if (profile == nullptr) {
        std::fprintf(stderr, "gallery: no adapter profile %s\n", argv[i]);
        return 2;
      }
      config.Video.Profile = *profile;
    } else if (argv[i][0] == '-' || have_out) {
      return Usage();
    } else {
      out = argv[i];
      have_out = true;
    }
  }

  machine::Machine pc(config);
  const int status = pc.Runtime().Run({pmode::Startup, graphics::Startup}, DrawGallery);
  if (status == kNoDisplay) std::fprintf(stderr, "gallery: mode 101h cannot be set\n");
  if (status == kNoBoard) std::fprintf(stderr, "gallery: no memory for the board\n");
  if (status != 0) return status;
  std::string error;
  if (!pc.Video().WriteScreenshot(out, error)) {
    std::fprintf(stderr, "gallery: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", out.c_str());
  return 0;
}
