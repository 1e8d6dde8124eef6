# -*- coding: utf-8 -*-
"""Helpers shared by the test suites (tests/ is on every suite's path)."""
import os
import subprocess
import sys
import textwrap


def run_python(code, pythonpath=None, options=(), cwd=None, **umgebung):
    """Runs ``code`` (dedented) in a fresh interpreter and returns (exit code,
    output, with error output merged in). ``pythonpath`` lists the new
    interpreter's path (default: this process's sys.path); ``options`` go to the
    interpreter before ``-c``; further keywords are set in its environment."""
    pfad = sys.path if pythonpath is None else pythonpath
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(pfad), **umgebung)
    p = subprocess.Popen([sys.executable] + list(options) + ["-c", textwrap.dedent(code)], env=env, cwd=cwd,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    out = p.communicate()[0]
    return p.returncode, out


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
