"""Content built and served for the content tests: authoring trees packed by the real
tapmarch-pack, a packaged-assets directory the game runs from, and a content server on loopback."""
import functools
import http.server
import os
import shutil
import socket
import subprocess
import threading

TEN_BUNDLE_MAP = "b_{stem} Assets/Data/*.txt\n"


def pack_tool(ctx):
    return os.path.join(ctx.build_dir, "tools", "pack", "tapmarch-pack")


def write_tree(root, files, bundle_map=TEN_BUNDLE_MAP):
    """files: resource path -> text. Returns the authoring tree's directory."""
    shutil.rmtree(root, ignore_errors=True)
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
    os.makedirs(root, exist_ok=True)
    with open(os.path.join(root, "BundleMap.txt"), "w") as f:
        f.write(bundle_map)
    return root


def ten_files(version_tag="", changed=()):
    """Ten text assets; those whose index is in `changed` carry version_tag."""
    return {"Assets/Data/%d.txt" % i: "asset %d%s\n" % (i, version_tag if i in changed else "") for i in range(10)}


def pack(ctx, tree, out, version, server_url="http://127.0.0.1:9/none", check=True):
    env = dict(os.environ, TAPMARCH_CONTENT_SERVER_URL=server_url)
    result = subprocess.run([pack_tool(ctx), "--assets", tree, "--map", os.path.join(tree, "BundleMap.txt"),
                             "--settings", os.path.join(ctx.build_dir, "settings.ini"), "--out", out,
                             "--content-version", version], capture_output=True, text=True, env=env)
    if check:
        assert result.returncode == 0, result.stderr
    return result


def bare_installation(ctx, root):
    """An installation without bundles: the built-in files and settings.ini at root."""
    shutil.copytree(os.path.join(ctx.build_dir, "BuiltIn"), os.path.join(root, "BuiltIn"))
    shutil.copy(os.path.join(ctx.build_dir, "settings.ini"), os.path.join(root, "settings.ini"))
    return root


def installation_with_events(ctx, names):
    """The repository's assets plus the named fixture common events of tests/fixtures/events,
    packed into an installation under ctx.tmp."""
    tree = os.path.join(ctx.tmp, "assets")
    shutil.copytree(os.path.join(ctx.source_dir, "assets"), tree)
    for name in names:
        shutil.copy(os.path.join(ctx.source_dir, "tests", "fixtures", "events", name),
                    os.path.join(tree, "Assets", "Game", "CommonEvent", name))
    installation = bare_installation(ctx, os.path.join(ctx.tmp, "installation"))
    pack(ctx, tree, os.path.join(installation, "AssetBundles"), "1.0.0")
    return installation


def packaged_dir(ctx, root):
    """A packaged-assets directory (settings.ini beside AssetBundles/) for --assets."""
    os.makedirs(os.path.join(root, "AssetBundles"), exist_ok=True)
    shutil.copy(os.path.join(ctx.build_dir, "settings.ini"), os.path.join(root, "settings.ini"))
    return root


class ContentServer:
    """http.server on 127.0.0.1 serving a directory; records every requested path."""

    def __init__(self, directory, tls_cert=None):
        """tls_cert: (certificate file, key file) to serve https instead."""
        self.directory = directory
        self.requests = []
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                server.requests.append(self.path)
                super().do_GET()

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=directory))
        scheme = "http"
        if tls_cert:
            import ssl
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(*tls_cert)
            self.httpd.socket = context.wrap_socket(self.httpd.socket, server_side=True)
            scheme = "https"
        self.url = "%s://127.0.0.1:%d/tapmarch" % (scheme, self.httpd.server_address[1])
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()


def closed_port_url():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    return "http://127.0.0.1:%d/tapmarch" % port


def run_check(game, check_hot_fix, frames=200000):
    """Runs the version check to its end; returns (hot_fix state, log lines)."""
    game.send("check_hot_fix", check_hot_fix=check_hot_fix)
    answer = game.step(frames, dt=1.0 / 60, until=("hot_fix.finished", True))
    assert answer["reached"], "the version check did not finish"
    state = game.state()
    return state["hot_fix"], [line["text"] for line in state["log"]]


def read(path, mode="rb"):
    with open(path, mode) as f:
        return f.read()


def self_signed_cert(directory):
    """A certificate for 127.0.0.1 that no trust store knows."""
    cert, key = os.path.join(directory, "cert.pem"), os.path.join(directory, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert],
                   check=True, capture_output=True)
    return cert, key
