#!/usr/bin/env python3
"""Holds many idle keep-alive connections to a game server, as players' phones left on the menu would.

    bench/hold_idle.py PORT COUNT

Each connection asks for /Time.php once and keeps its connection open after the answer. Prints one line,
"held N of COUNT connections, M answered", once every connection is answered or 10 s have passed, then
holds them until it is terminated.
"""
import selectors
import signal
import socket
import sys
import time


def main():
    port, count = int(sys.argv[1]), int(sys.argv[2])
    selector = selectors.DefaultSelector()
    request = b"GET /Time.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
    pending = {}
    for _ in range(count):
        connection = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        connection.setblocking(False)
        connection.connect_ex(("127.0.0.1", port))
        pending[connection] = b""
        selector.register(connection, selectors.EVENT_WRITE)
    held, answered = set(), set()
    deadline = time.monotonic() + 10
    while len(answered) < count and time.monotonic() < deadline:
        for key, events in selector.select(timeout=0.2):
            connection = key.fileobj
            if events & selectors.EVENT_WRITE:
                if connection.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR) != 0:
                    selector.unregister(connection)
                    continue
                held.add(connection)
                connection.send(request)
                selector.modify(connection, selectors.EVENT_READ)
            elif events & selectors.EVENT_READ:
                try:
                    data = connection.recv(4096)
                except OSError:
                    data = b""
                if not data:
                    held.discard(connection)
                    selector.unregister(connection)
                    continue
                pending[connection] += data
                if b"\r\n\r\n" in pending[connection]:
                    answered.add(connection)
                    selector.unregister(connection)
    print(f"held {len(held)} of {count} connections, {len(answered)} answered", flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    while True:
        time.sleep(3600)


if __name__ == "__main__":
    main()
