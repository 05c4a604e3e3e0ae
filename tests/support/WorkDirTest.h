#pragma once
// A test fixture that runs each test inside a fresh temporary directory made the
// working directory (the game looks for its files relative to it), and goes back
// and removes the directory afterwards. Fixtures that add their own set-up call
// WorkDirTest::SetUp() first and stop when it failed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

namespace selvira {

class WorkDirTest : public ::testing::Test {
 protected:
  // The directory is made as "/tmp/<prefix>-XXXXXX".
  explicit WorkDirTest(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::string tmpl = "/tmp/" + prefix_ + "-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path old_, dir_;

 private:
  std::string prefix_;
};

}  // namespace selvira
