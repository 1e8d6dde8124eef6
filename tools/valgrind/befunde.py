#!/usr/bin/env python3
"""Reads memcheck logs and reports what they found, per log.

    befunde.py LOG...

A finding is one error block of the log: an invalid read or write, an
invalid free, a use of uninitialised memory, an overlapping copy, or a
definite leak. It counts as one in kx7's own code when one of its stack
frames (where the error happened, or where the block was allocated or freed)
lies in kx7: a source file under kx7/ or py/, a symbol of the namespaces kx7::
or py::, or an object file of the kx7 package. Those blocks are printed whole,
stacks included. The exit status is 1 when kx7 code has a finding, else 0.
"""
import os
import re
import sys

KOPF = re.compile(r"^==\d+== (?P<text>\S.*)$")
ARTEN = [
    ("invalid read", re.compile(r"^Invalid read")),
    ("invalid write", re.compile(r"^Invalid write")),
    ("invalid free", re.compile(r"^(Invalid free|Mismatched free)")),
    ("uninitialised", re.compile(r"^(Conditional jump|Use of uninitialised|Syscall param .* uninitialised)")),
    ("overlap", re.compile(r"^Source and destination overlap")),
    ("definite leak", re.compile(r"^[\d,]+ (\([\d,]+ direct, [\d,]+ indirect\) )?bytes in [\d,]+ blocks are "
                                 r"definitely lost")),
]
EIGENER_RAHMEN = re.compile(r"(\((?:[^)]*/)?(?:kx7|py)/[^)]*:\d+\)|\bkx7::|\bpy::|/kx7/[A-Za-z_]+\.so\))")


def bloecke(zeilen):
    """The error blocks of a log: lists of lines without the ==pid== prefix."""
    block = []
    for zeile in zeilen:
        m = re.match(r"^==\d+== ?(.*)$", zeile.rstrip("\n"))
        if not m:
            continue
        text = m.group(1)
        if not text.strip():
            if block:
                yield block
            block = []
        else:
            block.append(text)
    if block:
        yield block


def art(block):
    for name, muster in ARTEN:
        if muster.match(block[0]):
            return name
    return None


def auswerten(pfad):
    """(findings by kind, findings in kx7 code as blocks)."""
    je_art, eigene = {}, []
    with open(pfad, errors="replace") as f:
        for block in bloecke(f):
            name = art(block)
            if name is None:
                continue
            je_art[name] = je_art.get(name, 0) + 1
            if any(EIGENER_RAHMEN.search(z) for z in block[1:]):
                eigene.append((name, block))
    return je_art, eigene


def main(logs):
    status = 0
    for pfad in logs:
        je_art, eigene = auswerten(pfad)
        suite = os.path.splitext(os.path.basename(pfad))[0]
        gesamt = ", ".join("%s %d" % (k, v) for k, v in sorted(je_art.items())) or "none"
        print("%-14s in kx7 code: %3d   all findings: %s" % (suite, len(eigene), gesamt))
        for name, block in eigene:
            status = 1
            print("  --- %s (%s)" % (name, pfad))
            for zeile in block:
                print("    " + zeile)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
