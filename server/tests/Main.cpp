// Shared test entry: like gtest_main, but a run in which every test was
// skipped (its database or browser is not on this machine) exits with 77, so
// ctest reports it as skipped rather than passed. With
// SELVIRA_REQUIRE_SERVICES=1 (the CI run, which provides every service) such a
// run fails instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  if (result == 0 && unit.test_to_run_count() == unit.skipped_test_count() && unit.skipped_test_count() > 0)
    return std::getenv("SELVIRA_REQUIRE_SERVICES") && std::strcmp(std::getenv("SELVIRA_REQUIRE_SERVICES"), "1") == 0 ? 1
                                                                                                               : 77;
  return result;
}
