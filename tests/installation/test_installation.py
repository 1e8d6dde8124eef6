# -*- coding: utf-8 -*-
"""`cmake --install` puts the package where a main program's Python imports
it from any directory."""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import kx7

HOST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "host")
MODULE = ["karteikarten", "lernpult", "lade", "blattkunde", "zustandswahl", "Zeilenfalter", "reizpult",
          "hinweisblase", "tagesrat"]


class Installation(unittest.TestCase):

    def test_install_into_a_prefix_and_import_every_module_from_elsewhere(self):
        build = os.path.dirname(os.path.dirname(os.path.abspath(kx7.__file__)))
        self.assertTrue(os.path.isfile(os.path.join(build, "CMakeCache.txt")), build)
        basis = tempfile.mkdtemp(prefix="kx7-install-")
        self.addCleanup(shutil.rmtree, basis, True)
        prefix = os.path.join(basis, "prefix")
        subprocess.check_call(["cmake", "--install", build, "--prefix", prefix], stdout=open(os.devnull, "w"))
        paket = os.path.join(prefix, "lib", "python2.7", "site-packages", "kx7")
        self.assertEqual(sorted(os.path.basename(p) for p in glob.glob(os.path.join(paket, "*"))),
                         sorted(["__init__.py", "libkx7py.so"] + [m + ".so" for m in MODULE]))
        # From another directory, with only the main program's modules and the prefix on the path.
        anderswo = os.path.join(basis, "anderswo")
        os.makedirs(os.path.join(anderswo, "logging"))  # the application-data directory, with its log folder
        code = ("import kx7, sys\n"
                "for m in %r: __import__('kx7.' + m)\n"
                "print kx7.__file__\n" % MODULE) + FUNKTIONSTYPEN
        env = dict(os.environ, PYTHONPATH=os.pathsep.join([os.path.dirname(paket), HOST]), PYTHONDONTWRITEBYTECODE="1",
                   KX7_APPDATA=anderswo + os.sep)
        p = subprocess.Popen([sys.executable, "-c", code], cwd=anderswo, env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT)
        aus = p.communicate()[0]
        self.assertEqual(p.returncode, 0, aus)
        zeilen = aus.split()
        self.assertTrue(zeilen[0].startswith(paket), aus)
        # One layer, loaded from the package folder: one function type serves every module.
        self.assertEqual(zeilen[1:], [str(len(MODULE)), "1", "True"], aus)
        for m in MODULE:
            self.assertNotIn("kx7.function", open(os.path.join(paket, m + ".so"), "rb").read(), m)


# The types of the layer's functions (module functions and methods) of each
# module, printed as: the number of modules that have any, the number of
# distinct types, whether libkx7py.so is loaded.
FUNKTIONSTYPEN = """
import types
typen, module = set(), 0
for name, mod in sys.modules.items():
    if not name.startswith('kx7.') or mod is None: continue
    werte = list(vars(mod).values())
    werte += [w for v in werte if isinstance(v, (type, types.ClassType)) for w in vars(v).values()]
    eigene = set(type(w) for w in werte if type(w).__module__ == 'kx7' and type(w).__name__ == 'function')
    module += bool(eigene)
    typen |= eigene
print module, len(typen), 'libkx7py.so' in open('/proc/self/maps').read()
"""


WURZEL = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def python_in(verzeichnis, code, **umgebung):
    env = dict(os.environ, PYTHONPATH=HOST, PYTHONDONTWRITEBYTECODE="1")
    env.pop("KX7_BUILD_DIR", None)
    env.update(umgebung)
    p = subprocess.Popen([sys.executable, "-c", code], cwd=verzeichnis, env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT)
    aus = p.communicate()[0]
    return p.returncode, aus


class AusDemQuellbaum(unittest.TestCase):
    """Python run from the source tree's root finds the source folder kx7/
    first (sys.path[0] is the current directory): its modules come from the
    build output, or the import says how to get them."""

    def test_the_build_output_is_found_from_the_source_root(self):
        build = os.path.dirname(os.path.dirname(os.path.abspath(kx7.__file__)))
        appdata = tempfile.mkdtemp(prefix="kx7-quellbaum-")
        self.addCleanup(shutil.rmtree, appdata, True)
        os.makedirs(os.path.join(appdata, "logging"))  # blattkunde opens its log there when imported
        code = ("import kx7.lernpult, kx7.reizpult, kx7.blattkunde\n"
                "print kx7.lernpult.__file__\n")
        for umgebung in ({"KX7_BUILD_DIR": build},                       # tools/setup's variable
                         {"KX7_BUILD_DIR": build, "PYTHONPATH": os.pathsep.join([HOST, build])}):
            status, aus = python_in(WURZEL, code, KX7_APPDATA=appdata + os.sep, **umgebung)
            self.assertEqual(status, 0, aus)
            self.assertEqual(os.path.dirname(aus.strip()), os.path.join(build, "kx7"), aus)

    def test_an_unbuilt_tree_says_how_to_build(self):
        basis = tempfile.mkdtemp(prefix="kx7-quellbaum-")
        self.addCleanup(shutil.rmtree, basis, True)
        os.makedirs(os.path.join(basis, "kx7"))
        shutil.copy(os.path.join(WURZEL, "kx7", "__init__.py"), os.path.join(basis, "kx7"))
        status, aus = python_in(basis, "import kx7.lernpult")
        self.assertNotEqual(status, 0, aus)
        self.assertIn("ImportError", aus)
        self.assertIn("tools/setup", aus)
        self.assertNotIn("No module named lernpult", aus)


if __name__ == "__main__":
    unittest.main()
