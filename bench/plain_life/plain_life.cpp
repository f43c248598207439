// plain_life: the benchmark's timed loop over a plain board, with no machine
// beneath it, timed as the benchmark times its own: generations until ten
// seconds have passed, the count printed in decimal and ended by CR LF.
// Each generation reads every cell through a virtual GetPixel and writes it
// through a virtual PutPixel over a 320 x 200 array, the rule inline and the
// border left as it is, then copies the new board to a frame row by row. It
// seeds and fills board 0 as the benchmark does, from the time of day or the
// one --time gives, so both start from the same board.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/time_of_day.h"
#include "life_seed.h"
#include "lifebench/machine/host_clock.h"
#include "reference_boards.h"

int main(int argc, char** argv) {
  CLI::App cli{"The Life benchmark's loop over a plain board, no machine beneath it."};
  std::string time_text;
  cli.add_option("--time", time_text,
                 "time of day the start is seeded from, HH:MM:SS.hh (default: now)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? 0 : 2;
  }
  lifebench::machine::HostClock clock;
  if (!time_text.empty()) {
    lifebench::machine::TimeOfDay time{};
    if (!lifebench::app::ParseTimeOfDay(time_text, time)) {
      std::fprintf(stderr, "plain_life: --time: not a time of day HH:MM:SS.hh: %s\n",
                   time_text.c_str());
      return 2;
    }
    clock.Fix(time);
  }

  auto loop = std::make_unique<ReferenceLoop<PlainBoard>>(SeedAfterStartUp(clock.Now()));
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::seconds(10);
  unsigned long count = 0;
  do {
    loop->Step();
    ++count;
  } while (Clock::now() < end);

  if (std::printf("%lu\r\n", count) < 0 || std::fflush(stdout) != 0) {
    std::perror("plain_life: standard output");
    return 1;
  }
  return 0;
}
