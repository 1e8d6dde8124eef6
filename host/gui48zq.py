# -*- coding: utf-8 -*-
"""The trainer's main window module, as far as the kx7 modules use it.

kx7 only imports it and takes ``GetCwd`` from it; that ``GetCwd`` is the
one of ``getcwd``, so both name the same application-data directory.
"""

from getcwd import GetCwd

__all__ = ["GetCwd"]
