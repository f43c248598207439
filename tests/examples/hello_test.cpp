// examples/hello as a user runs it: its status, its messages and the picture
// it writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/png_rgb.h"

namespace {

struct Result {
  int Status = -1;
  std::string Stdout, Stderr;
};

std::string ReadText(const std::string& path) {
  std::ifstream f(path);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Runs hello with one argument, its output and errors caught in files.
Result RunHello(const std::string& argument) {
  const std::string base = testing::TempDir() + "/hello_" + std::to_string(getpid());
  const std::string out = base + ".out", err = base + ".err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string program = HELLO_EXECUTABLE;
  char* argv[] = {program.data(), const_cast<char*>(argument.c_str()), nullptr};
  Result r;
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  r.Stdout = ReadText(out);
  r.Stderr = ReadText(err);
  unlink(out.c_str());
  unlink(err.c_str());
  return r;
}

TEST(Hello, WritesTheScreensPictureWithTheFiguresWhereTheyWereDrawn) {
  const std::string path = testing::TempDir() + "/hello_" + std::to_string(getpid()) + ".png";
  const Result r = RunHello(path);
  ASSERT_EQ(r.Status, 0) << r.Stderr;
  EXPECT_EQ(r.Stdout, path + "\n");
  EXPECT_EQ(r.Stderr, "");

  testing_support::RgbImage image;
  ASSERT_TRUE(testing_support::ReadPngRgb(path, image));
  unlink(path.c_str());
  ASSERT_EQ(image.Width, 320u);
  ASSERT_EQ(image.Height, 200u);
  auto at = [&](int x, int y) {
    const uint8_t* p = &image.Rgb[(y * 320 + x) * 3];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  // Colours 1 to 3 from their 6-bit DAC values, scaled to 8 bits.
  const std::vector<int> black{0, 0, 0}, background{40, 81, 162}, gold{255, 202, 0},
      green{0, 255, 162};
  EXPECT_EQ(at(0, 0), background);
  EXPECT_EQ(at(140, 80), green) << "the square's first corner";
  EXPECT_EQ(at(179, 119), green) << "its second corner, inclusive";
  EXPECT_EQ(at(180, 119), black) << "the board's own colour 0 beside it";
  EXPECT_EQ(at(160, 60), gold) << "the top of the circle";
  EXPECT_EQ(at(109, 100), background) << "left of the board";
  EXPECT_EQ(at(0, 159), gold) << "the line, cut at the left border";
}

TEST(Hello, AnUnwritablePictureIsAnErrorNamingIt) {
  const Result r = RunHello("/nonexistent-dir/hello.png");
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Stderr.find("hello: "), std::string::npos) << r.Stderr;
  EXPECT_NE(r.Stderr.find("/nonexistent-dir/hello.png"), std::string::npos) << r.Stderr;
  EXPECT_EQ(r.Stdout, "");
}

}  // namespace
