#!/usr/bin/env python3
"""Serves the built page on this machine only (127.0.0.1), as any static file host would, and
sends the page's Content-Security-Policy as a header too: the one its index.html states in its
meta element, so that the two never differ.

    serve_page.py FOLDER [PORT]

PORT 0 takes a free port; the address is printed once the server listens.
"""

import functools
import html
import http.server
import re
import sys
from pathlib import Path

POLICY = re.compile(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">')


def page_policy(folder):
    found = POLICY.search((Path(folder) / "index.html").read_text(encoding="utf-8"))
    if not found:
        sys.exit(f"serve_page.py: {folder}/index.html states no Content-Security-Policy")
    return html.unescape(found.group(1))


class PageHandler(http.server.SimpleHTTPRequestHandler):
    policy = ""

    def end_headers(self):
        self.send_header("Content-Security-Policy", self.policy)
        super().end_headers()


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: serve_page.py FOLDER [PORT]")
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8080
    PageHandler.policy = page_policy(folder)
    handler = functools.partial(PageHandler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"Numenhold is at http://127.0.0.1:{server.server_address[1]}/ "
              "(Ctrl+C stops serving)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
