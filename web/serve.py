"""Serves the browser build on 127.0.0.1: python3 web/serve.py DIR [PORT] (0: any free port).

Prints the address once it listens. Answers are gzip-compressed when the browser accepts it
(the .wasm and .data shrink to about a third) and revalidated on every load, so a new build is
seen at once while an unchanged one costs one round trip per file."""
import functools
import gzip
import http.server
import os
import sys

COMPRESSED_TYPES = (".wasm", ".js", ".data", ".html", ".xml")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}
    cache = {}  # path -> (mtime, gzip bytes)
    requests = None  # when a list: every path asked for, in order (for tests)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    @classmethod
    def compressed(cls, path):
        stat = os.stat(path)
        cached = cls.cache.get(path)
        if not cached or cached[0] != stat.st_mtime:
            with open(path, "rb") as f:
                cached = (stat.st_mtime, gzip.compress(f.read(), 6))
            cls.cache[path] = cached
        return cached

    def send_head(self):
        if self.requests is not None:
            self.requests.append(self.path)
        path = self.translate_path(self.path)
        if (os.path.isfile(path) and path.endswith(COMPRESSED_TYPES)
                and "gzip" in self.headers.get("Accept-Encoding", "")):
            cached = self.compressed(path)
            stat = os.stat(path)
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(cached[1])))
            self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
            self.end_headers()
            return _Body(cached[1])
        return super().send_head()

    def log_message(self, *args):
        pass


class _Body:
    def __init__(self, data):
        self.data = data

    def read(self, *args):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


def make_server(directory, port=0, requests=None):
    # Compressed before the first answer, as a deployment would ship them.
    for name in os.listdir(directory):
        if name.endswith(COMPRESSED_TYPES) and os.path.isfile(os.path.join(directory, name)):
            Handler.compressed(os.path.join(directory, name))
    handler = functools.partial(type("LoggingHandler", (Handler,), {"requests": requests}), directory=directory)
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


if __name__ == "__main__":
    server = make_server(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 8000)
    print("web: serving %s at http://127.0.0.1:%d/ (Ctrl-C ends)" % (sys.argv[1], server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
