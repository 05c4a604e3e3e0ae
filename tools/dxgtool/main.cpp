// dxgtool COMMAND ...: see usage below and the README.
#include <cstdio>
#include <cstring>
#include <exception>

#include "DxgTool.h"
#include "platform/DataFile.h"

namespace {
void Usage() {
  std::fprintf(stderr,
               "usage:\n"
               "  dxgtool list ARCHIVE            items in file order with their properties\n"
               "  dxgtool extract ARCHIVE DIR     one PNG per picture, one WAV per sound, and DIR/manifest.txt\n"
               "  dxgtool pack MANIFEST OUT       build an archive from a manifest and its files\n"
               "  dxgtool sheet ARCHIVE OUT.png   every picture with its name and patterns on a checkerboard\n");
}
}  // namespace

int main(int argc, char** argv) {
  using namespace selvira::dxgtool;
  if (argc < 2) {
    Usage();
    return 2;
  }
  const char* cmd = argv[1];
  try {
    if (!std::strcmp(cmd, "list") && argc == 3) return List(argv[2]);
    if (!std::strcmp(cmd, "extract") && argc == 4) return Extract(argv[2], argv[3]);
    if (!std::strcmp(cmd, "pack") && argc == 4) return Pack(argv[2], argv[3]);
    if (!std::strcmp(cmd, "sheet") && argc == 4) return Sheet(argv[2], argv[3]);
  } catch (const std::exception& e) {
    // Every error names the file it is about (the command's input unless the
    // message names another), and nothing read from a file reaches the
    // terminal unescaped.
    const std::string message = selvira::EscapeForMessage(e.what());
    const std::string input = selvira::EscapeForMessage(argv[2] ? argv[2] : "");
    if (message.find(input) == std::string::npos)
      std::fprintf(stderr, "dxgtool: %s: %s\n", input.c_str(), message.c_str());
    else
      std::fprintf(stderr, "dxgtool: %s\n", message.c_str());
    return 1;
  }
  Usage();
  return 2;
}
