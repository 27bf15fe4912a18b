#!/usr/bin/env python3
"""Times a paste of a megabyte: one answer a megabyte long at the main menu, then Enter, which
plays a turn. On a pseudo-terminal (from the paste's first byte to the turn's events screen) and
on plain streams (the whole run, from a file to /dev/null). Beside each, its bounds: the same
bytes through the same kind of channel to a reader that does nothing with them, reading them in
blocks, and reading them one at a time as the game must (a key it has not read when it ends
stays for whatever reads next).

    bench/paste.py [GAME]        # GAME: build/numenhold by default
"""

import os
import pty
import select
import subprocess
import sys
import tempfile
import time
import tty

MEGABYTE = 1 << 20
PASTE = b"7" * MEGABYTE + b"\r"


def on_pty(argv, before, paste, done):
    """Runs argv on a pty: types each of `before` once the previous output is in, then pastes
    and returns the seconds until `done` shows (or the reader's end when done is None)."""
    pid, master = pty.fork()
    if pid == 0:
        os.execv(argv[0], argv)
    output = b""

    def read(timeout):
        nonlocal output
        ready, _, _ = select.select([master], [], [], timeout)
        if not ready:
            return False
        try:
            chunk = os.read(master, 65536)
        except OSError:
            return False
        output += chunk
        return bool(chunk)

    for marker, keys in before:
        while marker not in output:
            if not read(10):
                sys.exit(f"no {marker!r} on the pty")
        os.write(master, keys)
    mark = len(output)
    start = time.monotonic()
    os.set_blocking(master, False)
    sent = 0
    while done is None or done not in output[mark:]:
        if sent < len(paste):
            _, writable, _ = select.select([], [master], [], 0)
            if writable:
                try:
                    sent += os.write(master, paste[sent : sent + 4096])
                except BlockingIOError:
                    pass
        if not read(0 if sent < len(paste) else 10) and sent >= len(paste):
            if done is None:
                break
            sys.exit(f"no {done!r} after the paste")
    seconds = time.monotonic() - start
    os.kill(pid, 9)
    os.waitpid(pid, 0)
    os.close(master)
    return seconds


def on_streams(argv, keys):
    with tempfile.TemporaryFile() as keys_file:
        keys_file.write(keys)
        keys_file.seek(0)
        start = time.monotonic()
        subprocess.run(argv, stdin=keys_file, stdout=subprocess.DEVNULL, check=True)
        return time.monotonic() - start


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else "build/numenhold"
    to_the_menu = [(b"BETA", b"\r"), (b"and more.", b"\r"), (b"normal.", b"\r"),
                   (b"to quit OR restart.", b"")]
    terminal = on_pty([game], to_the_menu, PASTE, b"Events:")
    # The bound: a reader that takes the raw bytes in blocks and does nothing with them.
    raw_cat = ["/bin/sh", "-c",
               "stty raw -echo; echo ready; head -c %d >/dev/null; echo end" % len(PASTE)]
    terminal_bound = on_pty(raw_cat, [(b"ready", b"")], PASTE, b"end")
    raw_dd = ["/bin/sh", "-c", "stty raw -echo; echo ready; "
              "dd bs=1 count=%d of=/dev/null 2>/dev/null; echo end" % len(PASTE)]
    terminal_bytewise = on_pty(raw_dd, [(b"ready", b"")], PASTE, b"end")
    stream_keys = b"\n\n\n" + PASTE + b"\n5\n3\n"
    stream = on_streams([game], stream_keys)
    stream_bound = on_streams(["cat"], stream_keys)
    stream_bytewise = on_streams(["dd", "bs=1", "of=/dev/null", "status=none"], stream_keys)
    print(f"{'a megabyte pasted':36} {'game':>9} {'in blocks':>10} {'bytewise':>10}")
    print(f"{'on a terminal (to the next screen)':36} {terminal:8.3f}s {terminal_bound:9.3f}s "
          f"{terminal_bytewise:9.3f}s")
    print(f"{'on plain streams (the whole run)':36} {stream:8.3f}s {stream_bound:9.3f}s "
          f"{stream_bytewise:9.3f}s")


if __name__ == "__main__":
    main()
