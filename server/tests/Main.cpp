// Shared test entry: like gtest_main, but a run in which every test was
// skipped (its database or browser is not on this machine) exits with 77, so
// ctest reports it as skipped rather than passed.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  if (result == 0 && unit.successful_test_count() == unit.skipped_test_count() && unit.skipped_test_count() > 0)
    return 77;
  return result;
}
