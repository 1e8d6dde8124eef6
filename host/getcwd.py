# -*- coding: utf-8 -*-
"""Where the trainer keeps its files.

The application-data directory holds the user's settings, stores, lesson
modules and logs.  It is found, in this order, from:

1. the directory given to ``set_app_data_dir`` (tests and the demo use this),
2. the environment variable ``KX7_APPDATA``,
3. ``~/.velmora/``.

The program directory (where the trainer itself lies) is found from
``set_program_dir``, the environment variable ``KX7_PROGRAMDIR`` or the
directory of the running script.

Both are looked up anew on every call, so a directory set after an import
takes effect at once.  Directory texts always end with "/".
"""

import os
import sys

_app_data_dir = None
_program_dir = None


def _mit_trenner(pfad):
    if not pfad.endswith("/") and not pfad.endswith(os.sep):
        pfad = pfad + "/"
    return pfad


def _pruefe_pfad(pfad):
    if not isinstance(pfad, basestring) or not pfad:
        raise ValueError("Verzeichnis muss ein nicht leerer Text sein: %r" % (pfad,))
    if "\x00" in pfad:
        raise ValueError("Verzeichnis enthaelt ein Nullzeichen: %r" % (pfad,))


def set_app_data_dir(pfad):
    """Use ``pfad`` as the application-data directory from now on."""
    global _app_data_dir
    _pruefe_pfad(pfad)
    _app_data_dir = pfad


def reset_app_data_dir():
    """Go back to the environment variable or the home directory."""
    global _app_data_dir
    _app_data_dir = None


def set_program_dir(pfad):
    """Use ``pfad`` as the program directory from now on."""
    global _program_dir
    _pruefe_pfad(pfad)
    _program_dir = pfad


def reset_program_dir():
    global _program_dir
    _program_dir = None


def app_data_dir():
    """The application-data directory, ending with "/"; nothing is created."""
    pfad = _app_data_dir
    if pfad is None:
        pfad = os.environ.get("KX7_APPDATA") or os.path.join(os.path.expanduser("~"), ".velmora")
    return _mit_trenner(pfad)


def settings_dir():
    """The ``settings`` directory of the application-data directory, created when missing."""
    pfad = os.path.join(GetCwd().get_app_data_dir(), "settings")
    return _mit_trenner(pfad)


def _verzeichnis_anlegen(pfad):
    if not os.path.isdir(pfad):
        try:
            os.makedirs(pfad)
        except OSError:
            # Someone else may have made it in the meantime; anything else is an error.
            if not os.path.isdir(pfad):
                raise


class GetCwd(object):
    """Reports the application-data directory and the program directory."""

    def get_app_data_dir(self):
        """The application-data directory, ending with "/".

        The directory and its ``settings`` subdirectory are created when they
        are missing, so that callers can append "settings" and a file name.
        """
        pfad = app_data_dir()
        _verzeichnis_anlegen(pfad)
        _verzeichnis_anlegen(os.path.join(pfad, "settings"))
        return pfad

    def get_program_dir(self):
        """The directory of the trainer's program files, ending with "/"."""
        pfad = _program_dir
        if pfad is None:
            pfad = os.environ.get("KX7_PROGRAMDIR")
        if not pfad:
            skript = sys.argv[0] if sys.argv and sys.argv[0] else ""
            pfad = os.path.dirname(os.path.abspath(skript)) if skript else os.getcwd()
        return _mit_trenner(pfad)
