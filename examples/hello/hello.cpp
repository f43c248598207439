// hello: the smallest program on the library. It makes a machine, runs the
// start-ups, draws on an off-screen board and on the screen in mode 13h, and
// writes the screen's last picture as a PNG.
//
//   hello [OUT.png]      (default hello.png)
#include <cstdio>
#include <string>

#include <lifebench/graphics/display/graphics_module.h>
#include <lifebench/graphics/display/screen_surface.h>
#include <lifebench/graphics/surface/owned_surface.h>
#include <lifebench/host/capture/screenshot.h>
#include <lifebench/machine/machine.h>
#include <lifebench/pmode/pmode_module.h>
#include <lifebench/rtl/runtime.h>

namespace {

constexpr int kNoDisplay = 3, kNoBoard = 4;  // exit statuses of the drawing run

// The program's main body: it runs on the machine, after the start-ups.
void Draw() {
  lifebench::graphics::ScreenSurface screen;
  screen.Init();
  if (!screen.InitMode(0x13)) lifebench::rtl::Halt(kNoDisplay);  // 320 x 200, 256 colours
  screen.SetPaletteEntry(1, 10, 20, 40);                         // 6-bit red, green, blue
  screen.SetPaletteEntry(2, 63, 50, 0);
  screen.SetPaletteEntry(3, 0, 63, 40);
  screen.Clear(1);

  {
    // Off screen, one byte per pixel; given back at the end of the block.
    const lifebench::graphics::OwnedSurface board = lifebench::graphics::NewBoard(100, 100);
    if (!board) lifebench::rtl::Halt(kNoBoard);
    board->Circle(50, 50, 40, 2);
    board->FillRect(30, 30, 69, 69, 3);  // both corners inclusive: 40 x 40
    screen.CopyRect(110, 50, *board, 0, 0, 99, 99);
  }

  screen.ClipLine(-100, 199, 400, 0, 2);  // clipped at the screen's borders
  screen.Done();                          // back to text mode
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "hello.png";
  lifebench::machine::Machine pc;
  lifebench::host::capture::LastPicture picture(pc);
  lifebench::rtl::RuntimeSystem runtime(pc);
  const int status = runtime.Run({lifebench::pmode::Startup, lifebench::graphics::Startup}, Draw);
  if (status != 0) {
    std::fprintf(stderr, "hello: %s\n",
                 status == kNoDisplay ? "mode 13h cannot be set"
                 : status == kNoBoard ? "no memory for the board"
                                      : "the drawing run failed");
    return status;
  }
  std::string error;
  if (!lifebench::host::capture::WriteScreenshot(picture, out, error)) {
    std::fprintf(stderr, "hello: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", out.c_str());
  return 0;
}
