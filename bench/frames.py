"""Helper of bench/frames: the key input, and the report on the traced writes.

  frames.py keys ARROWS          writes the keys to standard output
  frames.py report ARROWS TRACE  reads strace's -xx trace and prints the figures
  frames.py list BINARY DIR      runs BINARY in DIR under strace on a 25-row terminal through
                                 the 50-item product list, and prints its frames' figures
"""
import fcntl
import os
import pty
import re
import struct
import subprocess
import sys
import termios

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LITERALS = r'((?:"(?:[^"\\]|\\.)*"\s*)+)'  # one or more adjacent C++ string literals
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"'}


def literal(src):
    """The text of adjacent C++ string literals, their escapes resolved."""
    body = "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', src))
    return re.sub(r"\\(x[0-9a-fA-F]{2}|.)",
                  lambda m: chr(int(m.group(1)[1:], 16)) if m.group(1)[0] == "x"
                  else ESCAPES[m.group(1)], body)


def texts(path, *names):
    """The values of the named string constants of a header of the end-to-end tests."""
    src = open(os.path.join(ROOT, path), encoding="utf-8").read()
    found = []
    for name in names:
        m = re.search(r"\b" + name + r"\s*=\s*" + LITERALS, src)
        if not m:
            sys.exit(f"frames: no {name} in {path}")
        found.append(literal(m.group(1)))
    return found


def entries(path):
    """The main menu's (label, help) pairs, as the tests' header holds them."""
    src = open(os.path.join(ROOT, path), encoding="utf-8").read()
    block = src[src.index("mainentries[]"):]
    block = block[: block.index("};")]
    pairs = re.findall(r"\{\s*" + LITERALS + r",\s*" + LITERALS + r"\}", block)
    if not pairs:
        sys.exit(f"frames: no menu entries in {path}")
    return [(literal(a), literal(b)) for a, b in pairs]


# The screens' texts come from the tests' own headers, so that the figures compare against what
# the tests hold the program to.
(TITLE,) = texts("tests/common/mainmenu.h", "mainmenutitle")
LABELS, HELPS = map(list, zip(*entries("tests/common/mainmenu.h")))
PAUSE, LIST_TITLE_TEXT = texts("tests/e2e/screens.h", "pausetext", "productmenutitle")
ALT_CLEAR, SCROLLBACK = (t.encode() for t in texts("tests/e2e/pty.h", "clearseq",
                                                   "scrollbackclear"))
CLEAR = ALT_CLEAR + SCROLLBACK  # on a pipe the clear erases the scroll-back too
ARROWS = [(b"\x1b[B", 1), (b"\x1b[C", 1), (b"\x1b[A", -1), (b"\x1b[D", -1)]


def menu(marked):
    s = TITLE + "\n"
    for i, label in enumerate(LABELS):
        s += "\n\t\t" + ("<<" + label + ">>" if i == marked else "  " + label)
    return (s + "\n\n\n " + HELPS[marked]).encode()


def plan(arrows):
    """The keys, and the marked item of every frame they draw."""
    keys, frames, cur = b"", [0], 0
    for i in range(arrows):
        # Runs of five of each arrow: round the list both ways, wrapping at both ends.
        seq, step = ARROWS[(i // 5) % 4]
        keys += seq
        frames.append(cur)  # the prefix code redraws unchanged
        cur = (cur + step) % len(LABELS)
        frames.append(cur)
    while cur != 3:  # to the exit item
        keys += b"\x1b[B"
        frames.append(cur)
        cur += 1
        frames.append(cur)
    return keys + b"\r" + b"x", frames


def writes(trace):
    pat = re.compile(r'^(?:\d+\s+)?write\(1, "((?:\\x[0-9a-f]{2})*)"(\.\.\.)?, (\d+)\)\s+=\s+(-?\d+)')
    out = []
    for line in open(trace, encoding="ascii", errors="replace"):
        m = pat.match(line)
        if m:
            data = bytes.fromhex(m.group(1).replace("\\x", ""))
            if m.group(2):
                sys.exit("frames: strace cut a write short; raise -s")
            out.append(data[: max(int(m.group(4)), 0)])
    return out


def joined(ws):
    """The written bytes as one stream, and where in it each write begins and ends."""
    bounds, at = [], 0
    for w in ws:
        bounds.append((at, at + len(w)))
        at += len(w)
    return b"".join(ws), bounds


def report(arrows, trace):
    _, frames = plan(arrows)
    ws = writes(trace)
    stream, bounds = joined(ws)
    tail = ("\n" + PAUSE + "\n").encode()
    body_end = len(stream) - len(tail) if stream.endswith(tail) else len(stream)
    starts = [m.start() for m in re.finditer(re.escape(CLEAR), stream)]
    spans = [(s, starts[k + 1] if k + 1 < len(starts) else body_end) for k, s in enumerate(starts)]

    print(f"arrow keys sent: {(len(frames) - 1) // 2} ({arrows} for the walk, the rest to the exit "
          f"item), then Enter and a key for the pause")
    print(f"frames expected: {len(frames)}   frames drawn: {len(spans)}")
    print(f"write calls to standard output: {len(ws)}")
    if stream and starts and starts[0] != 0:
        print(f"bytes before the first frame: {starts[0]}")

    per_write, extra, wrong = [], 0, 0
    sizes = {}
    for k, (s, e) in enumerate(spans):
        n = sum(1 for a, b in bounds if a < e and b > s)
        per_write.append(n)
        want = CLEAR + menu(frames[k]) if k < len(frames) else b""
        got = stream[s:e]
        extra += len(got) - len(want)
        wrong += got != want
        sizes.setdefault(frames[k] if k < len(frames) else -1, set()).add((len(got), len(want)))
    if per_write:
        print(f"write calls per frame: min {min(per_write)}  max {max(per_write)}  "
              f"mean {sum(per_write) / len(per_write):.2f}")
    for item in sorted(sizes):
        for got, want in sorted(sizes[item]):
            print(f"  item {item + 1} marked: {got} bytes per frame, expected {want} "
                  f"(clear {len(CLEAR)} + screen {want - len(CLEAR)})")
    print(f"bytes beyond the expected frames: {extra}   frames differing from the expected: {wrong}")
    print(f"after the menu: {len(stream) - body_end} bytes "
          f"({'line end, pause prompt, line end' if body_end < len(stream) else 'not as expected'})")
    ok = len(spans) == len(frames) and per_write and max(per_write) == 1 and extra == 0 and not wrong
    print("goal (one write per frame, no extra bytes):", "met" if ok else "NOT met")
    return 0 if ok else 1


# The product list: 50 products in three shops, walked on a terminal of 25 rows and 80 columns
# (TERM=xterm, so on the alternate screen, whose clear is the two sequences alone).
LIST_ROWS, LIST_ITEMS = 25, 50
LIST_TITLE = LIST_TITLE_TEXT.encode()
# Down 30 times, PgDn and PgUp 3 times each, End, Home: each key two codes, two frames.
LIST_KEYS = [b"\x1b[B"] * 30 + [b"\x1b[6~"] * 3 + [b"\x1b[5~"] * 3 + [b"\x1b[F", b"\x1b[H"]


def listdb():
    db, no = "", 1
    for shop, count in enumerate((20, 20, 10)):
        db += f"\n{shop}\nТверь\nМира\n7\n"
        for _ in range(count):
            db += f"товар{no:02}\n1\n1.1.2005\n"
            no += 1
        db += "***"
    return db.encode("cp1251")


def listrun(binary, work):
    """Runs the product list under strace with standard output on a pseudo-terminal."""
    with open(os.path.join(work, "db.dat"), "wb") as f:
        f.write(listdb())
    # Item 1, the loader's pause, the walk, Enter, No to the viewer, the pause, the exit item.
    keys = b"\r " + b"".join(LIST_KEYS) + b"\r\x1b[C\r \x1b[A\r "
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", LIST_ROWS, 80, 0, 0))
    env = {"PATH": "/usr/bin:/bin", "TERM": "xterm", "LC_ALL": "C.UTF-8"}
    trace = os.path.join(work, "list-trace")
    proc = subprocess.Popen(["strace", "-f", "-qq", "-e", "trace=write", "-s", "1000000", "-xx",
                             "-o", trace, binary], cwd=work, env=env, stdin=subprocess.PIPE,
                            stdout=slave, stderr=slave)
    os.close(slave)
    proc.stdin.write(keys)
    proc.stdin.close()
    while True:  # drain the terminal, so the program never waits on a full one
        try:
            if not os.read(master, 65536):
                break
        except OSError:
            break
    proc.wait()
    os.close(master)
    return proc.returncode, trace


def listreport(binary, work):
    status, trace = listrun(binary, work)
    stream, bounds = joined(writes(trace))
    starts = [m.start() for m in re.finditer(re.escape(ALT_CLEAR), stream)]
    spans = [(s, starts[k + 1] if k + 1 < len(starts) else len(stream))
             for k, s in enumerate(starts)]
    frames = [(s, e) for s, e in spans if stream[s + len(ALT_CLEAR):].startswith(LIST_TITLE)]
    per_write = [sum(1 for a, b in bounds if a < e and b > s) for s, e in frames]
    sizes = [e - s for s, e in frames]
    rows = [stream[s:e].count(b"\n") + 1 for s, e in frames]
    print()
    print(f"the product list of {LIST_ITEMS} items on a {LIST_ROWS}-row terminal "
          f"(shopprice exit status {status})")
    print(f"keys in the list: {len(LIST_KEYS)} (Down 30, PgDn 3, PgUp 3, End, Home), then Enter")
    want = 1 + 2 * len(LIST_KEYS)
    print(f"list frames expected: {want}   drawn: {len(frames)}")
    if not frames:
        print("goal (one write per frame, every frame within the rows): NOT met")
        return 1
    print(f"write calls per frame: min {min(per_write)}  max {max(per_write)}")
    print(f"bytes per frame: min {min(sizes)}  max {max(sizes)}  "
          f"mean {sum(sizes) / len(sizes):.1f} (clear {len(ALT_CLEAR)} included)")
    print(f"screen lines per frame: max {max(rows)} of {LIST_ROWS}")
    ok = len(frames) == want and max(per_write) == 1 and max(rows) <= LIST_ROWS
    print("goal (one write per frame, every frame within the rows):", "met" if ok else "NOT met")
    return 0 if ok else 1


if __name__ == "__main__":
    if sys.argv[1] == "keys":
        sys.stdout.buffer.write(plan(int(sys.argv[2]))[0])
    elif sys.argv[1] == "list":
        sys.exit(listreport(sys.argv[2], sys.argv[3]))
    else:
        sys.exit(report(int(sys.argv[2]), sys.argv[3]))
