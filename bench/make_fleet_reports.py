#!/usr/bin/env python3
"""Writes JSON reports of a fleet of machines for runvane-fleet's benchmark.

    make_fleet_reports.py MACHINES SNAPSHOTS OUT_DIR SAMPLE.json...

Each machine starts from one of the sample reports (as runvane-scan --format
json writes them), varied: some lines left out, some taken from the other
samples, runtimes at other patch levels. Its snapshots are a week apart, the
last one this week; between two of them a few things change as they do on
real machines: runtimes patched, a redistributable installed, a component
removed. One machine in 25 stops reporting five weeks or more before the
end (retired, or its task broken), so that the fleet has stale machines.
Files: OUT_DIR/WS-00001/2026-12-13.json. The same arguments give the same
reports.
"""
import copy
import datetime
import json
import os
import random
import re
import sys

LISTS = ["net_frameworks", "vc_redist", "odbc", "legacy"]
COUNTS = ["net_framework", "vc_redist", "odbc", "legacy"]
# A version at the end of a line, before qualifiers only: "8.0.1 (x64)".
VERSIONED = re.compile(r"^(.*? )(\d+(?:\.\d+)+)((?: \((?:x86|x64|arm64)\))?)$")
FALLBACKS = ["No .NET Framework detected", "No VC++ Redistributable detected", "No ODBC Driver detected",
             "No Legacy item detected"]
JAVA = re.compile(r"^Java 8 Update (\d+)$")


def lines_of(report):
    return [list(report[name]) if report["summary"][count] else [] for name, count in zip(LISTS, COUNTS)]


def patched(line, rng):
    java = JAVA.match(line)
    if java:
        return "Java 8 Update %d" % (int(java.group(1)) + rng.choice([10, 11, 20]))
    m = VERSIONED.match(line)
    if not m or line.startswith(".NET Framework"):
        return line
    parts = m.group(2).split(".")
    parts[-1] = str(int(parts[-1]) + rng.randint(1, 3))
    return m.group(1) + ".".join(parts) + m.group(3)


def start_lists(base, others, rng):
    lists = [[line for line in items if rng.random() > 0.08] for items in base]
    for k in range(4):
        pool = sorted({line for other in others for line in other[k]} - set(lists[k]))
        lists[k] += rng.sample(pool, min(len(pool), rng.randint(0, 3)))
        lists[k] = [patched(line, rng) if rng.random() < 0.3 else line for line in lists[k]]
    return lists


def step(lists, pool, rng):
    """One week on a machine: usually nothing, sometimes an update."""
    lists = [list(items) for items in lists]
    if rng.random() < 0.25:
        k = rng.randrange(4)
        if lists[k]:
            i = rng.randrange(len(lists[k]))
            lists[k][i] = patched(lists[k][i], rng)
    if rng.random() < 0.08:
        k = rng.randrange(4)
        missing = sorted(set(pool[k]) - set(lists[k]))
        if missing:
            lists[k].append(rng.choice(missing))
    if rng.random() < 0.05:
        k = rng.randrange(4)
        if lists[k]:
            lists[k].pop(rng.randrange(len(lists[k])))
    return lists


def write(path, template, computer, taken, lists):
    report = copy.deepcopy(template)
    report["report"]["generated"] = taken.strftime("%m/%d/%Y %H:%M:%S")
    report["report"]["generated_utc"] = taken.strftime("%Y-%m-%dT%H:%M:%SZ")
    report["sys_info"]["computer"] = computer
    for name, count, items, fallback in zip(LISTS, COUNTS, lists, FALLBACKS):
        report["summary"][count] = len(items)
        report[name] = sorted(items, key=str.lower) or [fallback]
    report["summary"]["total_items"] = sum(len(items) for items in lists)
    with open(path, "w", encoding="utf-8", newline="\r\n") as f:
        json.dump(report, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main():
    machines, snapshots, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    samples = [json.load(open(p, encoding="utf-8")) for p in sys.argv[4:]]
    bases = [lines_of(s) for s in samples]
    pool = [sorted({line for b in bases for line in b[k]}) for k in range(4)]
    last = datetime.datetime(2026, 12, 13, 9, 0, 0)
    for n in range(1, machines + 1):
        rng = random.Random(n)
        k = rng.randrange(len(samples))
        computer = "WS-%05d" % n
        folder = os.path.join(out, computer)
        os.makedirs(folder, exist_ok=True)
        lists = start_lists(bases[k], bases[:k] + bases[k + 1:], rng)
        # Its own generator: the other machines' reports stay as they were.
        silent = random.Random("silent-%d" % n)
        reported = snapshots
        if silent.random() < 0.04 and snapshots > 5:
            reported = silent.randint(1, snapshots - 5)
        for s in range(reported):
            taken = last - datetime.timedelta(weeks=snapshots - 1 - s, minutes=rng.randint(0, 600))
            write(os.path.join(folder, taken.strftime("%Y-%m-%d") + ".json"), samples[k], computer, taken, lists)
            lists = step(lists, pool, rng)


if __name__ == "__main__":
    main()
