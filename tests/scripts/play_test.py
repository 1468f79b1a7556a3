#!/usr/bin/env python3
"""The start script without a display, on what a build folder holds: the headless demo's seeding, its
summary and its log, and which program on the game server's port it trusts.

    play_test.py BUILD_DIR
"""

import http.server
import os
import re
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PLAY = os.path.join(REPO, "scripts", "play.sh")
BUILD = None


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Player:
    """A user's own data and temporary folders, for one or more starts of the script."""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="play-")
        self.tmp = os.path.join(self.home, "tmp")
        os.mkdir(self.tmp)

    def play(self, port, *args, seed=None):
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("DISPLAY", "WAYLAND_DISPLAY", "ORBITSLING_DEMO_SEED")}
        environment.update(HOME=self.home, XDG_DATA_HOME=os.path.join(self.home, "data"), TMPDIR=self.tmp,
                           ORBITSLING_PREBUILT=BUILD, ORBITSLING_PORT=str(port))
        if seed is not None:
            environment["ORBITSLING_DEMO_SEED"] = str(seed)
        result = subprocess.run([PLAY, *args], env=environment, capture_output=True, text=True, timeout=120,
                                stdin=subprocess.DEVNULL)
        if result.returncode != 0:
            raise AssertionError(f"play.sh exited {result.returncode}:\n{result.stdout}\n{result.stderr}")
        return result.stdout

    def log(self, name):
        with open(os.path.join(self.tmp, name), encoding="utf-8") as log:
            return log.read().splitlines()


def summary(output):
    """The demo's figures: seed, score, best, crystals and turns, as numbers."""
    figures = {"seed": int(re.search(r"seed (\d+)\)", output).group(1))}
    for name in ("Score", "Best", "Crystals", "Turns"):
        figures[name.lower()] = int(re.search(rf"^  {name} +(\d+)", output, re.MULTILINE).group(1))
    return figures


class Demo(unittest.TestCase):
    def test_each_start_plays_another_run_and_the_best_is_over_the_demos_runs(self):
        player = Player()
        port = free_port()
        runs = [summary(player.play(port, "--offline")) for _ in range(3)]
        self.assertEqual(3, len({run["seed"] for run in runs}), runs)
        self.assertGreater(len({(run["score"], run["crystals"]) for run in runs}), 1,
                           f"three seeds, one outcome: {runs}")
        for played, run in enumerate(runs, start=1):
            self.assertEqual(max(r["score"] for r in runs[:played]), run["best"], runs)
            self.assertGreater(run["turns"], 0, run)
        replay = summary(player.play(port, "--offline", seed=runs[0]["seed"]))
        self.assertEqual(runs[0]["seed"], replay["seed"])
        self.assertEqual((runs[0]["score"], runs[0]["crystals"], runs[0]["turns"]),
                         (replay["score"], replay["crystals"], replay["turns"]))
        self.assertEqual(max(r["score"] for r in runs), replay["best"])

    def test_the_log_it_points_to_folds_repeats_and_the_full_log_keeps_every_line(self):
        player = Player()
        output = player.play(free_port(), "--offline", seed=7)
        self.assertIn(os.path.join(player.tmp, "orbitsling-demo.log"), output)
        full = player.log("orbitsling-demo-full.log")
        folded = player.log("orbitsling-demo.log")
        self.assertGreater(full.count("[info] WATCH ID = 0"), 3000, "a line the game logs every frame")
        self.assertLess(len(folded), 50)
        self.assertTrue(any(re.fullmatch(r"\[the 2 lines above, \d+ times in a row\]", line) for line in folded))
        self.assertEqual(sorted(set(full)), sorted(set(line for line in folded if not line.startswith("[the "))))


class SilentListener:
    """Takes connections and never says a word."""

    def __init__(self, port):
        self.socket = socket.create_server(("127.0.0.1", port))

    def close(self):
        self.socket.close()


class OtherWebServer:
    """Another program's web server: `status` and `body` for every path."""

    def __init__(self, port, status, body):
        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                self.send_response(status)
                self.send_header("Content-Type", "text/html")
                self.end_headers()
                self.wfile.write(body.encode())

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class GameServer:
    def __init__(self, port, folder):
        self.log = os.path.join(folder, "own-server.log")
        with open(self.log, "w", encoding="utf-8") as log:
            self.process = subprocess.Popen(
                [os.path.join(BUILD, "server", "orbitsling-server"), "--host", "127.0.0.1", "--port", str(port),
                 "--db", os.path.join(folder, "own.sqlite3")], stdout=log, stderr=log)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and self.process.poll() is None:
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{port}/health", timeout=2):
                    return
            except OSError:
                time.sleep(0.05)
        with open(self.log, encoding="utf-8") as log:
            raise AssertionError(f"the game server did not start: {log.read()}")

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=30)


class ServerPort(unittest.TestCase):
    def test_another_program_on_the_port_is_not_taken_for_the_game_server(self):
        cases = [
            ("a program that never answers", lambda port: SilentListener(port)),
            ("a web server without the route", lambda port: OtherWebServer(port, 404, "<h1>Not Found</h1>")),
            ("a web server with a page on every path", lambda port: OtherWebServer(port, 200, "<h1>Hello</h1>")),
        ]
        for name, start in cases:
            with self.subTest(name):
                port = free_port()
                other = start(port)
                try:
                    player = Player()
                    output = player.play(port)
                finally:
                    other.close()
                said = re.search(r"^Port (\d+) is taken by another program .*using port (\d+)\.$", output,
                                 re.MULTILINE)
                self.assertIsNotNone(said, output)
                self.assertEqual(port, int(said.group(1)))
                chosen = int(said.group(2))
                self.assertNotEqual(port, chosen)
                self.assertIn(f"Game server at http://127.0.0.1:{chosen} ", output)
                self.assertIn(f"[info] game server: http://127.0.0.1:{chosen}", player.log("orbitsling-demo.log"))

    def test_the_game_server_already_on_the_port_is_used(self):
        port = free_port()
        player = Player()
        server = GameServer(port, player.home)
        try:
            output = player.play(port)
        finally:
            server.close()
        self.assertIn(f"A game server already answers at http://127.0.0.1:{port}; the game uses it.", output)
        self.assertNotIn("taken by another program", output)
        self.assertFalse(os.path.exists(os.path.join(player.home, "data", "Orbitsling", "Orbitsling",
                                                     "server.sqlite3")), "no second server was started")
        self.assertIn(f"[info] game server: http://127.0.0.1:{port}", player.log("orbitsling-demo.log"))


if __name__ == "__main__":
    BUILD = sys.argv.pop(1)
    unittest.main()
