#include "app/host_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lifebench::app {
namespace {

// The cores written as taskset writes them: runs of neighbours as ranges.
TEST(CoreList, WritesRunsOfNeighboursAsRanges) {
  struct Case {
    std::vector<int> Cores;
    std::string List;
  };
  const Case cases[] = {{{}, ""},
                        {{3}, "3"},
                        {{0, 1}, "0-1"},
                        {{0, 1, 2, 3}, "0-3"},
                        {{0, 2, 3, 4, 7}, "0,2-4,7"},
                        {{1, 3, 5}, "1,3,5"},
                        {{10, 11, 14}, "10-11,14"}};
  for (const Case& c : cases) EXPECT_EQ(CoreList(c.Cores), c.List) << c.List;
}

}  // namespace
}  // namespace lifebench::app
