# -*- coding: utf-8 -*-
"""Helpers shared by the test suites (tests/ is on every suite's path)."""
import contextlib
import logging
import os
import shelve
import subprocess
import sys
import tempfile
import textwrap
import threading
import time


class Warnungen(logging.Handler):
    """Collects the messages of warnings and worse (``meldungen``) of the
    logger it is added to."""

    def __init__(self):
        logging.Handler.__init__(self, logging.WARNING)
        self.meldungen = []

    def emit(self, record):
        self.meldungen.append(record.getMessage())


@contextlib.contextmanager
def warnungen_gefangen():
    """The warnings logged while the block runs, on the root logger:
    ``with warnungen_gefangen() as fang: ...; fang.meldungen``."""
    fang = Warnungen()
    logging.getLogger().addHandler(fang)
    try:
        yield fang
    finally:
        logging.getLogger().removeHandler(fang)


def shelve_inhalt(pfad):
    """Every entry of the store at ``pfad`` as Python's own shelve reads it
    (opened read-only): key -> value."""
    s = shelve.open(pfad, flag="r")
    try:
        return dict((key, s[key]) for key in s.keys())
    finally:
        s.close()


def dateiinhalte(verzeichnis):
    """Every file of ``verzeichnis`` with its bytes: name -> content. The
    stores' lock files (``x.sperre``, empty, never read) are left out."""
    inhalt = {}
    for name in os.listdir(verzeichnis):
        if name.endswith(".sperre"):
            continue
        with open(os.path.join(verzeichnis, name), "rb") as f:
            inhalt[name] = f.read()
    return inhalt


def mit_frist(argv, frist=None, eingabe=None, **popen):
    """Runs ``argv`` and returns (exit status, output, error output, seconds).
    A process still running after ``frist`` seconds is killed (a crash or a
    hang then shows as a failed test, never as a test run that does not end).
    ``eingabe`` goes to its standard input; further keywords go to Popen
    (``stderr=subprocess.STDOUT`` merges the error output into the output)."""
    popen.setdefault("stdout", subprocess.PIPE)
    popen.setdefault("stderr", subprocess.PIPE)
    if eingabe is not None:
        popen.setdefault("stdin", subprocess.PIPE)
    beginn = time.time()
    p = subprocess.Popen(argv, **popen)
    wecker = threading.Timer(frist, p.kill) if frist else None
    if wecker:
        wecker.start()
    try:
        aus, fehler = p.communicate(eingabe)
    finally:
        if wecker:
            wecker.cancel()
    return p.returncode, aus, fehler, time.time() - beginn


def run_python(code, pythonpath=None, options=(), cwd=None, argumente=(), zeitlimit=None, preexec_fn=None,
               **umgebung):
    """Runs ``code`` (dedented) in a fresh interpreter and returns (exit code,
    output, with error output merged in). ``pythonpath`` lists the new
    interpreter's path (default: this process's sys.path); ``options`` go to the
    interpreter before ``-c``, ``argumente`` after the code; a run still going
    after ``zeitlimit`` seconds is killed; further keywords are set in its
    environment."""
    pfad = sys.path if pythonpath is None else pythonpath
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(pfad), **umgebung)
    argv = [sys.executable] + list(options) + ["-c", textwrap.dedent(code)] + list(argumente)
    code, out, _, _ = mit_frist(argv, zeitlimit, env=env, cwd=cwd, stderr=subprocess.STDOUT, preexec_fn=preexec_fn)
    return code, out


def ersetzungen(objekt, name, ersatz):
    """For a test of a named call that another method makes: yields `objekt`
    three times, with its method `name` replaced by `ersatz` (a function of
    the method's arguments without the object) first on the instance, then on
    its class, then in a subclass that `objekt` is made an instance of; after
    each turn the object and its class are as before."""
    klasse = type(objekt)
    setattr(objekt, name, ersatz)
    try:
        yield objekt
    finally:
        delattr(objekt, name)
    eigene = klasse.__dict__[name]
    setattr(klasse, name, lambda selbst, *args, **kwargs: ersatz(*args, **kwargs))
    try:
        yield objekt
    finally:
        setattr(klasse, name, eigene)
    unter = type("Unter" + klasse.__name__, (klasse,),
                 {name: lambda selbst, *args, **kwargs: ersatz(*args, **kwargs)})
    objekt.__class__ = unter
    try:
        yield objekt
    finally:
        objekt.__class__ = klasse


def im_kindprozess(test, datei, auftrag, argumente=(), zeitlimit=120):
    """Runs <auftrag>(fall_datei, *argumente) of the test module `datei` (its
    __file__) in a fresh interpreter and returns what it returns (its repr
    read back). The function writes each input it is about to try into
    fall_datei, so that a crash fails the test and names the last input."""
    fall = tempfile.NamedTemporaryFile(prefix="kx7kind_fall_", delete=False)
    fall.close()
    test.addCleanup(os.remove, fall.name)
    verzeichnis, name = os.path.split(os.path.abspath(datei))
    code, aus = run_python("""
        import sys
        sys.path.insert(0, %r)
        import warnings
        warnings.simplefilter("ignore")
        import %s as t
        sys.stdout.write("\\nERGEBNIS %%r\\n" %% (t.%s(%r, *%r),))
        """ % (verzeichnis, os.path.splitext(name)[0], auftrag, fall.name, tuple(argumente)), zeitlimit=zeitlimit)
    with open(fall.name, "rb") as f:
        letzter = f.read()
    test.assertEqual(code, 0, "exit %s at %r:\n%s" % (code, letzter[:500], aus[-3000:]))
    zeilen = [z for z in aus.splitlines() if z.startswith("ERGEBNIS ")]
    test.assertTrue(zeilen, aus[-3000:])
    return eval(zeilen[-1][len("ERGEBNIS "):])


_EINER_JE_PROZESS = {}


def einer_je_prozess(klasse):
    """One instance of `klasse` for the whole process, made at the first call;
    its aufraeumen() runs when the process exits."""
    if klasse not in _EINER_JE_PROZESS:
        import atexit
        _EINER_JE_PROZESS[klasse] = klasse()
        atexit.register(_EINER_JE_PROZESS[klasse].aufraeumen)
    return _EINER_JE_PROZESS[klasse]
