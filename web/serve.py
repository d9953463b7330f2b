#!/usr/bin/env python3
"""Serves the browser build's page alone, as scripts/web.sh serve does without the development
service: each file as the compressed copy that web/finish_site.py wrote beside it (.br, else
.gz) when the browser takes that encoding, and with the types a browser wants for WebAssembly
and the web app manifest. The browser tests serve the page through this handler too.

  serve.py SITE_DIR [--host 0.0.0.0] [--port 8080]"""
import argparse
import os
import sys
from functools import partial
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer


class SiteHandler(SimpleHTTPRequestHandler):
    extensions_map = {**SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".webmanifest": "application/manifest+json",
                      ".data": "application/octet-stream"}

    def end_headers(self):
        # Checked again at every load: the service worker keeps the page for offline play
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = self.headers.get("Accept-Encoding", "")
        # A range of a compressed copy is not a range of the file
        if os.path.isfile(path) and "Range" not in self.headers:
            for suffix, encoding in ((".br", "br"), (".gz", "gzip")):
                if encoding not in accepted or not os.path.isfile(path + suffix):
                    continue
                file = open(path + suffix, "rb")
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", encoding)
                self.send_header("Content-Length", str(os.fstat(file.fileno()).st_size))
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                return file
        return super().send_head()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--host", default="0.0.0.0")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    server = ThreadingHTTPServer((args.host, args.port), partial(SiteHandler, directory=args.site))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
