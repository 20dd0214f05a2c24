#!/usr/bin/env python3
"""Runs the storage and history benchmarks with repetitions and prints each
figure as a ratio of medians against its baseline from the same run.

usage: bench/ratios.py <build folder> [repetitions]

CPU-bound pairs compare CPU time (the machine may be shared); pairs that
write or sync files compare wall-clock time.
"""
import json
import subprocess
import sys

# (binary, measured, baseline, time kind, meaning of the ratio, goal)
PAIRS = [
    ("bench_storage", "BM_Encode64/4096", "BM_RawAesCbcEncrypt/4096", "cpu_time",
     "speed of encoding a 4 KiB field / raw AES-128-CBC encryption", ">= 0.8"),
    ("bench_storage", "BM_Decode64/4096", "BM_RawAesCbcEncrypt/4096", "cpu_time",
     "speed of decoding a 4 KiB field / raw AES-128-CBC encryption", ">= 1.0"),
    ("bench_storage", "BM_LoadRecordFile", "BM_PlainRead", "cpu_time",
     "time of reading 100,000 fields / plain read of the file", "-"),
    ("bench_core", "BM_LoadHistory/25000", "BM_LoadBaseline/25000", "cpu_time",
     "time of loading 100,000 history fields / read + hex + Crypto++ AES", "<= 3"),
    ("bench_core", "BM_HistoryAppend/100000/real_time",
     "BM_PlainWriteWithFsync/100000/real_time", "real_time",
     "time of adding one entry to 100,000 / plain write with fsync", "<= 1.5"),
    ("bench_calendar", "BM_LoadCalendar", "BM_LibicalParseOnly", "cpu_time",
     "time of loading 5,000 calendar events / libical's parser alone", "-"),
    ("bench_calendar", "BM_OccurrencesOfOneYear", "BM_OccurrencesOfOneYearByLibical", "cpu_time",
     "time of listing a year's occurrences / every rule through libical", "-"),
]
ABSOLUTE = [
    ("bench_storage", "BM_Encode64/16", "cpu_time", "ns per 16-byte field encoded", "<= 100"),
    ("bench_storage", "BM_Decode64/16", "cpu_time", "ns per 16-byte field decoded", "<= 100"),
    ("bench_reminders", "BM_DueTestPassAllModules", "cpu_time",
     "ns per reminder pass over 10,000, other modules' data in memory", "< 1,000,000"),
]
COUNTERS = [
    ("bench_core", "BM_LoadHistory/25000", "peak_per_file_byte",
     "peak memory of a load / file size", "<= 3"),
]

TO_NS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def run(build, binary, reps):
    out = subprocess.run(
        [f"{build}/bench/{binary}", "--benchmark_format=json",
         f"--benchmark_repetitions={reps}", "--benchmark_min_time=0.2"],
        check=True, capture_output=True, text=True).stdout
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            medians[b["run_name"]] = b
    return medians


def ns(b, kind):
    return b[kind] * TO_NS[b["time_unit"]]


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    results = {}
    for binary in sorted({p[0] for p in PAIRS} | {a[0] for a in ABSOLUTE}):
        results[binary] = run(build, binary, reps)
    print(f"medians of {reps} repetitions")
    for binary, measured, baseline, kind, meaning, goal in PAIRS:
        m, b = results[binary][measured], results[binary][baseline]
        ratio = ns(m, kind) / ns(b, kind)
        if meaning.startswith("speed"):
            ratio = 1 / ratio
        print(f"{ratio:6.2f}  {meaning} (goal {goal}; {ns(m, kind):.0f} vs {ns(b, kind):.0f} ns)")
    for binary, name, kind, meaning, goal in ABSOLUTE:
        print(f"{ns(results[binary][name], kind):6.0f}  {meaning} (goal {goal})")
    for binary, name, counter, meaning, goal in COUNTERS:
        print(f"{results[binary][name][counter]:6.2f}  {meaning} (goal {goal})")


if __name__ == "__main__":
    main()
