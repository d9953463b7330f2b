#!/usr/bin/env python3
"""The page installed and offline, in headless Chromium through the DevTools protocol: after a
first visit the service worker holds the build's files, so with the server stopped the page
still loads and plays; served a new build (the same files stamped with another version by
web/finish_site.py --salt), the next visit runs the old build whole while the new one installs
beside it, and the one after runs the new build alone, the old build's files gone.

  offline_test.py SITE_DIR

Exit 0 when all held, 1 when not, 77 (a skip) without Chromium."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from functools import partial
from http.server import ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import SKIP, find_chromium, free_port  # noqa: E402
from devtools import Browser, DevToolsError  # noqa: E402
from touch_test import Failed, Player, Quiet, check, start_play  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


class Server:
    """The page's files on a fixed port, so that every visit is the same origin."""

    def __init__(self, site, port):
        self.server = ThreadingHTTPServer(("127.0.0.1", port), partial(Quiet, directory=site))
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def visit(browser, context, url):
    """The page opened in the context, at the main panel."""
    page = browser.open(url, context)
    player = Player(page, True)
    player.wait_panel("Main")
    return player


def caches(player):
    return sorted(player.page.evaluate("caches.keys()"))


def wait_caches(player, wanted, what):
    player.page.wait_for(lambda: caches(player) == wanted, 120,
                         f"{what}: the caches are {caches(player)}, not {wanted}")


def cached_files(player, version):
    return player.page.evaluate(f"caches.open('crew-escape-{version}').then((cache) => "
                                "cache.keys()).then((keys) => keys.length)")


def plays(player):
    start_play(player)
    press = player.press_point()
    crowd = player.locate("crowd")
    player.down(press)
    player.move([press[0], press[1] - player.full_css()])
    player.wait_game(1.0)
    player.up()
    moved = player.locate("crowd")
    check(moved != crowd, f"the crowd did not move offline ({crowd} -> {moved})")


def run(browser, site, scratch):
    port = free_port()
    url = f"http://127.0.0.1:{port}/index.html?level=1"
    first = os.path.join(scratch, "first")
    shutil.copytree(site, first)
    server = Server(first, port)
    context = browser.new_context()
    player = visit(browser, context, url)
    old = player.page.evaluate("crewEscape.version")
    player.page.wait_for(lambda: player.page.evaluate("crewEscape.offlineReady"), 60,
                         "the service worker did not take the page")
    wait_caches(player, [f"crew-escape-{old}"], "after the first visit")
    files = cached_files(player, old)
    player.page.close()

    server.stop()
    player = visit(browser, context, url)
    check(player.page.evaluate("crewEscape.version") == old, "offline, another build ran")
    plays(player)
    player.page.close()
    yield f"offline, the page loaded and played build {old} from its {files} kept files"

    second = os.path.join(scratch, "second")
    shutil.copytree(first, second)
    subprocess.run([sys.executable, os.path.join(ROOT, "web", "finish_site.py"),
                    os.path.join(ROOT, "web", "page"), second, "--salt", "a new build"],
                   check=True, stdout=subprocess.DEVNULL)
    server = Server(second, port)
    try:
        player = visit(browser, context, url)
        check(player.page.evaluate("crewEscape.version") == old,
              "the first visit after the new build did not run the kept build")
        with open(os.path.join(second, "index.html")) as page:
            new = page.read().split('name="crew-escape-version" content="')[1].split('"')[0]
        check(new != old, "the new build has the old version")
        # Installed beside the running build, it takes over once the page holds its files
        wait_caches(player, [f"crew-escape-{new}"], "while the old build ran")
        player.page.close()
        player = visit(browser, context, url)
        check(player.page.evaluate("crewEscape.version") == new,
              "the visit after the update did not run the new build")
        check(cached_files(player, new) == files, "the new build's files are not all kept")
        player.page.close()
    finally:
        server.stop()
    yield f"build {new}, once served, took over at the next visit but one, build {old} gone"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    args = parser.parse_args()
    chromium = find_chromium()
    if not chromium:
        print("SKIPPED: no Chromium to run the offline test in (apt-get install chromium)")
        return SKIP
    if not os.path.isfile(os.path.join(args.site, "crew-escape.wasm")):
        print(f"The page is not built in {args.site}: run scripts/web.sh")
        return 1
    browser = Browser(chromium)
    started = time.monotonic()
    try:
        with tempfile.TemporaryDirectory() as scratch:
            for line in run(browser, args.site, scratch):
                print("passed: " + line)
    except (Failed, DevToolsError) as error:
        print(f"FAILED: {error}")
        return 1
    finally:
        browser.close()
    print(f"the offline test took {time.monotonic() - started:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
