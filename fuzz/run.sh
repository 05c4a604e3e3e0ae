#!/bin/sh
# Builds the archive fuzzer with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it.
#   fuzz/run.sh [SECONDS]      default 600
# Work files go to build-fuzz/ (corpus in build-fuzz/corpus, crashes in build-fuzz/crashes).
# Every build also runs a small seeded mutation run of the same reader through
# files (tests/program/mutants: every refusal must name the file).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=${FUZZ_OUT:-$root/build-fuzz}
seconds=${1:-600}
mkdir -p "$out/corpus" "$out/crashes"
srcs="$root/src/framework/Archive.cpp $root/src/framework/Dib.cpp $root/src/framework/Wave.cpp \
      $root/src/framework/Blit.cpp $root/src/framework/PictureList.cpp $root/src/platform/DataFile.cpp"
flags="-std=c++20 -O1 -g -I$root/src -fno-omit-frame-pointer"
clang++ $flags -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  "$here/archive_fuzz.cpp" $srcs -o "$out/archive_fuzz"
clang++ $flags "$here/make_corpus.cpp" "$root/src/framework/ArchiveWriter.cpp" "$root/src/framework/Wave.cpp" \
  "$root/src/framework/Archive.cpp" "$root/src/framework/Dib.cpp" "$root/src/platform/DataFile.cpp" \
  -o "$out/make_corpus"
"$out/make_corpus" "$out/corpus"
cp "$here"/seeds/* "$out/corpus/" 2>/dev/null || true
cd "$out/crashes"
exec "$out/archive_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$out/corpus"
