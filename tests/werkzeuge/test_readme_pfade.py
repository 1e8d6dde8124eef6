# -*- coding: utf-8 -*-
"""Every path of the source tree that README.md and docs/*.md name in
backticks exists, and every picture and link they point to, so that the
documents stay true as the tree changes."""
import glob
import os
import re
import unittest

WURZEL = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# A backticked text is taken as a path of the tree when it begins with one of these.
ANFAENGE = ("host/", "tools/", "tests/", "docs/", "kx7/", "py/", ".ci/")
DATEIEN = ("README.md", "CMakeLists.txt")


def dokumente():
    return [os.path.join(WURZEL, "README.md")] + sorted(glob.glob(os.path.join(WURZEL, "docs", "*.md")))


def genannte_pfade(text):
    """The tree's paths in backticks (the first word of a command), and the
    targets of markdown links and pictures that are no web addresses."""
    pfade = []
    for roh in re.findall(r"`([^`\n]+)`", text):
        wort = roh.split()[0] if roh.split() else ""
        if wort.startswith(ANFAENGE) or wort in DATEIEN:
            # a placeholder such as kx7/<module>/ names no one path
            if not re.search(r"[<>*$]", wort):
                pfade.append(wort.rstrip(".,:;"))
    for ziel in re.findall(r"\]\(([^)\s]+)\)", text):
        if not re.match(r"[a-z]+:", ziel) and not ziel.startswith("#"):
            pfade.append(ziel)
    return pfade


class ReadmePfade(unittest.TestCase):

    def test_every_named_path_exists(self):
        fehlend = []
        for dokument in dokumente():
            with open(dokument) as datei:
                text = datei.read()
            basis = WURZEL if dokument.endswith("README.md") else os.path.dirname(dokument)
            for pfad in genannte_pfade(text):
                # backticked paths are from the tree's root, links from the document's folder
                kandidaten = [os.path.join(WURZEL, pfad), os.path.join(basis, pfad)]
                if not any(os.path.exists(k) for k in kandidaten):
                    fehlend.append("%s: %s" % (os.path.relpath(dokument, WURZEL), pfad))
        self.assertEqual(fehlend, [])

    def test_the_check_sees_paths_commands_and_links(self):
        text = ("`tools/run-demo --help`, `host/demo.py`, `kx7/<module>/`, `kx7.lade`, "
                "[layer](docs/layer.md), ![Bild](docs/screenshots/a.png), [web](https://x.example)")
        self.assertEqual(genannte_pfade(text),
                         ["tools/run-demo", "host/demo.py", "docs/layer.md", "docs/screenshots/a.png"])


if __name__ == "__main__":
    unittest.main()
