#!/usr/bin/python3
"""Runs whole commands against their peers, interleaved, and reports wall time and the peak
memory of each command's whole process tree.

Every round runs every command once, in an order that turns from round to round, so that a
machine that gets busier or quieter during the run weighs on all of them alike. A command's
memory is the largest sum of the resident sizes of the process and all its descendants seen
while it runs (sampled every millisecond), or the largest single process's peak as the kernel
counts it, whichever is larger.

Used by the bench/*.sh scripts:
  run_peers.py --rounds N [--cpus 0-3] --name NAME -- COMMAND ... [--name NAME -- COMMAND ...]
A command's output files are its own business; the scripts put them outside the build folder.
"""
import argparse
import os
import statistics
import subprocess
import sys
import threading
import time


def tree_rss_kib(root):
    """The resident size of root and its descendants, in KiB."""
    total = 0
    pending = [root]
    while pending:
        pid = pending.pop()
        try:
            with open(f"/proc/{pid}/status") as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        total += int(line.split()[1])
                        break
            for task in os.listdir(f"/proc/{pid}/task"):
                with open(f"/proc/{pid}/task/{task}/children") as children:
                    pending.extend(int(c) for c in children.read().split())
        except (FileNotFoundError, ProcessLookupError, ValueError):
            pass
    return total


def run_once(command, cpus):
    if cpus:
        command = ["taskset", "-c", cpus] + command
    peak = [0]
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    done = threading.Event()

    def sample():
        while not done.is_set():
            peak[0] = max(peak[0], tree_rss_kib(process.pid))
            done.wait(0.001)

    sampler = threading.Thread(target=sample)
    sampler.start()
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    done.set()
    sampler.join()
    errors = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"{' '.join(command)} failed ({code}):\n{errors}")
    return elapsed, max(peak[0], usage.ru_maxrss)


def main():
    arguments = sys.argv[1:]
    options, commands = [], []
    while arguments and arguments[0] != "--name":
        options.append(arguments.pop(0))
    while arguments:
        if arguments[0] != "--name" or len(arguments) < 3 or arguments[2] != "--":
            sys.exit("expected --name NAME -- COMMAND ...")
        name = arguments[1]
        arguments = arguments[3:]
        command = []
        while arguments and arguments[0] != "--name":
            command.append(arguments.pop(0))
        commands.append((name, command))
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cpus", default="")
    parser.add_argument("--warmup", type=int, default=1)
    settings = parser.parse_args(options)

    for _ in range(settings.warmup):
        for _, command in commands:
            run_once(command, settings.cpus)
    times = {name: [] for name, _ in commands}
    peaks = {name: [] for name, _ in commands}
    for round_number in range(settings.rounds):
        order = commands if round_number % 2 == 0 else list(reversed(commands))
        for name, command in order:
            elapsed, peak = run_once(command, settings.cpus)
            times[name].append(elapsed)
            peaks[name].append(peak)

    reference = commands[-1][0]
    base = statistics.median(times[reference])
    for name, _ in commands:
        t = times[name]
        median = statistics.median(t)
        ratios = [a / b for a, b in zip(t, times[reference])]
        print(f"  {name:<14} median {median:7.3f} s  (min {min(t):.3f}, max {max(t):.3f})"
              f"  {median / base:5.2f}x {reference} (per round {min(ratios):.2f}-{max(ratios):.2f})"
              f"  peak {statistics.median(peaks[name]) / 1024:7.1f} MiB"
              f" (max {max(peaks[name]) / 1024:.1f})")


if __name__ == "__main__":
    main()
