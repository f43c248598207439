// ctest names each parameterised case after the value GoogleTest prints for
// it; a value printed as raw bytes holds pointers that change from run to
// run, and `ctest --rerun-failed` then finds nothing to rerun.
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ParameterNames, EveryValueParameterPrintsStably) {
  const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
  for (int s = 0; s < all.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *all.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const ::testing::TestInfo& test = *suite.GetTestInfo(t);
      if (test.value_param() == nullptr) continue;
      EXPECT_EQ(std::string(test.value_param()).find("-byte object <"), std::string::npos)
          << suite.name() << "." << test.name() << " needs a PrintTo for its parameter";
    }
  }
}

}  // namespace
