#pragma once
// Reads the layer table (src/layers.txt) and checks a source tree against it:
// every quoted include must name a header of the including file's own layer or
// of a layer the table lets it use, every platform library header (<SDL.h>,
// <curl/curl.h>, ...) may appear only in a layer that lists that library, and
// every source file must belong to exactly one layer.
#include <filesystem>
#include <string>
#include <vector>

namespace selvira::layers {

struct TLayer {
  std::string Name;
  std::vector<std::string> Patterns;   // relative to the source root; '*' matches within a name
  std::vector<std::string> Uses;       // layer names
  std::vector<std::string> Libraries;  // platform library headers it may include ("SDL", "curl")
};

struct TLayerTable {
  std::vector<TLayer> Layers;
  // The layer whose pattern matches a path relative to the source root, or
  // nullptr. A path matched by two layers is an error reported by Check.
  const TLayer* LayerOf(const std::string& relativePath) const;
  bool MayUse(const TLayer& from, const TLayer& to) const;
};

// One line per fault, e.g. "game/Craft.cpp:12: includes shell/MForm.h (layer shell), which
// layer game may not use". Throws std::runtime_error on a malformed table.
TLayerTable ParseLayerTable(const std::string& text);
std::vector<std::string> CheckTree(const TLayerTable& table, const std::filesystem::path& sourceRoot);

}  // namespace selvira::layers
