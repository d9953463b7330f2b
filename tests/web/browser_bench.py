#!/usr/bin/env python3
"""The browser build's speed: the simulation's frame on bench/web/CrowdLevel.json (100
crewmates, 20 imposters) in headless Chromium beside the native figure of
build/bench/crowd_level_file_bench, the page's download size (as the servers send it: the
brotli copies web/finish_site.py writes, and gzip for comparison) and its time from the start
of the page's navigation to the main panel on a first visit (the median of five).

  browser_bench.py SITE_DIR [--native build/bench/crowd_level_file_bench] [--rounds N]"""
import argparse
import gzip
import json
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import SKIP, find_chromium, run_page  # noqa: E402

# Long enough for the browser's compiler to have optimised the hot code by the later runs
STEPS = 3000


def native_milliseconds(program):
    if not os.path.isfile(program):
        return None
    # Five runs, the median counting, as the page takes the median of its runs
    output = subprocess.run([program, "--benchmark_format=json", "--benchmark_repetitions=5",
                             "--benchmark_report_aggregates_only=true"],
                            capture_output=True, text=True, check=True).stdout
    runs = [run for run in json.loads(output)["benchmarks"]
            if run.get("aggregate_name") == "median"]
    return runs[0]["real_time"] if runs else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--native", default="build/bench/crowd_level_file_bench")
    parser.add_argument("--rounds", type=int, default=3, help="bench runs; the median counts")
    args = parser.parse_args()
    chromium = find_chromium()
    if not chromium:
        print("SKIPPED: no Chromium")
        return SKIP
    sizes = {}
    for name in sorted(os.listdir(args.site)):
        path = os.path.join(args.site, name)
        if name.startswith(".") or name.endswith((".gz", ".br")) or not os.path.isfile(path):
            continue
        with open(path, "rb") as file:
            data = file.read()
        sent = os.path.getsize(path + ".br") if os.path.isfile(path + ".br") else len(data)
        sizes[name] = (len(data), len(gzip.compress(data, 9)), sent)
    query = ("level-file=/bench/CrowdLevel.json&script=/bench/crowd.script&report=1"
             f"&bench-steps={STEPS}")
    frames = []
    for _ in range(args.rounds):
        report = run_page(args.site, query, chromium, 300)
        if not report or report.get("stepMilliseconds") is None:
            print("The page did not report the bench")
            if report:
                print("\n".join(report["log"][-20:]))
            return 1
        frames.append(report["stepMilliseconds"])
    browser = statistics.median(frames)
    native = native_milliseconds(args.native)
    boots = []
    for _ in range(5):
        boot = run_page(args.site, "report=1&frames=300", chromium, 120)
        if boot and boot.get("mainPanelSeconds") is not None:
            boots.append(boot["mainPanelSeconds"])
    print(f"simulation frame, crowd level: browser {browser:.2f} ms (median of "
          f"{', '.join(f'{frame:.2f}' for frame in frames)})", end="")
    if native:
        print(f", native {native:.2f} ms, ratio {browser / native:.2f}x")
    else:
        print(f" (no native figure: build {args.native})")
    for name, (raw, packed, sent) in sizes.items():
        print(f"  {name}: {raw / 1e6:.3f} MB, {packed / 1e6:.3f} MB gzip, {sent / 1e6:.3f} MB sent")
    total = [sum(size[i] for size in sizes.values()) for i in range(3)]
    print(f"page download: {total[0] / 1e6:.2f} MB, {total[1] / 1e6:.2f} MB gzip, "
          f"{total[2] / 1e6:.2f} MB as sent (brotli)")
    if boots:
        print(f"time to the main panel: {statistics.median(boots):.2f} s (median of "
              f"{', '.join(f'{boot:.2f}' for boot in boots)})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
