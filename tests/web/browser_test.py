#!/usr/bin/env python3
"""Plays a kept script in the browser build: serves the page, opens it in headless Chromium at a
phone's size with software WebGL, and checks what the page reports when the game ends.

  browser_test.py SITE_DIR [--script /playthroughs/Level1.script] [--out DIR]

Exit 0 when the game won level 1, the picture shows the level-complete panel, the remote
configuration and analytics went over the browser's fetch to the page's origin, and the page,
opened again in the same browser profile, goes on at level 2; 1 when not; 77 (a skip) when
there is no Chromium."""
import argparse
import base64
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import zlib
from functools import partial
from http.server import ThreadingHTTPServer

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
from serve import SiteHandler  # noqa: E402

SKIP = 77


# What the page's remote configuration answers; the game logs where its values came from
REMOTE_DOCUMENT = b'{"entries": {"interstitial_interval": "45"}}'


class PageHandler(SiteHandler):
    """The page's files, compressed as web/serve.py sends them, the services at the page's
    origin as crew-escape-services answers them (/config, /collect), and /report, where the
    page posts the game's end."""

    def __init__(self, *args, reports, collected, **kwargs):
        self.reports = reports
        self.collected = collected
        super().__init__(*args, **kwargs)

    def do_GET(self):
        if self.path != "/config":
            super().do_GET()
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(REMOTE_DOCUMENT)))
        self.end_headers()
        self.wfile.write(REMOTE_DOCUMENT)

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if self.path == "/collect":
            self.collected.extend(json.loads(body)["events"])
            self.send_response(200)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if self.path != "/report":
            self.send_error(404)
            return
        self.send_response(204)
        self.end_headers()
        self.reports.append(json.loads(body))
        self.server.reported.set()

    def log_message(self, *args):
        pass


def read_png(data):
    """Width, height and RGB(A) rows of an 8-bit PNG without interlacing."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    position, width, height, channels, compressed = 8, 0, 0, 0, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        chunk = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", chunk[:10])
            if depth != 8 or color not in (2, 6):
                raise ValueError("only 8-bit RGB or RGBA")
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            compressed += chunk
    raw = zlib.decompress(compressed)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                best = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                           (abs(guess - corner), 2, corner))[2]
                line[x] = (line[x] + best) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def share(rows, channels, box, test):
    """The share of the pixels in box (fractions left, top, right, bottom) that pass test."""
    width, height = len(rows[0]) // channels, len(rows)
    left, top, right, bottom = (int(box[0] * width), int(box[1] * height),
                                int(box[2] * width), int(box[3] * height))
    passed = sum(test(*rows[y][x * channels:x * channels + 3])
                 for y in range(top, bottom) for x in range(left, right))
    return passed / max(1, (right - left) * (bottom - top))


def check_picture(picture):
    """The level-complete panel: a navy card over the middle of the screen under a green
    title bar, with the gold earned in yellow on it."""
    try:
        width, height, channels, rows = read_png(picture)
    except (ValueError, zlib.error) as error:
        return [f"the picture is not a readable PNG ({error})"]
    if width < 200 or height < 300:
        return [f"the picture is {width}x{height}, not a phone screen"]
    is_navy = lambda r, g, b: b > r + 40 and b > g + 25 and 60 < b < 150  # noqa: E731
    # The card's edges beside its contents, and its foot below the button
    navy = min(share(rows, channels, (0.15, 0.25, 0.23, 0.72), is_navy),
               share(rows, channels, (0.77, 0.25, 0.85, 0.72), is_navy),
               share(rows, channels, (0.2, 0.64, 0.8, 0.72), is_navy))
    green = max(share(rows, channels, (0.25, y / 100, 0.75, y / 100 + 0.01),
                      lambda r, g, b: g > 150 and g > r + 60 and g > b + 50)
                for y in range(10, 30))
    yellow = share(rows, channels, (0.4, 0.32, 0.7, 0.44),
                   lambda r, g, b: r > 200 and g > 160 and b < 90)
    problems = []
    if navy < 0.8:
        problems.append(f"the middle of the picture is not the panel's card ({navy:.0%} of it)")
    if green < 0.5:
        problems.append(f"the picture has no green title bar ({green:.0%} of its best row)")
    if yellow < 0.05:
        problems.append(f"the picture shows no gold earned ({yellow:.1%} yellow)")
    return problems


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        if shutil.which(name):
            return shutil.which(name)
    return None


def run_page(site, query, chromium, timeout, profile=None, port=0):
    """The page's report, None when none came within the timeout. A reload needs the same
    profile and port: the browser keeps a page's storage by its origin."""
    reports, collected = [], []
    server = ThreadingHTTPServer(("127.0.0.1", port), partial(
        PageHandler, directory=site, reports=reports, collected=collected))
    server.reported = threading.Event()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html?{query}"
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as fresh:
        profile = profile or fresh
        browser = subprocess.Popen(
            [chromium, "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
             "--enable-unsafe-swiftshader", "--window-size=540,960", "--no-first-run",
             "--mute-audio", f"--user-data-dir={profile}", url],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            server.reported.wait(timeout)
        finally:
            # The browser's own helper processes go with it: they share its new session
            os.killpg(browser.pid, signal.SIGTERM)
            try:
                browser.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(browser.pid, signal.SIGKILL)
                browser.wait()
    server.shutdown()
    server.server_close()
    if not reports:
        return None
    reports[0]["collected"] = collected
    return reports[0]


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--script", default="/playthroughs/Level1.script")
    parser.add_argument("--out", default=None, help="where the picture and events are kept")
    parser.add_argument("--timeout", type=float, default=300)
    args = parser.parse_args()
    chromium = find_chromium()
    if not chromium:
        print("SKIPPED: no Chromium to run the browser test in (apt-get install chromium)")
        return SKIP
    if not os.path.isfile(os.path.join(args.site, "crew-escape.wasm")):
        print(f"The page is not built in {args.site}: run scripts/web.sh")
        return 1
    query = f"script={args.script}&report=1&screenshot-at-panel=Completed"
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as profile:
        port = free_port()
        report = run_page(args.site, query, chromium, args.timeout, profile, port)
        if report is None:
            print(f"The page reported nothing within {args.timeout:.0f} s")
            return 1
        # The same browser profile opens the page again, as a reload would
        reloaded = run_page(args.site, "report=1&frames=120", chromium, args.timeout, profile,
                            port)
    if args.out:
        os.makedirs(args.out, exist_ok=True)
        with open(os.path.join(args.out, "events.jsonl"), "w") as events:
            events.writelines(json.dumps(line) + "\n" for line in report["events"])
        with open(os.path.join(args.out, "log.txt"), "w") as log:
            log.writelines(line + "\n" for line in report["log"])
    problems = []
    if report["exitCode"] != 0:
        problems.append(f"the game ended with {report['exitCode']}")
    shown = [line.get("panel") for line in report["events"] if line.get("event") == "panel_shown"]
    if "Main" not in shown:
        problems.append("the main panel never showed")
    if "Completed" not in shown:
        problems.append("the level-complete panel never showed")
    fetched = [line for line in report["events"] if line.get("event") == "remote_config_fetched"]
    if not any(line.get("source") == "remote" for line in fetched):
        problems.append(f"the remote configuration did not come from the page's origin ({fetched})")
    if not any(batch.get("source") == "analytics" for batch in report["collected"]):
        problems.append("no analytics reached the collector at the page's origin")
    levels = [line["level"] for line in (reloaded or {"events": []})["events"]
              if line.get("event") == "level_loaded"]
    if levels[:1] != [2]:
        problems.append(f"after a reload the game started at level {levels[:1] or 'none'}, "
                        "not at level 2: the progress was not kept")
    if not report.get("screenshot"):
        problems.append("no picture of the level-complete panel was taken")
    else:
        picture = base64.b64decode(report["screenshot"])
        if args.out:
            with open(os.path.join(args.out, "level-complete.png"), "wb") as file:
                file.write(picture)
        problems += check_picture(picture)
    if problems:
        print("The browser playthrough failed: " + "; ".join(problems))
        print("\n".join(report["log"][-30:]))
        return 1
    print(f"The browser played level 1 to the level-complete panel (main panel after "
          f"{report['mainPanelSeconds']:.1f} s) with the remote configuration and analytics at "
          f"its origin ({len(report['collected'])} records collected), and a reload went on at "
          "level 2")
    return 0


if __name__ == "__main__":
    sys.exit(main())
