#!/usr/bin/python3
"""The window as a user starts it, run by hand on a display of its own (Xvfb):

1. Process start -> preview painted: the real program started with a 24 MP JPEG on its
   command line, timed from the moment this script starts it to the moment the program says it
   first painted the picture's preview, against djpeg's full decode of the same file (a whole
   djpeg process), interleaved round by round (the order turns each round); and the same
   program with its state file taken away for the start (then the start-up's load decodes the
   picture itself, once the window is built, as before the early decode).
2. The window's memory around a print: the program started with a 100 MP JPEG, its resident
   size once the preview is painted, then the print command (Alt+P, Enter in the print dialog)
   to the built-in PDF printer, and its resident size once the PDF is written.

  bench/window_start.py [build folder]
Environment: ROUNDS (default 7), PRINT_ROUNDS (default 3), QUORREL_BENCH_WORK (where the
pictures, a copy of the program folder, its home and the PDFs go; default
$TMPDIR/quorrel-bench, never the build folder).

The program tells when it painted through QUORREL_PAINT_MARK: with that variable set, the
first paint of a picture writes "quorrel: picture painted at <seconds>" (the monotonic clock)
on standard error; without it the program does nothing of the kind. The first start writes
the paper preview's size into the program's state file (in the benchmark's home), at which the
next starts decode their picture while the window is built: a warm-up start comes first.
Needs Xvfb, xdotool, djpeg, ImageMagick's convert and Pillow (bench/make_photo.py).
"""
import os
import shutil
import signal
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    if not os.environ.get("QUORREL_BENCH_DISPLAY"):
        # A display of our own, whatever the caller has.
        os.environ["QUORREL_BENCH_DISPLAY"] = "1"
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24",
                               sys.executable] + sys.argv)
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    work = os.environ.get("QUORREL_BENCH_WORK",
                          os.path.join(os.environ.get("TMPDIR", "/tmp"), "quorrel-bench"))
    rounds = int(os.environ.get("ROUNDS", "7"))
    print_rounds = int(os.environ.get("PRINT_ROUNDS", "3"))
    os.makedirs(work, exist_ok=True)

    # The program folder copied out of the build (it is portable: its settings file stays in
    # the copy), and a home of the benchmark's own.
    program = os.path.join(work, "window-program")
    shutil.rmtree(program, ignore_errors=True)
    shutil.copytree(os.path.join(build, "bin"), program, symlinks=True)
    for left in ("Quorrel.ini", "debug.log"):
        if os.path.exists(os.path.join(program, left)):
            os.remove(os.path.join(program, left))
    home = os.path.join(work, "window-home")
    shutil.rmtree(home, ignore_errors=True)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config",
               XDG_STATE_HOME=home + "/state", XDG_CACHE_HOME=home + "/cache",
               XDG_DATA_HOME=home + "/data", XDG_RUNTIME_DIR=home + "/runtime",
               QUORREL_PAINT_MARK="1", CUPS_SERVER="/dev/null/no-cupsd.sock")
    env.pop("QT_QPA_PLATFORM", None)
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)

    photo24 = photo(work, 6000, 4000, "photo-24mp.jpg")
    photo100 = photo(work, 12248, 8165, "photo-100mp.jpg")
    quorrel = os.path.join(program, "Quorrel")
    print(f"load average at the start: {load()}")

    # "at-load": the same program without the kept size, so that the start-up's load decodes
    # the picture itself, after the window is built.
    state = os.path.join(home, "state", "Quorrel", "state.ini")
    kept = None
    runs = {"quorrel": lambda: start_to_paint(quorrel, env, photo24),
            "at-load": lambda: start_to_paint(quorrel, env, photo24, forget=(state, kept)),
            "djpeg": lambda: djpeg(photo24)}
    runs["quorrel"]()  # warm-up, which keeps the preview's size
    with open(state, "rb") as f:
        kept = f.read()
    runs["djpeg"]()
    names = list(runs)
    times = {name: [] for name in names}
    for r in range(rounds):
        for name in names[r % len(names):] + names[:r % len(names)]:
            times[name].append(runs[name]())
    print(f"\nprocess start -> preview painted, 24 MP JPEG ({os.path.getsize(photo24)} bytes), "
          f"{rounds} rounds:")
    for name in names:
        t = times[name]
        print(f"  {name:8} median {statistics.median(t) * 1e3:6.0f} ms  "
              f"(min {min(t) * 1e3:.0f}, max {max(t) * 1e3:.0f})")
    for name in ("quorrel", "at-load"):
        ratios = [q / d for q, d in zip(times[name], times["djpeg"])]
        print(f"  {name} / djpeg: median {statistics.median(ratios):.2f} "
              f"(rounds {min(ratios):.2f}-{max(ratios):.2f}): "
              + " ".join(f"{r:.2f}" for r in ratios))
    print(f"load average: {load()}")

    print(f"\nthe window's resident size around a print of a 100 MP JPEG "
          f"({os.path.getsize(photo100)} bytes) to the built-in PDF printer:")
    for r in range(print_rounds):
        before, after, peak, pdf = print_once(quorrel, env, photo100, home)
        print(f"  round {r + 1}: before {before / 1024:.1f} MiB, after {after / 1024:.1f} MiB "
              f"({after / before:.2f}x), peak {peak / 1024:.1f} MiB, PDF {pdf} bytes")
    print(f"load average at the end: {load()}")


def load():
    return " ".join(f"{v:.1f}" for v in os.getloadavg())


def photo(work, width, height, name):
    """A photo-like JPEG made at run time, as bench/print_command.sh makes them."""
    plasma = os.path.join(work, "plasma.png")
    if not os.path.exists(plasma):
        subprocess.run(["convert", "-seed", "11", "-size", "6000x4000", "plasma:fractal",
                        "-blur", "0x1", plasma], check=True)
    path = os.path.join(work, name)
    if not os.path.exists(path):
        subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "bench", "make_photo.py"),
                        plasma, str(width), str(height), path], check=True)
    return path


def djpeg(path):
    start = time.perf_counter()
    subprocess.run(["djpeg", "-outfile", "/dev/null", path], check=True)
    return time.perf_counter() - start


def start_program(quorrel, env, picture):
    """Starts the program on picture; its process and the seconds from its start to the first
    paint of the preview (both on the monotonic clock)."""
    start = time.clock_gettime(time.CLOCK_MONOTONIC)
    process = subprocess.Popen([quorrel, picture], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    for line in process.stderr:
        if line.startswith("quorrel: picture painted at "):
            return process, float(line.split()[-1]) - start
    process.wait()
    sys.exit(f"{quorrel} ended ({process.returncode}) without painting the picture")


def end_program(process):
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    process.stderr.close()


def start_to_paint(quorrel, env, picture, forget=None):
    """Seconds from the start to the preview painted; forget: the state file, removed for
    this start and written back with the given bytes after it."""
    if forget:
        os.remove(forget[0])
    process, elapsed = start_program(quorrel, env, picture)
    end_program(process)
    if forget:
        with open(forget[0], "wb") as f:
            f.write(forget[1])
    return elapsed


def status_kib(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def xdotool(*arguments):
    return subprocess.run(["xdotool"] + list(arguments), capture_output=True, text=True).stdout


def wait_for(test, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if test():
            return True
        time.sleep(0.05)
    return False


def print_once(quorrel, env, picture, home):
    """The resident size before and after a print, the peak, and the PDF's size."""
    pdf = os.path.join(home, os.path.splitext(os.path.basename(picture))[0] + ".pdf")
    if os.path.exists(pdf):
        os.remove(pdf)
    process, _ = start_program(quorrel, env, picture)
    time.sleep(1)  # the window settled
    before = status_kib(process.pid, "VmRSS")
    window = xdotool("search", "--name", "^Lunavell - ").split()
    if not window:
        sys.exit("the window was not found")
    # No window manager: the window is given the focus, then the print command's access key.
    xdotool("windowfocus", "--sync", window[0])
    xdotool("key", "alt+p")
    if not wait_for(lambda: xdotool("search", "--name", "^印刷$").split(), 30):
        sys.exit("the print dialog did not open")
    xdotool("key", "Return")

    def written():
        if not os.path.exists(pdf) or xdotool("search", "--name", "^印刷$").split():
            return False
        size = os.path.getsize(pdf)
        time.sleep(0.2)
        return size > 0 and os.path.getsize(pdf) == size
    if not wait_for(written, 120):
        sys.exit("no PDF was written")
    time.sleep(1)  # what the print leaves behind settled
    after = status_kib(process.pid, "VmRSS")
    peak = status_kib(process.pid, "VmHWM")
    size = os.path.getsize(pdf)
    end_program(process)
    os.remove(pdf)
    return before, after, peak, size


if __name__ == "__main__":
    main()
