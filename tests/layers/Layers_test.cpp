// The layer table against the real source tree, and the checker against small
// trees that break it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "layers/LayerTable.h"

namespace selvira::layers {
namespace {
namespace fs = std::filesystem;

// Inserting the file's stream buffer copies the whole file; an unopened file inserts nothing, so
// the result is an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives one fault per line, so a failed expectation prints every fault at once.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  return all;
}

// Checks the real src folder against its own layers.txt, so any new include that breaks the table
// fails here, with Joined listing every fault.
TEST(Layers, EveryIncludeInTheSourceTreeKeepsToTheTable) {
  const fs::path src = fs::path(SELVIRA_SOURCE_DIR) / "src";
  const TLayerTable table = ParseLayerTable(ReadFile(src / "layers.txt"));
  const auto faults = CheckTree(table, src);
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// Each path is first mapped to its layer through LayerOf, so the cases test the patterns and the
// uses columns together, e.g. main.cpp's layer may use the platform layer while shell's may not.
TEST(Layers, GameAndPlatformSeeNothingAboveThem) {
  const TLayerTable table = ParseLayerTable(ReadFile(fs::path(SELVIRA_SOURCE_DIR) / "src" / "layers.txt"));
  struct Case { const char* from; const char* to; bool allowed; };
  const Case cases[] = {
      {"game/Craft.cpp", "shell/MForm.h", false},
      {"platform/SdlPlatform.cpp", "framework/Sprite.h", false},
      {"platform/Headless.cpp", "core/Surface.h", true},
      {"framework/Sprite.cpp", "game/GameState.h", false},
      {"shell/MForm.cpp", "game/GameState.h", true},
      {"persist/Settings.cpp", "shell/MForm.h", false},
      {"online/Submit.cpp", "persist/Paths.h", false},
      {"game/Player.cpp", "platform/SdlPlatform.h", false},
      {"shell/MForm.cpp", "platform/Headless.h", false},
      {"main.cpp", "platform/SdlPlatform.h", true},
  };
  for (const Case& c : cases) {
    const TLayer* from = table.LayerOf(c.from);
    const TLayer* to = table.LayerOf(c.to);
    // A path no pattern matches gives nullptr; asserting here stops the case before it is
    // dereferenced.
    ASSERT_TRUE(from && to) << c.from << " -> " << c.to;
    EXPECT_EQ(table.MayUse(*from, *to), c.allowed) << c.from << " -> " << c.to;
  }
}

// A three-layer tree written into a scratch folder.
class LayerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes apart, and remove_all clears what an earlier
    // run with the same id left behind.
    root_ = fs::temp_directory_path() / ("selvira-layers-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    Write("low/Low.h", "#pragma once\n#include <cstdint>\n");
    Write("low/Sdl.cpp", "#include \"low/Low.h\"\n#include <SDL.h>\n");
    Write("mid/Mid.h", "#pragma once\n#include \"low/Low.h\"\n");
    // Top.cpp also includes a bare "Top.h" that exists nowhere in the tree, yet
    // ATreeThatKeepsToTheTablePasses expects no fault for it.
    Write("top/Top.cpp", "#include \"mid/Mid.h\"\n#include \"Top.h\"\n");
    // Columns are name, file patterns, used layers and libraries; the '#' line is skipped, and mid
    // and top leave off the libraries column.
    table_ = ParseLayerTable(
        "# name | files | uses | libraries\n"
        "low | low/* | | SDL\n"
        "mid | mid/* | low\n"
        "top | top/* | low mid\n");
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const std::string& relative, const std::string& text) {
    // Parent folders are made first because the ofstream makes none.
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }
  fs::path root_;
  TLayerTable table_;
};

TEST_F(LayerFixture, ATreeThatKeepsToTheTablePasses) { EXPECT_TRUE(CheckTree(table_, root_).empty()); }

TEST_F(LayerFixture, EachBreachIsNamedWithItsFileAndLine) {
  struct Case { const char* file; const char* text; const char* fault; };
  const Case cases[] = {
      {"low/Up.cpp", "#include <vector>\n\n#include \"mid/Mid.h\"\n",
       "low/Up.cpp:3: includes mid/Mid.h (layer mid), which layer low may not use"},
      {"mid/Side.cpp", "  #  include \"top/Top.h\"\n",
       "mid/Side.cpp:1: includes top/Top.h (layer top), which layer mid may not use"},
      {"mid/Window.cpp", "#include \"low/Low.h\"\n#include <SDL_mixer.h>\n",
       "mid/Window.cpp:2: includes <SDL_mixer.h>, a platform library layer mid may not include"},
      {"top/Lost.cpp", "#include \"nowhere/Thing.h\"\n", "top/Lost.cpp:1: includes nowhere/Thing.h, which belongs to no layer"},
      {"stray/Stray.cpp", "\n", "stray/Stray.cpp: belongs to no layer"},
  };
  for (const Case& c : cases) {
    Write(c.file, c.text);
    const auto faults = CheckTree(table_, root_);
    ASSERT_EQ(faults.size(), 1u) << c.file << "\n" << Joined(faults);
    EXPECT_EQ(faults[0], c.fault);
    fs::remove(root_ / c.file);
  }
}

// The commented include would breach the table, so it must be ignored; <sys/stat.h> and <cstdio>
// count as no platform library, so low may include them.
TEST_F(LayerFixture, CommentedIncludesAndOtherSystemHeadersAreNotIncludes) {
  Write("low/Notes.cpp", "// #include \"top/Top.h\"\n#include <sys/stat.h>\n#include <cstdio>\n");
  EXPECT_TRUE(CheckTree(table_, root_).empty());
}

// Each table must throw: one row has only two columns, one names a used layer that no row defines,
// one has a space in its name.
TEST(LayerTableText, MalformedTablesAreRefused) {
  const char* tables[] = {
      "low | low/*\n",            // no uses column
      "low | low/* |\nmid | mid/* | lowest\n",  // an unknown layer
      "two names | x/* |\n",      // a name with a space
  };
  for (const char* text : tables) EXPECT_THROW(ParseLayerTable(text), std::runtime_error) << text;
}

}  // namespace
}  // namespace selvira::layers
