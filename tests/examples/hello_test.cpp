// examples/hello as a user runs it: its status, its messages and the picture
// it writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/png_rgb.h"
#include "support/process_run.h"

namespace lifebench {
namespace {

using testing_support::ProcessResult;

// Runs hello with one argument, its output and errors captured.
ProcessResult RunHello(const std::string& argument) {
  testing_support::ProcessCommand command;
  command.Argv = {HELLO_EXECUTABLE, argument};
  return testing_support::RunProcess(command);
}

TEST(Hello, WritesTheScreensPictureWithTheFiguresWhereTheyWereDrawn) {
  // The process id in the name keeps test processes running at the same time from overwriting each
  // other's picture.
  const std::string path = testing::TempDir() + "/hello_" + std::to_string(getpid()) + ".png";
  const ProcessResult r = RunHello(path);
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, path + "\n");
  EXPECT_EQ(r.Err, "");

  testing_support::RgbImage image;
  ASSERT_TRUE(testing_support::ReadPngRgb(path, image));
  // The pixels are in memory by now; deleting the file here means a failed size check below, which
  // returns at once, leaves nothing behind.
  unlink(path.c_str());
  ASSERT_EQ(image.Width, 320u);
  ASSERT_EQ(image.Height, 200u);
  auto at = [&](int x, int y) {
    // Three bytes a pixel, row by row: (179, 119) starts at (119 * 320 + 179) * 3 = 114,777.
    const uint8_t* p = &image.Rgb[(y * 320 + x) * 3];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  // Colours 1 to 3 from their 6-bit DAC values, scaled to 8 bits.
  const std::vector<int> black{0, 0, 0}, background{40, 81, 162}, gold{255, 202, 0},
      green{0, 255, 162};
  // Scaling is v * 255 / 63, rounded: 10 gives 40, 20 gives 81 and 40 gives 162.
  EXPECT_EQ(at(0, 0), background);
  EXPECT_EQ(at(140, 80), green) << "the square's first corner";
  EXPECT_EQ(at(179, 119), green) << "its second corner, inclusive";
  // Black rather than the background: the board's colour 0 is copied like any other, not treated
  // as transparent.
  EXPECT_EQ(at(180, 119), black) << "the board's own colour 0 beside it";
  EXPECT_EQ(at(160, 60), gold) << "the top of the circle";
  EXPECT_EQ(at(109, 100), background) << "left of the board";
  EXPECT_EQ(at(0, 159), gold) << "the line, cut at the left border";
}

TEST(Hello, AnUnwritablePictureIsAnErrorNamingIt) {
  const ProcessResult r = RunHello("/nonexistent-dir/hello.png");
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("hello: "), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("/nonexistent-dir/hello.png"), std::string::npos) << r.Err;
  // The path goes to standard output only on success, so a failed run must leave it empty.
  EXPECT_EQ(r.Out, "");
}

}  // namespace
}  // namespace lifebench
