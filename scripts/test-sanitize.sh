#!/usr/bin/env bash
# Builds Merkwerk with Clang and the address and undefined-behaviour sanitizers
# in its own build folder and runs the whole test suite there (GUI tests
# offscreen, the program-start tests under their own Xvfb). Any sanitizer
# report fails the test that triggered it.
# Usage: scripts/test-sanitize.sh [build folder] [jobs]
# SANITIZE_CXX=g++-12 builds with GCC instead.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-sanitize}"
jobs="${2:-$(nproc)}"
# The folder is shared with `make fuzz` (one configuration, one set of objects).
bash scripts/sanitize-configure.sh "$dir"
# The two process-level tests (fifty launches at once; every file-system call
# of an operation failed or killed in turn) run a thousand program starts;
# under the sanitizers they need longer than a CI run allows, and they prove
# process behaviour that `make test` checks already. SANITIZE_EXCLUDE= runs
# them too.
exclude="${SANITIZE_EXCLUDE-^(tst_FaultInjection|tst_StartUnderLoad)\$}"
# Only what the tests need: every test program (each names the program, mwk or
# the fault library it runs as a dependency), no fixture makers or showcases.
mapfile -t targets < <(ctest --test-dir "$dir" -N | sed -n 's/^ *Test *#[0-9]*: \(tst_[A-Za-z0-9]*\)$/\1/p' |
  grep -Fxf <(ninja -C "$dir" -t targets all | sed -n 's/^\(tst_[A-Za-z0-9]*\): .*/\1/p'))
if [ -n "$exclude" ]; then
  mapfile -t targets < <(printf '%s\n' "${targets[@]}" | grep -Ev "$exclude")
fi
cmake --build "$dir" -j "$jobs" --target "${targets[@]}"
supp="$PWD/tests/sanitize/lsan.supp"
# No strict_string_checks: it reports legal strndup calls on strings without
# a terminating zero (libxkbcommon-x11 reads atom names from xcb that way at
# every start on X11).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Instrumented programs start several times slower: fifty simultaneous starts
# of the program (tst_StartUnderLoad) need more than QtTest's five minutes per
# test function on two cores; ctest's own time limit per test still applies.
export QTEST_FUNCTION_TIMEOUT=840000
cd "$dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" ${exclude:+-E "$exclude"}
