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
