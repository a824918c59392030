#!/usr/bin/env python3
"""Serves a built site folder on the loopback address, as any static web host would.

    web-serve.py FOLDER [--port N]

No special headers: the browser build needs none (no threads, so no cross-origin isolation).
"""
import argparse
import functools
import http.server
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript',
                      '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream'}

    def end_headers(self):
        # The service worker decides what is fresh; the browser's own cache keeps nothing stale.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('folder')
    parser.add_argument('--port', type=int, default=8080)
    options = parser.parse_args()
    handler = functools.partial(SiteHandler, directory=options.folder)
    with http.server.ThreadingHTTPServer(('127.0.0.1', options.port), handler) as server:
        print(f'quorvane: serving {options.folder} on http://127.0.0.1:{server.server_port}/', flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            return 0
    return 0


if __name__ == '__main__':
    sys.exit(main())
