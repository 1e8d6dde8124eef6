"""kx7: the C++ core of a bridge trainer, as Python 2.7 extension modules."""


def _module_folder():
    """The folder that holds the extension modules, when it is not this one.

    This file is also the package's file in the source tree, which Python finds
    first when it runs from the tree's root (the current directory comes first
    on sys.path). The modules then come from the build output: a folder kx7 on
    sys.path that holds them, else $KX7_BUILD_DIR/kx7, else build/kx7 beside
    this folder."""
    import imp
    import os
    import sys

    endungen = [e for e, _, art in imp.get_suffixes() if art == imp.C_EXTENSION]

    def gebaut(ordner):
        return any(os.path.isfile(os.path.join(ordner, "lernpult" + e)) for e in endungen)

    hier = os.path.dirname(os.path.abspath(__file__))
    if gebaut(hier):
        return None
    kandidaten = [os.path.join(p or os.curdir, "kx7") for p in sys.path]
    if os.environ.get("KX7_BUILD_DIR"):
        kandidaten.append(os.path.join(os.environ["KX7_BUILD_DIR"], "kx7"))
    kandidaten.append(os.path.join(os.path.dirname(hier), "build", "kx7"))
    for ordner in kandidaten:
        ordner = os.path.abspath(ordner)
        if ordner != hier and gebaut(ordner):
            return ordner
    raise ImportError("kx7 is not built: %s holds the sources only. Build it with tools/setup (or cmake -S . -B "
                      "build && cmake --build build), then put build/ on sys.path or install it with "
                      "cmake --install build." % hier)


_ordner = _module_folder()
if _ordner is not None:
    __path__.append(_ordner)
del _module_folder, _ordner
