/*
 * Draws circles and arcs on a recording surface and compares the recorded PutPixel calls with
 * fixed lists, or with the true distance from the centre. For small radii the order and the
 * repeats count too; PixelSet folds a recording into distinct pixels where only coverage matters.
 * Circle mirrors a quarter walk four ways; Arc mirrors an eighth eight ways and keeps the images
 * whose angle lies between the two given. Angles grow anticlockwise from the top: 90 is left, 180
 * the bottom, 270 right.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include "recording_surface.h"

namespace lifebench {
namespace {

using draw_testing::Call;
using draw_testing::kColour;
using draw_testing::Pixel;
using draw_testing::RecordingSurface;

using Distance = std::pair<int16_t, int16_t>;  // (I, J): across, down

// Repeated calls for one pixel merge here. A call of another kind is reported but does not stop
// the loop, and its A and B still enter the set. The set sorts by column, then row, which the
// begin and rbegin checks rely on.
std::set<std::pair<int, int>> PixelSet(const std::vector<Call>& calls) {
  std::set<std::pair<int, int>> pixels;
  for (const Call& c : calls) {
    EXPECT_EQ(c.What, Call::kPutPixel);
    pixels.insert({c.A, c.B});
  }
  return pixels;
}

// Each step of the quarter walk is mirrored four ways, in a fixed order.
TEST(Circle, WalksTheDistancesOfSmallRadii) {
  const std::vector<Distance> walks[] = {
      {{0, 0}},
      {{0, 1}, {1, 0}},
      {{0, 2}, {1, 2}, {2, 1}, {2, 0}},
      {{0, 3}, {1, 3}, {2, 2}, {3, 1}, {4, 0}},
      {{0, 4}, {1, 4}, {2, 3}, {3, 3}, {4, 2}, {5, 1}, {5, 0}},
      {{0, 5}, {1, 5}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {6, 1}, {6, 0}},
  };
  const int16_t x = 100, y = 50;
  for (int16_t r = 0; r <= 5; ++r) {
    SCOPED_TRACE(r);
    std::vector<Call> expected;
    // A point on an axis coincides with a mirror image of itself and is still expected again:
    // radius 0 gives four calls for (100, 50), radius 1 eight calls for four pixels.
    for (auto [i, j] : walks[r]) {
      for (Call c :
           {Pixel(x + i, y + j), Pixel(x + i, y - j), Pixel(x - i, y + j), Pixel(x - i, y - j)})
        expected.push_back(c);
    }
    RecordingSurface s;
    s.Circle(x, y, r, kColour);
    EXPECT_EQ(s.Calls, expected);
  }
}

TEST(Circle, NegativeRadiusDrawsNothing) {
  RecordingSurface s;
  s.Circle(100, 100, -1, kColour);
  // -32768 has no positive counterpart in 16 bits, so negating it there would leave it negative.
  s.Circle(100, 100, -32768, kColour);
  EXPECT_TRUE(s.Calls.empty());
}

TEST(Circle, RadiusThreeSetsSixteenPixels) {
  RecordingSurface s;
  s.Circle(100, 100, 3, kColour);
  auto pixels = PixelSet(s.Calls);
  // Five steps make 20 calls; (0, 3) and (4, 0) each lose two to coinciding images, which leaves
  // 16. The last step is 4 across, one more than the radius, hence columns 96 and 104.
  EXPECT_EQ(pixels.size(), 16u);
  EXPECT_EQ(*pixels.begin(), std::make_pair(96, 100));
  EXPECT_EQ(*pixels.rbegin(), std::make_pair(104, 100));
  EXPECT_TRUE(pixels.count({100, 97}) && pixels.count({100, 103}));
}

// Large radii finish and stay on the circle, up to the wrap of coordinates.
TEST(Circle, LargeRadiiEndOnTheCircle) {
  for (int16_t r : std::initializer_list<int16_t>{10366, 10367, 20000, 32767}) {
    SCOPED_TRACE(r);
    RecordingSurface s;
    s.Circle(0, 0, r, kColour);
    // Room for at most 2r + 1 steps of four calls. ASSERT leaves the test at the first bad point
    // instead of reporting thousands.
    ASSERT_LT(s.Calls.size(), 8u * static_cast<unsigned>(r) + 8);
    for (const Call& c : s.Calls) {
      // Back from the 16-bit wrap: the distances never exceed r + 1.
      const double dx = std::abs(c.A) == 32768 ? 32768 : std::abs(c.A);
      const double dy = std::abs(c.B);
      ASSERT_NEAR(std::hypot(dx, dy), r, 1.5) << c;
    }
  }
}

struct ArcCase {
  const char* Name;
  uint16_t Start, End;
  std::vector<Call> Drawn;
};

// Radius 3 about (100, 100): the walk visits (0, 3), (1, 3), (2, 2).
TEST(Arc, KeepsTheMirroredPointsBetweenTheAngles) {
  // The top appears once because its second image counts as 360, outside 0 to 90. The left point
  // and the diagonal (98, 98) each come from two images and appear twice.
  const std::vector<Call> upper_left = {Pixel(100, 97), Pixel(97, 100), Pixel(97, 100),
                                        Pixel(99, 97),  Pixel(97, 99),  Pixel(98, 98),
                                        Pixel(98, 98)};
  const ArcCase cases[] = {
      {"UpperLeftQuarter", 0, 90, upper_left},
      {"SwappedAngles", 90, 0, upper_left},
      {"TopPointOnly", 0, 0, {Pixel(100, 97)}},
      {"ThreeSixtyOneIsZero", 0, 361, {Pixel(100, 97)}},
      {"LowerRightQuarter",
       180,
       270,
       {Pixel(100, 103), Pixel(100, 103), Pixel(103, 100), Pixel(103, 100), Pixel(101, 103),
        Pixel(103, 101), Pixel(102, 102), Pixel(102, 102)}},
  };
  for (const ArcCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordingSurface s;
    s.Arc(100, 100, 3, c.Start, c.End, kColour);
    EXPECT_EQ(s.Calls, c.Drawn);
  }
}

TEST(Arc, FullTurnDrawsTheWholeCircleAndTheTopTwice) {
  RecordingSurface s;
  s.Arc(100, 100, 3, 0, 360, kColour);
  // Three steps of eight images, none dropped. Unlike Circle of radius 3, this outline stays
  // within columns 97 to 103.
  ASSERT_EQ(s.Calls.size(), 24u);
  EXPECT_EQ(s.Calls.front(), Pixel(100, 97));
  EXPECT_EQ(s.Calls[7], Pixel(100, 97)) << "the first step's last mirror image, at 360";
  auto pixels = PixelSet(s.Calls);
  const std::set<std::pair<int, int>> circle = {
      {100, 97}, {97, 100}, {100, 103}, {103, 100}, {99, 97}, {101, 97}, {99, 103}, {101, 103},
      {97, 99},  {97, 101}, {103, 99},  {103, 101}, {98, 98}, {98, 102}, {102, 98}, {102, 102}};
  EXPECT_EQ(pixels, circle);
}

// The arc never runs across 0: 300 and 30 give the large arc from 30 to 300.
TEST(Arc, WrappedAnglesGiveTheLargeArc) {
  RecordingSurface from30, from300;
  from30.Arc(100, 100, 40, 30, 300, kColour);
  from300.Arc(100, 100, 40, 300, 30, kColour);
  EXPECT_EQ(from30.Calls, from300.Calls);
  auto pixels = PixelSet(from30.Calls);
  EXPECT_TRUE(pixels.count({100, 140})) << "the bottom point, at 180";
  EXPECT_FALSE(pixels.count({100, 60})) << "the top point, at 0";
}

TEST(Arc, ZeroRadiusSetsTheCentre) {
  for (auto [a, b] : {std::pair<uint16_t, uint16_t>{0, 0}, {200, 10}, {65535, 65535}}) {
    RecordingSurface s;
    s.Arc(-3, 7, 0, a, b, kColour);
    // One call for the centre whatever the angles, where Circle makes four.
    EXPECT_EQ(s.Calls, std::vector<Call>{Pixel(-3, 7)});
  }
}

// Radii beyond the 16-bit error term's reach stay on the circle.
TEST(Arc, LargeRadiiStayOnTheCircle) {
  for (uint16_t r : std::initializer_list<uint16_t>{8345, 8346, 20000}) {
    SCOPED_TRACE(r);
    RecordingSurface s;
    s.Arc(0, 0, r, 0, 360, kColour);
    // Without this check an empty recording would pass the loop below.
    ASSERT_FALSE(s.Calls.empty());
    for (const Call& c : s.Calls) ASSERT_NEAR(std::hypot(c.A, c.B), r, 1.0) << c;
  }
}

}  // namespace
}  // namespace lifebench
