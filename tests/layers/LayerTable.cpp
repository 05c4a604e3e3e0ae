/*
 * Parses a layer table of bar-separated lines (name | file patterns | layers used | optional
 * libraries) and checks a source tree against it. ParseLayerTable builds the table, and rejects
 * malformed lines and uses of undeclared layers. CheckTree walks the .cpp and .h files in sorted
 * order and requires each file to match exactly one layer. It then scans each include line. A
 * quoted header must fall in the file's own layer or in one that layer lists. An angled header of
 * a library claimed by any layer must be claimed by the file's layer. Each fault comes back as a
 * message prefixed with path and line.
 */
#include "layers/LayerTable.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace selvira::layers {
namespace fs = std::filesystem;

namespace {

// Splits on whitespace, so a blank column yields no words; every column goes through this.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Keeps empty columns: "a||b" gives three with an empty middle, and a line without a bar gives one
// column.
std::vector<std::string> Columns(const std::string& line) {
  std::vector<std::string> columns;
  std::string::size_type start = 0;
  for (;;) {
    auto bar = line.find('|', start);
    columns.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return columns;
    start = bar + 1;
  }
}

// '*' matches any run of characters except '/'.
bool Matches(const std::string& pattern, const std::string& path) {
  std::string re;
  for (char c : pattern) {
    if (c == '*') re += "[^/]*";
    else if (std::string("\\^$.|?+()[]{}").find(c) != std::string::npos) (re += '\\') += c;
    else re += c;
  }
  return std::regex_match(path, std::regex(re));
}

// "SDL_mixer.h" and "SDL.h" belong to the library "SDL"; "curl/curl.h" to "curl".
std::string LibraryOf(const std::string& header) {
  std::string first = header.substr(0, header.find('/'));
  // Drops a trailing ".h" from the first path component only, then cuts at the first underscore:
  // "SDL_mixer.h" becomes "SDL_mixer", then "SDL".
  if (auto dot = first.rfind(".h"); dot != std::string::npos && dot + 2 == first.size()) first.resize(dot);
  return first.substr(0, first.find('_'));
}

bool IsSource(const fs::path& p) { return p.extension() == ".cpp" || p.extension() == ".h"; }

}  // namespace

// The first layer in table order wins. CheckTree reports overlapping owners itself, so this order
// only decides which layer an included header is charged to.
const TLayer* TLayerTable::LayerOf(const std::string& relativePath) const {
  for (const TLayer& layer : Layers)
    for (const std::string& pattern : layer.Patterns)
      if (Matches(pattern, relativePath)) return &layer;
  return nullptr;
}

// A layer may always use itself without listing its own name.
bool TLayerTable::MayUse(const TLayer& from, const TLayer& to) const {
  return &from == &to || std::find(from.Uses.begin(), from.Uses.end(), to.Name) != from.Uses.end();
}

TLayerTable ParseLayerTable(const std::string& text) {
  TLayerTable table;
  std::istringstream in(text);
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    auto first = line.find_first_not_of(" \t\r");
    // Blank lines and '#' lines are skipped, but lineNo still counts them so error numbers match
    // the text.
    if (first == std::string::npos || line[first] == '#') continue;
    auto columns = Columns(line);
    // The name column must hold exactly one word, while the files and uses columns may be empty.
    if (columns.size() < 3 || Words(columns[0]).size() != 1)
      throw std::runtime_error("layer table line " + std::to_string(lineNo) + ": expected 'name | files | uses [| libraries]'");
    TLayer layer{Words(columns[0])[0], Words(columns[1]), Words(columns[2]), {}};
    if (columns.size() > 3) layer.Libraries = Words(columns[3]);
    table.Layers.push_back(std::move(layer));
  }
  // This runs after all lines are read, so a layer may use one declared further down.
  for (const TLayer& layer : table.Layers)
    for (const std::string& use : layer.Uses)
      if (std::none_of(table.Layers.begin(), table.Layers.end(), [&](const TLayer& l) { return l.Name == use; }))
        throw std::runtime_error("layer table: " + layer.Name + " uses an unknown layer " + use);
  return table;
}

std::vector<std::string> CheckTree(const TLayerTable& table, const fs::path& sourceRoot) {
  // Only libraries some layer names are restricted; angled includes of any other library are never
  // reported.
  std::set<std::string> platformLibraries;
  for (const TLayer& layer : table.Layers) platformLibraries.insert(layer.Libraries.begin(), layer.Libraries.end());

  static const std::regex kQuoted(R"(^\s*#\s*include\s*"([^"]+)\")");
  static const std::regex kAngled(R"(^\s*#\s*include\s*<([^>]+)>)");
  std::vector<std::string> faults;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(sourceRoot))
    if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
  // Sorting makes the fault order independent of directory iteration order.
  std::sort(files.begin(), files.end());

  for (const fs::path& file : files) {
    // generic_string gives '/' separators, which is the form the patterns are matched against.
    const std::string relative = fs::relative(file, sourceRoot).generic_string();
    int owners = 0;
    for (const TLayer& layer : table.Layers)
      owners += std::any_of(layer.Patterns.begin(), layer.Patterns.end(),
                            [&](const std::string& p) { return Matches(p, relative); });
    // A file with zero or several owners gets one fault, and its includes go unchecked.
    if (owners != 1) {
      faults.push_back(relative + ": belongs to " + (owners == 0 ? "no layer" : "more than one layer"));
      continue;
    }
    const TLayer& from = *table.LayerOf(relative);
    std::ifstream in(file);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNo;
      const std::string where = relative + ":" + std::to_string(lineNo) + ": ";
      std::smatch m;
      if (std::regex_search(line, m, kQuoted)) {
        const std::string header = m[1];
        if (header.find('/') == std::string::npos) continue;  // a file beside it
        // The header text is matched against the same patterns as paths relative to sourceRoot.
        const TLayer* to = table.LayerOf(header);
        if (!to) faults.push_back(where + "includes " + header + ", which belongs to no layer");
        else if (!table.MayUse(from, *to))
          faults.push_back(where + "includes " + header + " (layer " + to->Name + "), which layer " + from.Name +
                           " may not use");
      } else if (std::regex_search(line, m, kAngled)) {
        const std::string library = LibraryOf(m[1]);
        if (platformLibraries.count(library) &&
            std::find(from.Libraries.begin(), from.Libraries.end(), library) == from.Libraries.end())
          faults.push_back(where + "includes <" + std::string(m[1]) + ">, a platform library layer " + from.Name +
                           " may not include");
      }
    }
  }
  return faults;
}

}  // namespace selvira::layers
