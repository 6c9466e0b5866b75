#!/usr/bin/env python3
"""A loopback HTTP listener that gives one fixed answer, for the update
check's odd answers (scripts/e2e/web.sh).

    answer_server.py PORT STATUS BODY   answers every request with STATUS and
                                        BODY (Python escapes: "2.6.0\\r\\n")
    answer_server.py PORT hang          accepts every connection, reads the
                                        request and never answers

Listens on 127.0.0.1 only; prints "listening" once ready and one line per
request ("GET /?ver") on stdout. Ends on SIGTERM.
"""
import codecs
import socket
import sys
import threading


def serve(conn: socket.socket, status: int, body: bytes, hang: bool) -> None:
    with conn:
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = conn.recv(4096)
            if not chunk:
                return
            data += chunk
        print(data.split(b"\r\n", 1)[0].decode("latin-1").rsplit(" ", 1)[0], flush=True)
        if hang:
            # Keep the connection open without a word until the client leaves.
            while conn.recv(4096):
                pass
            return
        head = f"HTTP/1.1 {status} Answer\r\nContent-Type: text/plain\r\nContent-Length: {len(body)}\r\nConnection: close\r\n\r\n"
        conn.sendall(head.encode("ascii") + body)


def main() -> int:
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    port = int(sys.argv[1])
    hang = sys.argv[2] == "hang"
    status = 0 if hang else int(sys.argv[2])
    body = b"" if hang else codecs.decode(sys.argv[3], "unicode_escape").encode("latin-1")
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    # runvane-service binds with SO_REUSEPORT alone; a connection it leaves
    # behind (FIN-WAIT-2 while the client keeps it pooled) blocks the port
    # for any socket without that option.
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEPORT, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(8)
    print("listening", flush=True)
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=serve, args=(conn, status, body, hang), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
