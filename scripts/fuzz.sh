#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang (address and undefined-behaviour
# sanitizers) in the sanitizer build folder and runs each for FUZZ_SECONDS: the
# field decoder, the reader of every file kind `mwk export` knows, the
# password file under a fixed test key, the CSV import's parser and the legacy
# calendar import. Seeds come from tests/data, from files the project's own
# writers make (fuzz_seeds) and from the corpus the earlier runs kept; every
# crash, hang or huge allocation fails the run and leaves its input in
# <build>/fuzz-findings.
# Usage: scripts/fuzz.sh [build folder] [jobs]    FUZZ_SECONDS=60 by default
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
dir="${1:-build-sanitize}"
jobs="${2:-$(nproc)}"
seconds="${FUZZ_SECONDS:-60}"
# The fuzz targets live in the sanitizer build folder of `make test-sanitize`
# and link the data libraries built there (with the fuzzer's coverage
# counters), so after the tests only the targets themselves are compiled.
SANITIZE_CXX="${FUZZ_CXX:-clang++-14}" bash scripts/sanitize-configure.sh "$dir"
cmake --build "$dir" -j "$jobs" --target fuzz_field_decoder fuzz_record_file fuzz_password_file \
  fuzz_csv_import fuzz_legacy_calendar fuzz_seeds

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0"
export LSAN_OPTIONS="suppressions=$root/tests/sanitize/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# A hang is an input taking more than FUZZ_TIMEOUT seconds; one allocation or
# the whole process beyond these limits is a finding too (one field may hold at
# most 64 MiB; the largest input is 256 KiB).
limits=(-timeout="${FUZZ_TIMEOUT:-2}" -malloc_limit_mb=300 -rss_limit_mb=2048 -max_len=262144)
work="$dir/fuzz-work"
findings="$dir/fuzz-findings"
mkdir -p "$work" "$findings"
report="$dir/fuzz-report.txt"
seeds="$work/seeds"
rm -rf "$seeds"
"$dir/fuzz/fuzz_seeds" "$seeds"
: >"$report"
status=0

run() {  # name, fuzzer, corpus folder, dictionary, then environment settings
  local name="$1" fuzzer="$2" corpus="$3" dict="$4"
  shift 4
  mkdir -p "$corpus" "$findings/$name"
  local log="$work/$name.log"
  # Standard input is empty: the password reader of the tool's table reads
  # its master password there.
  if env "$@" "$dir/fuzz/$fuzzer" "${limits[@]}" -max_total_time="$seconds" \
      -dict="$dict" -artifact_prefix="$findings/$name/" -print_final_stats=1 \
      "$corpus" </dev/null >"$log" 2>&1; then
    local runs
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    printf '%-22s %10s executions in %ss, no finding\n' "$name" "$runs" "$seconds" | tee -a "$report"
  else
    status=1
    printf '%-22s FINDING, see %s and %s\n' "$name" "$log" "$findings/$name" | tee -a "$report"
    grep -m5 -E 'ERROR|runtime error|SUMMARY|Test unit written' "$log" || true
  fi
}
# A corpus folder, filled with its seeds the first time.
corpus_of() {  # name, then seed files
  local corpus="$work/corpus/$1"
  shift
  mkdir -p "$corpus"
  if [ -z "$(ls -A "$corpus")" ]; then
    for seed in "$@"; do
      if [ -e "$seed" ]; then cp "$seed" "$corpus/"; fi
    done
  fi
  echo "$corpus"
}
shopt -s nullglob nocaseglob

# The field decoder: every field line of the test files, behind each form byte.
corpus="$work/corpus/field_decoder"
mkdir -p "$corpus"
if [ -z "$(ls -A "$corpus")" ]; then
  i=0
  while IFS= read -r line; do
    line="${line%$'\r'}"
    [ -n "$line" ] || continue
    for form in 0 1 2 3 4; do
      printf "\\x3$form%s" "$line" >"$corpus/seed-$i-$form"
    done
    i=$((i + 1))
    [ $i -lt 200 ] || break
  done < <(cat tests/data/*/*.mwk | sort -u)
fi
run field_decoder fuzz_field_decoder "$corpus" fuzz/dict/field_decoder.dict

# Every file kind of the tool's table, seeded with the test files of that kind
# and the files the writers made (or every record file where there are none).
mapfile -t kinds < <(MERKWERK_FUZZ_LIST=1 "$dir/fuzz/fuzz_record_file")
for kind in "${kinds[@]}"; do
  stem="${kind%.mwk}"
  found=(tests/data/*/"$stem"*.mwk "$seeds/$stem"/*)
  case "$stem" in
    ??data) [ ${#found[@]} -gt 0 ] || found=(tests/data/addressbook/ABdata*.mwk "$seeds/abdata"/*) ;;
  esac
  [ ${#found[@]} -gt 0 ] || found=(tests/data/*/*.mwk)
  dict=fuzz/dict/record_file.dict
  [ "$stem" != caldata ] || dict=fuzz/dict/icalendar.dict
  run "$stem" fuzz_record_file "$(corpus_of "$stem" "${found[@]}")" "$dict" MERKWERK_FUZZ_FILE="$kind"
done

# The password file behind its master check, the CSV import, the legacy calendar.
run password_file fuzz_password_file \
  "$(corpus_of password_file "$seeds/pwdata"/* tests/data/passwords/*.mwk)" fuzz/dict/record_file.dict
run csv_import fuzz_csv_import \
  "$(corpus_of csv_import "$seeds/csv_import"/* tests/data/addressbook/*.csv)" fuzz/dict/csv.dict
run legacy_calendar fuzz_legacy_calendar \
  "$(corpus_of legacy_calendar "$seeds/legacy_calendar"/*)" fuzz/dict/legacy_calendar.dict
echo "fuzz: report in $report"
exit $status
