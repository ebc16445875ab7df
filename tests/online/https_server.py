#!/usr/bin/env python3
"""Local HTTPS update server for the online tests.

Creates a throwaway certificate authority with the openssl command, then serves two
listeners on 127.0.0.1 (free ports): one whose certificate that authority signed, and one
with a self-signed certificate nobody trusts. Prints "READY <trusted port> <untrusted port>".

The first path step picks the behaviour; the rest names a file under --root:
  /ok/<path>        the file, or 404 with a body when it is missing
  /reset/<path>     headers and half the file, then a TCP reset
  /stall/<path>     headers and half the file, then silence
  /redirect/<path>  302 to /ok/<path>, with a body
  /slow/<path>      as /ok after half a second of silence
Each request's headers are appended as one JSON line to <dir>/requests.log.
"""
import argparse
import http.server
import json
import os
import socket
import ssl
import struct
import subprocess
import sys
import threading
import time


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates(folder):
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
            "-subj", "/CN=Tagmira Test CA",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=folder)
    openssl("req", *ec, "-keyout", "server.key", "-out", "server.csr",
            "-subj", "/CN=127.0.0.1", cwd=folder)
    with open(os.path.join(folder, "server.ext"), "w") as ext:
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n")
    openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
            "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext", cwd=folder)
    openssl("req", "-x509", *ec, "-keyout", "rogue.key", "-out", "rogue.pem", "-days", "2",
            "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", cwd=folder)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    log_path = "requests.log"
    log_lock = threading.Lock()

    def log_message(self, *args):
        pass

    def record_request(self):
        entry = {"path": self.path, "method": self.command, "headers": dict(self.headers.items())}
        with self.log_lock, open(self.log_path, "a") as log:
            log.write(json.dumps(entry) + "\n")

    def send_body(self, status, body, extra_headers=()):
        self.send_response(status)
        for name, value in extra_headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def read_file(self, rest):
        path = os.path.normpath(os.path.join(self.root, rest))
        if not path.startswith(os.path.abspath(self.root)) or not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def start_half(self, data):
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data[: len(data) // 2])
        self.wfile.flush()

    def do_GET(self):
        self.record_request()
        _, mode, rest = (self.path.split("/", 2) + ["", ""])[:3]
        data = self.read_file(rest)
        if mode == "slow":
            time.sleep(0.5)
            mode = "ok"
        if mode == "redirect":
            self.send_body(302, b"<html>moved</html>", [("Location", "/ok/" + rest)])
        elif data is None or mode not in ("ok", "reset", "stall"):
            self.send_body(404, b"<html>NOT FOUND BODY</html>")
        elif mode == "ok":
            self.send_body(200, data)
        elif mode == "reset":
            self.start_half(data)
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.connection.close()
            self.close_connection = True
        else:
            self.start_half(data)
            time.sleep(600)

    def finish(self):
        try:
            super().finish()
        except OSError:
            pass


def serve(certificate, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True, help="folder for certificates and the request log")
    parser.add_argument("--root", required=True, help="folder whose files are served")
    options = parser.parse_args()
    make_certificates(options.dir)
    Handler.root = os.path.abspath(options.root)
    Handler.log_path = os.path.join(options.dir, "requests.log")
    trusted = serve(os.path.join(options.dir, "server.pem"), os.path.join(options.dir, "server.key"))
    untrusted = serve(os.path.join(options.dir, "rogue.pem"), os.path.join(options.dir, "rogue.key"))
    print("READY", trusted, untrusted, flush=True)
    sys.stdin.read()  # runs until the test closes our input or kills us


if __name__ == "__main__":
    main()
