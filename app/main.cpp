// lifebench, as far as it is built: the program's start-up on a fresh machine,
// two 320 x 200 boards, a random start and 100 generations, printing the
// number of live cells every 10 generations.
#include <string>

#include "benchmark/life.h"
#include "benchmark/random_cells.h"
#include "machine/machine.h"
#include "machine/runtime.h"
#include "pmode/pmode_module.h"

namespace {

int CountLive(graphics::Surface& board) {
  int live = 0;
  for (int y = 0; y <= board.MaxY; ++y)
    for (int x = 0; x <= board.MaxX; ++x)
      live += board.GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
  return live;
}

void PreviewMain() {
  graphics::Surface* board[2];
  for (auto*& b : board) {
    b = rtl::New<graphics::Surface>();
    if (!b->Allocate(320, 200)) rtl::Halt(1);
  }
  life::RandomFill(*board[0]);
  int current = 0;
  for (int generation = 1; generation <= 100; ++generation) {
    life::NextGeneration(*board[current], *board[1 - current]);
    current = 1 - current;
    if (generation % 10 == 0)
      rtl::WriteLine("generation " + std::to_string(generation) + ": " +
                     std::to_string(CountLive(*board[current])) + " live cells");
  }
  for (auto* b : board) b->Done();
}

}  // namespace

int main() {
  machine::Machine pc;
  return pc.Runtime().Run({pmode::Startup, life::SeedRandom}, PreviewMain);
}
