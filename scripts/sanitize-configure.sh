#!/usr/bin/env bash
# Configures the sanitizer build folder that `make test-sanitize` and
# `make fuzz` share: Clang (or SANITIZE_CXX) with the address and
# undefined-behaviour sanitizers, asserts on (no NDEBUG), -O1 and line tables
# only, so the builds and links stay lean while reports still name file and
# line. With Clang the folder also holds the libFuzzer targets: the data
# libraries carry the fuzzer's coverage counters, so the tests and the fuzz
# targets link the same objects and nothing is compiled twice.
# Both callers configure through this one script: any difference in the flags
# would make the second of them rebuild everything.
# Usage: scripts/sanitize-configure.sh <build folder>
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:?build folder}"
cxx="${SANITIZE_CXX:-clang++-14}"
debug="-gline-tables-only"
fuzz=OFF
case "$(basename "$cxx")" in
  g++*) debug="-g1" ;;
  clang++*) fuzz=ON ;;
esac
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 $debug" \
  -DMERKWERK_WERROR=ON -DMERKWERK_BUILD_BENCH=OFF -DMERKWERK_BUILD_FUZZ="$fuzz" \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
