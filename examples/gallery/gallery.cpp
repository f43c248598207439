// gallery: draws the whole library, one family of operations per labelled
// panel, on a 1280 x 1024 screen and writes the picture as a PNG.
//
//   gallery [--profile=NAME] OUT.png
//
// Every panel is a view of one off-screen board, so each figure is clipped
// at its panel's borders; the board is then copied to the screen in VBE mode
// 107h (through the banked window or the linear frame buffer, as the adapter
// profile offers), and the screen's last picture is written out.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "lifebench/graphics/display/graphics_module.h"
#include "lifebench/host/capture/screenshot.h"
#include "lifebench/machine/machine.h"
#include "lifebench/machine/video/adapter_profile.h"
#include "lifebench/machine/video/video_adapter.h"
#include "lifebench/pmode/flat_memory.h"
#include "lifebench/pmode/pmode_module.h"
#include "lifebench/rtl/runtime.h"
#include "panels.h"

namespace gallery {
namespace {

using lifebench::graphics::Surface;

// VBE numbers this mode 107h; InitMode below gets it as it stands, and the two sizes under it must
// agree with it.
constexpr uint16_t kMode = 0x107;  // 1280 x 1024, 256 colours
constexpr int kWidth = 1280, kHeight = 1024;
constexpr int kColumns = 6, kGap = 4, kLabelHeight = 12, kRowGap = 10;
// Exit statuses of the drawing run.
constexpr int kNoDisplay = 3, kNoMemory = 4, kPanelFailed = 5;

// 6-bit red, green and blue of the colours in panels.h.
constexpr uint8_t kPalette[][3] = {
    {0, 0, 0},    {5, 7, 12},   {18, 22, 30}, {63, 63, 63}, {63, 16, 16}, {63, 40, 8},
    {63, 58, 12}, {16, 56, 20}, {12, 52, 58}, {20, 32, 63}, {44, 22, 60}, {63, 26, 46},
    {34, 36, 40}, {6, 26, 12},  {34, 8, 10},  {8, 12, 34},
};

// The order here is the order on screen, row by row with kColumns to a row: index 7, GetImage,
// lands in row 1, column 1. Adding a line adds a panel, and the row count follows from the array's
// size.
constexpr Panel kPanels[] = {
    {"ClipLine", Lines},
    {"Rectangle, FillRect", Rectangles},
    {"Circle, Arc", CirclesAndArcs},
    {"Bezier curves, BSpline", Curves},
    {"Polygon, FillPolygon", Polygons},
    {"SetView", Views},
    {"PutPixel, H/VLine, Line", PixelsAndSpans},
    {"GetImage, PutImage", Images},
    {"PutSprite", Sprites},
    {"CopyRect", CopiedRectangles},
    {"StretchCopy", Stretches},
    {"FlipHorizontal", Mirror},
    {"SetPaletteEntry", PaletteRamp},
    {"Pack/UnpackPcxRuns", PcxRoundTrip},
    {"Pack/UnpackRuns", RunLengthRoundTrip},
    {"FillCircle,(Fill)Ellipse", FilledEllipses},
    {"FillAnyPolygon", AnyPolygons},
    {"FloodFill", FloodFills},
    {"FlipVertical", VerticalMirror},
    {"SavePng/Pcx, LoadPng/Pcx", FileRoundTrip},
};

// NewBlock records each block here, so a panel can return without freeing what it allocated.
std::vector<uint16_t> g_blocks;  // freed when the gallery is drawn
// Kept apart from the run's status, so that a failed panel doesn't stop the picture from being
// written; main reads it last.
bool g_panel_failed = false;

// Runs as the body of runtime.Run; a Halt in here or in a panel ends the run, and its code comes
// back to main as the status.
void DrawGallery() {
  const auto owned_screen = lifebench::graphics::Owned<lifebench::graphics::ScreenSurface>::Make();
  lifebench::graphics::ScreenSurface& screen = *owned_screen;
  if (!screen.InitMode(kMode)) lifebench::rtl::Halt(kNoDisplay);
  // Entry i must match value i of Colour in panels.h, as panels draw by index alone. Entries from
  // 16 up are left to PaletteRamp.
  for (unsigned i = 0; i < std::size(kPalette); ++i)
    screen.SetPaletteEntry(static_cast<uint8_t>(i), kPalette[i][0], kPalette[i][1], kPalette[i][2]);

  const OwnedSurface owned_board = Board(kWidth, kHeight);
  Surface& board = *owned_board;
  board.Clear(kBlack);
  // Rounds up, so a partly filled last row still counts: 20 panels give (20 + 5) / 6 = 4 rows.
  constexpr int kRows = (std::size(kPanels) + kColumns - 1) / kColumns;
  // Centres the grid: (1280 - 1200 - 20) / 2 = 30.
  const int left = (kWidth - kColumns * kPanelWidth - (kColumns - 1) * kGap) / 2;
  // The y of the first row's panels, below their labels: (1024 - 4 * 232 - 30) / 2 + 12 = 45. The
  // fourth row then starts at 45 + 3 * 242 = 771 and ends above 991.
  const int top =
      (kHeight - kRows * (kLabelHeight + kPanelHeight) - (kRows - 1) * kRowGap) / 2 + kLabelHeight;
  for (size_t k = 0; k < std::size(kPanels); ++k) {
    const int x = left + static_cast<int>(k % kColumns) * (kPanelWidth + kGap);
    const int y = top + static_cast<int>(k / kColumns) * (kPanelHeight + kLabelHeight + kRowGap);
    board.DrawText(static_cast<int16_t>(x), static_cast<int16_t>(y - kLabelHeight),
                   kPanels[k].Label, kWhite);
    // The frame lies one pixel outside the panel on each side, so the panel's own drawing can't
    // overwrite it; kGap leaves room for two neighbouring frames.
    board.Rectangle(static_cast<int16_t>(x - 1), static_cast<int16_t>(y - 1),
                    static_cast<int16_t>(x + kPanelWidth), static_cast<int16_t>(y + kPanelHeight),
                    kFrame);
    Surface panel;
    panel.SetView(board, static_cast<uint16_t>(x), static_cast<uint16_t>(y), kPanelWidth,
                  kPanelHeight);
    panel.Clear(kPanel);
    kPanels[k].Draw(panel, screen);
    panel.Done();
  }
  // The panels' pixels reach the screen only here, while palette changes go to it directly.
  screen.CopySurface(board);
  for (uint16_t& block : g_blocks) lifebench::pmode::FreeFlat(block);
  g_blocks.clear();
}

}  // namespace

// Callers dereference the board without a test, relying on Halt to end the run when there is none.
OwnedSurface Board(uint16_t width, uint16_t height) {
  OwnedSurface board = lifebench::graphics::NewBoard(width, height);
  if (!board) lifebench::rtl::Halt(kNoMemory);
  return board;
}

void PanelFailed() { g_panel_failed = true; }

// A block still 0 after AllocFlat counts as a failure. The caller must not free the result, since
// DrawGallery does so after the last panel.
uint16_t NewBlock(uint32_t size) {
  uint16_t block = 0;
  lifebench::pmode::AllocFlat(block, size);
  if (block == 0) lifebench::rtl::Halt(kNoMemory);
  lifebench::pmode::FillFlat(block, 0, size, 0);
  g_blocks.push_back(block);
  return block;
}

}  // namespace gallery

// Exit status: 0 for success, 1 if the picture can't be written, 2 for a bad command line, 5 if a
// panel failed though the picture was written; a nonzero status from the run is passed on.
int main(int argc, char** argv) {
  CLI::App cli(
      "Draws every family of the library's operations in a labelled panel of its own "
      "on a 1280x1024 screen (VBE mode 107h) and writes the picture as a PNG.",
      "gallery");
  std::string out;
  lifebench::machine::MachineConfig config;
  cli.add_option_function<std::string>(
         "--profile",
         [&config](const std::string& name) {
           // Dereferencing is sound because the check below has already turned away names with no
           // profile.
           config.Video.Profile = *lifebench::machine::video::FindAdapterProfile(name);
         },
         "the video adapter profile: vbe2 (the default, a linear frame buffer), vbe1.2 (the "
         "banked window only) or another lifebench knows")
      ->type_name("NAME")
      ->check(CLI::Validator(
          [](std::string& name) -> std::string {
            // To CLI11 an empty string means the value is accepted; other text becomes the error
            // message.
            if (lifebench::machine::video::FindAdapterProfile(name) != nullptr) return {};
            return name + " is not an adapter profile";
          },
          ""));
  cli.add_option("OUT", out, "the PNG to write")
      ->required()
      ->check(CLI::Validator(
          [](std::string& path) -> std::string {
            // The length is tested first, as size() - 4 would wrap round for a shorter path. The
            // match is case-sensitive, so "a.PNG" is refused.
            if (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0)
              return path + ": the picture is written as .png";
            return lifebench::host::capture::CheckScreenshotPath(path);
          },
          ""));
  try {
    // CallForHelp is itself a ParseError, so its handler has to come first, or --help would end
    // with status 2.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(cli.help().c_str(), stdout);
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "gallery: %s (see --help)\n", e.what());
    return 2;
  }

  // Built after parsing, so that config holds the chosen profile, and before picture and runtime,
  // which take it and are destroyed ahead of it.
  lifebench::machine::Machine pc(config);
  lifebench::host::capture::LastPicture picture(pc);
  lifebench::rtl::RuntimeSystem runtime(pc);
  const int status =
      runtime.Run({lifebench::pmode::Startup, lifebench::graphics::Startup}, gallery::DrawGallery);
  if (status == gallery::kNoDisplay) std::fprintf(stderr, "gallery: mode 107h cannot be set\n");
  if (status == gallery::kNoMemory) std::fprintf(stderr, "gallery: no memory for a board\n");
  // A run that stopped early leaves no file behind.
  if (status != 0) return status;
  std::string error;
  if (!lifebench::host::capture::WriteScreenshot(picture, out, error)) {
    std::fprintf(stderr, "gallery: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", out.c_str());
  return gallery::g_panel_failed ? gallery::kPanelFailed : 0;
}
