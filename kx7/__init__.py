"""kx7: the C++ core of a bridge trainer, as Python 2.7 extension modules."""
