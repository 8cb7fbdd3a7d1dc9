"""Helper of bench/viewer: the report viewer on a large out.dat in a pseudo-terminal.

  viewer.py BINARY DIR MB   writes an out.dat of about MB megabytes in DIR, runs BINARY there on
                            a 24x80 terminal up to the viewer, pages it, and prints the figures
"""
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time

HEADER = "Данные магазины имеют в наличии товар хлеб превышающий по цене среднюю 30.6667 " \
         "по магазинам на 10%: \n"
BLOCK = "номер магазина 2 находится по адресу:  город Тверь улица Мира дом номер 7 \n" \
        "цена продукта составляет 36 и превышает среднюю цену по  магазинам на 5.33333 \n"
MARK = " строки ".encode()
PAUSE = "Для продолжения нажмите любую клавишу".encode()


def report(path, mb):
    block = BLOCK.encode("cp1251") * 1000
    with open(path, "wb") as f:
        f.write(HEADER.encode("cp1251"))
        for _ in range(mb * 1024 * 1024 // len(block)):
            f.write(block)
    return os.path.getsize(path)


def winsize(fd, rows, cols):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


class run:
    def __init__(self, binary, cwd):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            env = {"PATH": "/usr/bin:/bin", "TERM": "xterm", "LC_ALL": "C.UTF-8"}
            os.execve(binary, [binary], env)
        winsize(self.fd, 24, 80)
        self.out = bytearray()
        self.mark = 0
        self.looked = 0  # output already searched

    def pump(self, ms):
        r, _, _ = select.select([self.fd], [], [], ms / 1000)
        if r:
            try:
                data = os.read(self.fd, 1 << 20)
            except OSError:
                return False
            self.out += data
            return bool(data)
        return False

    def waitfor(self, text, limit=120):
        start = time.monotonic()
        while True:
            at = self.out.find(text, max(self.mark, self.looked - len(text)))
            self.looked = len(self.out)
            if at >= 0:
                self.mark = at + len(text)
                return time.monotonic() - start
            if time.monotonic() - start > limit:
                sys.exit(f"viewer: {text!r} not seen")
            self.pump(50)

    def send(self, keys):
        os.write(self.fd, keys.encode())

    def status(self, field):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
        return -1


def main():
    binary, cwd, mb = sys.argv[1], sys.argv[2], int(sys.argv[3])
    size = report(os.path.join(cwd, "out.dat"), mb)
    open(os.path.join(cwd, "db.dat"), "w").close()
    print(f"out.dat: {size / 1e6:.0f} MB")
    r = run(binary, cwd)
    r.waitfor("главное меню".encode())
    r.send("\r")  # item 1 on an empty db.dat: its pause, then the viewer's question
    r.waitfor(PAUSE)
    r.send(" ")
    r.waitfor("вывести содержимое".encode())
    time.sleep(0.3)
    r.pump(0)
    r.send("\r")
    first = r.waitfor(MARK)
    print(f"first page (the lines counted first): {first * 1000:.0f} ms, "
          f"resident {r.status('VmRSS') / 1024:.1f} MiB")
    pages = []
    for key in [" "] * 20 + ["b"] * 5 + ["\x1b[6~"] * 5 + ["\x1b[5~"] * 5:
        time.sleep(0.02)
        start = time.monotonic()
        r.send(key)
        r.waitfor(MARK)
        pages.append(time.monotonic() - start)
    pages.sort()
    print(f"a page, {len(pages)} keys: median {pages[len(pages) // 2] * 1000:.1f} ms, "
          f"slowest {pages[-1] * 1000:.1f} ms")
    start = time.monotonic()
    winsize(r.fd, 24, 100)
    os.kill(r.pid, signal.SIGWINCH)
    r.waitfor(MARK)
    print(f"a resize to 100 columns (the lines counted again): "
          f"{(time.monotonic() - start) * 1000:.0f} ms")
    # The rest read as fast as it comes, and kept to a file: the same bytes through cat are the
    # terminal's own speed.
    rest = os.path.join(cwd, "rest")
    got = 0
    start = time.monotonic()
    r.send("q")
    with open(rest, "wb") as f:
        tail = b""
        while PAUSE not in tail:
            data = os.read(r.fd, 1 << 20)
            f.write(data)
            got += len(data)
            tail = tail[-len(PAUSE):] + data
    took = time.monotonic() - start
    r.out.clear()
    r.mark = r.looked = 0
    print(f"q, the rest at once: {got / 1e6:.0f} MB in {took:.1f} s, {got / 1e6 / took:.0f} MB/s")
    print(f"peak resident: {r.status('VmHWM') / 1024:.1f} MiB")
    # A resize at the closing pause draws the copy of the screen again: what the screen holds.
    before = len(r.out)
    winsize(r.fd, 30, 100)
    os.kill(r.pid, signal.SIGWINCH)
    time.sleep(0.5)
    while r.pump(100):
        pass
    print(f"a resize at the pause writes {len(r.out) - before} bytes")
    r.send(" ")
    # The terminal's own speed: the same bytes written to a pseudo-terminal by cat.
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp("cat", ["cat", rest])
    seen = 0
    start = time.monotonic()
    with open(rest + ".again", "wb") as f:  # kept as the program's bytes were, for a fair pace
        while True:
            try:
                data = os.read(fd, 1 << 20)
            except OSError:
                break
            if not data:
                break
            f.write(data)
            seen += len(data)
    took = time.monotonic() - start
    os.waitpid(pid, 0)
    print(f"the same bytes through cat: {seen / 1e6:.0f} MB/s")
    os.kill(r.pid, signal.SIGTERM)
    os.waitpid(r.pid, 0)


main()
