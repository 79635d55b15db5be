#!/usr/bin/env python3
"""Runs the Linux program as the web comparison asks, and tells what it wrote.

    linux_runs.py < CASES.json > RESULTS.json

Each case is {"program", "arguments", "zone", "instant" (seconds since 1970,
UTC), "mode", "columns", "rows"}, where the mode is "terminal" (standard
output is a terminal of that size), "redirected" (standard output is a file,
and the terminal of that size is the controlling one), "full" (as redirected,
but to /dev/full, where every write fails with ENOSPC) or "none" (a file, and
no terminal at all). The program runs under faketime, its clock held at that
instant, in that zone, on a pseudo-terminal in raw mode, so that the bytes
read from it are the bytes the program wrote. Each result is {"status",
"stdout", "terminal", "stderr"}, the bytes as latin-1 text.

faketime names a semaphore and a shared-memory file in /dev/shm after its
process id, and a faketime (or a program with libfaketime preloaded) ended
by a signal leaves them: a later faketime given the same id then exits 1
("sem_open: File exists") without running the program. Before each run,
those of processes that have ended are removed.
"""
import datetime
import fcntl
import json
import os
import pty
import re
import struct
import subprocess
import sys
import tempfile
import termios
import tty
import zoneinfo


def faketime_moment(instant, zone):
    # faketime reads its moment as the zone's wall-clock time.
    moment = datetime.datetime.fromtimestamp(instant, zoneinfo.ZoneInfo(zone))
    return moment.strftime("%Y-%m-%d %H:%M:%S")


SHARED_MEMORY = "/dev/shm"
FAKETIME_FILE = re.compile(r"(?:sem\.faketime_sem|faketime_shm)_(\d+)")


def started_by(pid, moment):
    """Whether a process with this id runs and started by `moment` (seconds
    since 1970), so that it may have made a file made then."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            # After the command's name in parentheses, the start time is the
            # 20th field, in clock ticks since the machine started.
            ticks = int(stat.read().rsplit(")", 1)[1].split()[19])
        with open("/proc/stat") as machine:
            boot = next(int(line.split()[1]) for line in machine if line.startswith("btime "))
    except (FileNotFoundError, ProcessLookupError):
        return False
    # The boot time is in whole seconds: a second's grace.
    return boot + ticks / os.sysconf("SC_CLK_TCK") <= moment + 1


def remove_faketime_leftovers():
    for name in os.listdir(SHARED_MEMORY):
        found = FAKETIME_FILE.fullmatch(name)
        if not found:
            continue
        path = os.path.join(SHARED_MEMORY, name)
        try:
            if not started_by(int(found[1]), os.stat(path).st_mtime):
                os.unlink(path)
        except FileNotFoundError:  # its process removed it meanwhile
            pass


def read_all(fd):
    chunks = []
    while True:
        try:
            chunk = os.read(fd, 65536)
        except OSError:  # EIO: the last writer is gone
            break
        if not chunk:
            break
        chunks.append(chunk)
    return b"".join(chunks)


def run(case):
    remove_faketime_leftovers()
    # -f: the clock stands still at that moment (without it, it runs on from
    # there, and a run at 23:59:59 on a busy machine ends in the next day).
    command = ["faketime", "-f", faketime_moment(case["instant"], case["zone"]), case["program"]]
    command += case.get("arguments", [])
    env = {"TZ": case["zone"], "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
    mode = case["mode"]
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        master = slave = None
        if mode != "none":
            master, slave = pty.openpty()
            tty.setraw(slave)
            fcntl.ioctl(slave, termios.TIOCSWINSZ,
                        struct.pack("HHHH", case["rows"], case["columns"], 0, 0))

        def become_session_leader():
            os.setsid()
            if slave is not None:
                fcntl.ioctl(slave, termios.TIOCSCTTY, 0)

        stdout = {"terminal": slave, "full": open("/dev/full", "wb")}.get(mode, out)
        child = subprocess.Popen(
            command, env=env, stdin=subprocess.DEVNULL, stdout=stdout, stderr=err,
            # The child holds the terminal open until it ends, so that the
            # terminal hangs up only then.
            pass_fds=() if slave is None else (slave,), preexec_fn=become_session_leader)
        terminal = b""
        if slave is not None:
            os.close(slave)
            terminal = read_all(master)
            os.close(master)
        status = child.wait(timeout=20)
        if mode == "full":
            stdout.close()
        out.seek(0)
        err.seek(0)
        return {"status": status, "stdout": out.read().decode("latin-1"),
                "terminal": terminal.decode("latin-1"), "stderr": err.read().decode("latin-1")}


def main():
    cases = json.load(sys.stdin)
    json.dump([run(case) for case in cases], sys.stdout)


if __name__ == "__main__":
    main()
