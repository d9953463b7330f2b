#!/usr/bin/env python3
"""Finishes the page in the site folder once emcc has written crew-escape.js, .wasm and .data:
copies the page's own files (web/page) with the build's version stamped in (a hash of every
file the page loads, so a new build is a new version for the service worker), and writes a
gzip and, where Debian's `brotli` is installed, a brotli copy of each file beside it for the
servers to send compressed (web/serve.py, crew-escape-services --site).

  finish_site.py PAGE_DIR SITE_DIR [--salt TEXT]"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

BUILT = ["crew-escape.js", "crew-escape.wasm", "crew-escape.data"]
# Stamped with @VERSION@ (and the worker with @FILES@); the rest of web/page is copied as it is
STAMPED = ["index.html", "manifest.webmanifest", "service-worker.js"]


def write_if_changed(path, data):
    """Keeps the file's time when nothing changed, so its compressed copies stay valid."""
    if os.path.isfile(path):
        with open(path, "rb") as file:
            if file.read() == data:
                return
    with open(path, "wb") as file:
        file.write(data)


def compress(path, brotli):
    """Writes path.gz, and path.br when brotli is there, unless they are newer than the file."""
    def stale(packed):
        return not os.path.isfile(packed) or os.path.getmtime(packed) < os.path.getmtime(path)

    if stale(path + ".gz"):
        with open(path, "rb") as source:
            data = source.read()
        # No name or time in the header: the same file gives the same bytes
        with open(path + ".gz", "wb") as target:
            target.write(gzip.compress(data, 9, mtime=0))
    if brotli and stale(path + ".br"):
        subprocess.run([brotli, "--quality=11", "--force", f"--output={path}.br", path],
                       check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("site")
    parser.add_argument("--salt", default="", help="makes a different version of the same "
                        "files (tests/web/offline_test.py serves one as a new build)")
    args = parser.parse_args()
    copied = sorted(name for name in os.listdir(args.page) if name not in STAMPED)
    files = ["index.html", *BUILT, "manifest.webmanifest", *copied]
    digest = hashlib.sha256(args.salt.encode())
    for name in BUILT:
        with open(os.path.join(args.site, name), "rb") as file:
            digest.update(name.encode() + b"\0" + hashlib.sha256(file.read()).digest())
    for name in STAMPED + copied:
        with open(os.path.join(args.page, name), "rb") as file:
            digest.update(name.encode() + b"\0" + hashlib.sha256(file.read()).digest())
    version = digest.hexdigest()[:16]
    for name in STAMPED:
        with open(os.path.join(args.page, name), encoding="utf-8") as file:
            text = file.read().replace("@VERSION@", version).replace("@FILES@", json.dumps(files))
        write_if_changed(os.path.join(args.site, name), text.encode())
    for name in copied:
        with open(os.path.join(args.page, name), "rb") as file:
            write_if_changed(os.path.join(args.site, name), file.read())
    brotli = shutil.which("brotli")
    for name in files + ["service-worker.js"]:
        path = os.path.join(args.site, name)
        if not name.endswith(".png"):
            compress(path, brotli)
            continue
        # Pictures are compressed already; a copy left from an earlier build would be stale
        for packed in (path + ".gz", path + ".br"):
            if os.path.isfile(packed):
                os.remove(packed)
    print(f"web: the page's version is {version}"
          + ("" if brotli else " (no brotli: gzip copies only)"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
