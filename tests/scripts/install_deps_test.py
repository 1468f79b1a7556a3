#!/usr/bin/env python3
"""The install step as root, as a user with sudo rights and as a user without them.

The script runs with stand-ins for id, dpkg-query, sudo and apt-get alone on its PATH (beside the few
plain tools it uses), so nothing is installed. The stand-in apt-get notes its arguments and whether
DEBIAN_FRONTEND reached it; the stand-in sudo drops the caller's environment as sudo's env_reset does.
"""

import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile
import textwrap
import time
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(REPO, "scripts", "install-deps.sh")
PLAIN_TOOLS = ["bash", "env", "dirname", "basename", "grep", "true", "touch"]


def write_tool(folder, name, body):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as tool:
        tool.write("#!/bin/bash\n" + textwrap.dedent(body))
    os.chmod(path, 0o755)


class Machine:
    """A PATH of stand-ins: `uid` is what id -u says; `sudo` is None (no sudo), "nopasswd", "password"
    (asks on the terminal and takes "secret") or "refused" (asks, then says the user may not)."""

    def __init__(self, uid, sudo, all_installed=False):
        self.folder = tempfile.mkdtemp(prefix="install-deps-")
        self.bin = os.path.join(self.folder, "bin")
        self.log = os.path.join(self.folder, "calls.log")
        os.mkdir(self.bin)
        for tool in PLAIN_TOOLS:
            os.symlink(shutil.which(tool), os.path.join(self.bin, tool))
        write_tool(self.bin, "id", f'[ "$1" = -u ] && echo {uid}\n')
        if all_installed:
            write_tool(self.bin, "dpkg-query", 'echo -n "install ok installed"\n')
        else:
            write_tool(self.bin, "dpkg-query", 'echo "dpkg-query: no packages found matching $4" >&2; exit 1\n')
        write_tool(self.bin, "apt-get", f"""\
            echo "apt-get uid=$ORBIT_STAND_IN_UID frontend=${{DEBIAN_FRONTEND:-unset}} $*" >>{self.log}
            """)
        if sudo is not None:
            write_tool(self.bin, "sudo", f"""\
                echo "sudo $*" >>{self.log}
                mode={sudo}
                ask() {{
                  echo -n "[sudo] password for player: " >/dev/tty
                  read -r answer </dev/tty || exit 1
                  [ "$answer" = secret ] || {{ echo "Sorry, try again." >&2; exit 1; }}
                  if [ "$mode" = refused ]; then
                    echo "player is not in the sudoers file." >&2; exit 1
                  fi
                  touch {self.folder}/validated
                }}
                case "$1" in
                  -n) [ "$mode" = nopasswd ] || [ -e {self.folder}/validated ] || exit 1; shift; exec "$@" ;;
                  -v) [ "$mode" = nopasswd ] || ask; exit 0 ;;
                esac
                [ "$mode" = nopasswd ] || [ -e {self.folder}/validated ] || ask
                exec env -i PATH="$PATH" ORBIT_STAND_IN_UID=0 "$@"
                """)

    def calls(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8") as log:
            return log.read().splitlines()

    def environment(self, uid):
        return {"PATH": self.bin, "ORBIT_STAND_IN_UID": str(uid)}

    def run_without_terminal(self, uid):
        # A new session has no controlling terminal, as under CI or a pipe from another program.
        return subprocess.run([SCRIPT], env=self.environment(uid), capture_output=True, text=True,
                              stdin=subprocess.DEVNULL, start_new_session=True, timeout=30)

    def run_on_terminal(self, uid, typed):
        """Runs the script on a pseudo-terminal, typing `typed` once a password is asked for."""
        pid, terminal = pty.fork()
        if pid == 0:
            os.execve(SCRIPT, [SCRIPT], self.environment(uid))
        screen = b""
        sent = False
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            ready, _, _ = select.select([terminal], [], [], 0.5)
            if not ready:
                continue
            try:
                chunk = os.read(terminal, 4096)
            except OSError:
                break
            if not chunk:
                break
            screen += chunk
            if not sent and b"password for" in screen:
                os.write(terminal, typed.encode() + b"\n")
                sent = True
        _, status = os.waitpid(pid, 0)
        os.close(terminal)
        return os.waitstatus_to_exitcode(status), screen.decode(errors="replace")


INSTALL = "install -y -qq --no-install-recommends"


class InstallStep(unittest.TestCase):
    def assertInstalledAsRoot(self, machine, calls):
        apt = [call for call in calls if call.startswith("apt-get")]
        self.assertEqual(2, len(apt), calls)
        self.assertIn("update", apt[0])
        self.assertIn(INSTALL, apt[1])
        for call in apt:
            self.assertIn("uid=0 frontend=noninteractive", call)

    def test_root_installs_directly_without_sudo(self):
        machine = Machine(uid=0, sudo="nopasswd")
        result = machine.run_without_terminal(uid=0)
        self.assertEqual(0, result.returncode, result.stderr)
        calls = machine.calls()
        self.assertFalse([call for call in calls if call.startswith("sudo")], calls)
        self.assertInstalledAsRoot(machine, calls)
        self.assertIn("libsdl2-dev", calls[-1])

    def test_sudo_without_a_password_needs_no_terminal(self):
        machine = Machine(uid=1000, sudo="nopasswd")
        result = machine.run_without_terminal(uid=1000)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertInstalledAsRoot(machine, machine.calls())

    def test_sudo_asks_for_the_password_on_the_terminal_and_the_setting_reaches_apt(self):
        machine = Machine(uid=1000, sudo="password")
        status, screen = machine.run_on_terminal(uid=1000, typed="secret")
        self.assertEqual(0, status, screen)
        self.assertIn("[sudo] password for player:", screen)
        self.assertNotIn("needs root", screen)
        self.assertInstalledAsRoot(machine, machine.calls())

    def test_who_cannot_become_root_is_told_in_one_line_what_to_run(self):
        cases = [
            ("no sudo at all", None, False, None),
            ("sudo wants a password and there is no terminal", "password", False, None),
            ("a wrong password", "password", True, "wrong"),
            ("sudo refuses the user", "refused", True, "secret"),
        ]
        for name, sudo, terminal, typed in cases:
            with self.subTest(name):
                machine = Machine(uid=1000, sudo=sudo)
                if terminal:
                    status, output = machine.run_on_terminal(uid=1000, typed=typed)
                    said = [line for line in output.splitlines() if "needs root:" in line]
                else:
                    result = machine.run_without_terminal(uid=1000)
                    status, output = result.returncode, result.stderr
                    said = output.splitlines()
                    self.assertEqual("", result.stdout)
                self.assertNotEqual(0, status, output)
                self.assertEqual(1, len(said), output)
                self.assertIn(f"needs root: run 'su -c {SCRIPT}' once (as root)", said[0])
                self.assertFalse([call for call in machine.calls() if call.startswith("apt-get")])

    def test_nothing_missing_asks_for_nothing(self):
        machine = Machine(uid=1000, sudo=None, all_installed=True)
        result = machine.run_without_terminal(uid=1000)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual("All build packages are installed.\n", result.stdout)
        self.assertEqual([], machine.calls())


if __name__ == "__main__":
    sys.exit(unittest.main())
