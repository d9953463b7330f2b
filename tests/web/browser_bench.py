#!/usr/bin/env python3
"""The browser build's speed: the simulation's frame on bench/web/CrowdLevel.json (100
crewmates, 20 imposters) in headless Chromium beside the native figure of
build/bench/crowd_level_file_bench, the page's download size (gzip) and its time to the main
panel.

  browser_bench.py SITE_DIR [--native build/bench/crowd_level_file_bench]"""
import argparse
import gzip
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import SKIP, find_chromium, run_page  # noqa: E402

STEPS = 600


def native_milliseconds(program):
    if not os.path.isfile(program):
        return None
    output = subprocess.run([program, "--benchmark_format=json"], capture_output=True,
                            text=True, check=True).stdout
    runs = json.loads(output)["benchmarks"]
    return runs[0]["real_time"] if runs else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--native", default="build/bench/crowd_level_file_bench")
    args = parser.parse_args()
    chromium = find_chromium()
    if not chromium:
        print("SKIPPED: no Chromium")
        return SKIP
    sizes = {}
    for name in ("crew-escape.wasm", "crew-escape.data", "crew-escape.js", "index.html"):
        with open(os.path.join(args.site, name), "rb") as file:
            data = file.read()
        sizes[name] = (len(data), len(gzip.compress(data, 9)))
    query = ("level-file=/bench/CrowdLevel.json&script=/bench/crowd.script&report=1"
             f"&bench-steps={STEPS}")
    report = run_page(args.site, query, chromium, 300)
    if not report or report.get("stepMilliseconds") is None:
        print("The page did not report the bench")
        if report:
            print("\n".join(report["log"][-20:]))
        return 1
    browser = report["stepMilliseconds"]
    native = native_milliseconds(args.native)
    boot = run_page(args.site, "report=1&frames=300", chromium, 120)
    print(f"simulation frame, crowd level: browser {browser:.2f} ms", end="")
    if native:
        print(f", native {native:.2f} ms, ratio {browser / native:.2f}x")
    else:
        print(f" (no native figure: build {args.native})")
    total = sum(raw for raw, _ in sizes.values()), sum(packed for _, packed in sizes.values())
    for name, (raw, packed) in sizes.items():
        print(f"  {name}: {raw / 1e6:.2f} MB, {packed / 1e6:.2f} MB gzip")
    print(f"page download: {total[0] / 1e6:.2f} MB, {total[1] / 1e6:.2f} MB gzip")
    if boot and boot.get("mainPanelSeconds") is not None:
        print(f"time to the main panel: {boot['mainPanelSeconds']:.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
