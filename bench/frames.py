"""Helper of bench/frames: the key input, and the report on the traced writes.

  frames.py keys ARROWS          writes the keys to standard output
  frames.py report ARROWS TRACE  reads strace's -xx trace and prints the figures
"""
import re
import sys

CLEAR = b"\x1b[H\x1b[2J\x1b[3J"
TITLE = "главное меню"
LABELS = [" выполнить программу ", " создать файл ", " просмотр задания ", " выход "]
HELPS = [
    "Этот пункт выполнит основную программу",
    "С помощью этого пункта создаётся и заполняется исходный файл с данными",
    "Просмотреть задание курсовой",
    "Закончить работу программы",
]
PAUSE = "Для продолжения нажмите любую клавишу . . . "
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


def report(arrows, trace):
    _, frames = plan(arrows)
    ws = writes(trace)
    stream = b"".join(ws)
    bounds, at = [], 0
    for w in ws:
        bounds.append((at, at + len(w)))
        at += len(w)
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


if __name__ == "__main__":
    if sys.argv[1] == "keys":
        sys.stdout.buffer.write(plan(int(sys.argv[2]))[0])
    else:
        sys.exit(report(int(sys.argv[2]), sys.argv[3]))
