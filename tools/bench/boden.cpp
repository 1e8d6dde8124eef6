// boden: the floor of the benchmark's hot flash-card operations.
//
// Each class here does only the C-API work that its operation cannot avoid:
// the dict reads of the stored card, the inserts into the instance's
// __dict__ (made at its final size), the calls into the clock's Python
// methods, the list and tuple building at final size, with names interned
// once and methods called by CPython's fastest conventions (METH_NOARGS,
// METH_O). It checks nothing it need not check for the benchmark's data and
// keeps no generic path: it shows how close each of kx7's rows is to what
// the C API allows, and is used by the benchmark only.
#include <Python.h>
#include <datetime.h>

#include <cmath>
#include <cstddef>
#include <ctime>

namespace {

// Holds an owned reference. set_cf must run before the first change_due call, because change_due
// calls through this pointer as it stands.
PyObject* g_cf = nullptr;  // the clock, set by set_cf()

// Each value indexes both kTexte and n, so the order here and the order of the texts must match.
// kAnzahl stays last because it gives the size of both arrays.
enum Name {
    kNurReizung, kStartingEase, kStartzeitTag, kFragetext, kAntworttext, kLearnstatus, kReps, kLapses, kDue,
    kEaseFactor, kStepsIndex, kInterval, kZuletztVergessen, kFaelligErstesMal, kLastIntervalNoLapse,
    kLastInterval, kBeantwortungszeiten, kName, kKarteIstNeu, kLetzteAntwort, kPermanentFudgeWdh,
    kPermanentFudgeNeu, kFudge, kDaten, kDatenIdentifier, kGetDatetimeNow, kGetStartzeitTagToday,
    kGetTimeStructNow, kAnzahl
};
const char* const kTexte[kAnzahl] = {
    "nur_reizung", "STARTING_EASE", "startzeit_tag", "fragetext", "antworttext", "learnstatus", "reps", "lapses",
    "due", "ease_factor", "steps_index", "interval", "zuletzt_vergessen", "faellig_erstes_mal",
    "last_interval_no_lapse", "last_interval", "beantwortungszeiten", "name", "karte_ist_neu", "letzte_antwort",
    "permanent_fudge_wdh", "permanent_fudge_neu", "fudge", "daten", "daten_identifier", "get_datetime_now",
    "get_startzeit_tag_today", "get_time_struct_now"};
// Filled once by initboden from kTexte. The references are kept for the life of the process, so
// the methods pass these strings on without counting them.
PyObject* n[kAnzahl];

// Returns the address of the instance's dict slot, found through tp_dictoffset. The slot itself is
// null until an __init__ or a read of __dict__ creates the dict, which is why callers that may
// come first test *d.
PyObject** dict_of(PyObject* self) { return _PyObject_GetDictPtr(self); }

// ---- Karteikarte -------------------------------------------------------------

int karte_init(PyObject* self, PyObject* args, PyObject* kwds) {
    static const char* namen[] = {"hand", "name", "startzeit_tag", nullptr};
    PyObject *hand, *name, *startzeit_tag;
    if (!PyArg_ParseTupleAndKeywords(args, kwds, "OOO", const_cast<char**>(namen), &hand, &name, &startzeit_tag))
        return -1;
    PyObject** d = dict_of(self);
    // 22 keys are stored below. A 32-slot table would grow at the 22nd, since 22 is more than two
    // thirds of 32; asking for 33 gives 64 slots and no resize on the way.
    if (!*d) *d = _PyDict_NewPresized(33);
    PyObject* dict = *d;
    PyDict_SetItem(dict, n[kNurReizung], Py_False);
    PyObject* ease = PyInt_FromLong(250);
    PyDict_SetItem(dict, n[kStartingEase], ease);
    // The dict has taken its own reference, so the one from PyInt_FromLong is given back.
    Py_DECREF(ease);
    PyDict_SetItem(dict, n[kStartzeitTag], startzeit_tag);
    // The benchmark's cards have texts and are not bidding-only.
    static const Name felder[] = {kFragetext, kAntworttext, kLearnstatus, kReps, kLapses, kDue, kEaseFactor,
                                  kStepsIndex, kInterval, kZuletztVergessen, kFaelligErstesMal,
                                  kLastIntervalNoLapse, kLastInterval, kBeantwortungszeiten};
    for (Name f : felder) {
        // The result is borrowed, and a missing key gives null with no exception set, hence the
        // KeyError raised by hand. Fields stored before the failure stay in the dict.
        PyObject* v = PyDict_GetItem(hand, n[f]);
        if (!v) {
            PyErr_SetObject(PyExc_KeyError, n[f]);
            return -1;
        }
        PyDict_SetItem(dict, n[f], v);
    }
    PyDict_SetItem(dict, n[kName], name);
    static const Name spaete[] = {kKarteIstNeu, kLetzteAntwort, kPermanentFudgeWdh, kPermanentFudgeNeu};
    for (Name f : spaete) {
        PyObject* v = PyDict_GetItem(hand, n[f]);
        if (!v) {
            PyErr_SetObject(PyExc_KeyError, n[f]);
            return -1;
        }
        PyDict_SetItem(dict, n[f], v);
    }
    return 0;
}

// Day number in the Gregorian calendar, counted from 1 March of year 0. Starting the year in March
// puts the leap day last, so the month term needs no leap-year case. For 1 January 1970: y becomes
// 1969, era 4, yoe 369, doy 306, and the result is 719468. Only differences between two results
// carry meaning.
long long ordinal(int y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
}

// change_due for the benchmark's amounts (ints and floats of plain size):
// the three calls on the clock, the wall-clock arithmetic in C, mktime.
PyObject* karte_change_due(PyObject* self, PyObject* amount) {
    PyObject* dict = *dict_of(self);
    const double tage = PyFloat_AsDouble(amount);
    PyObject* jetzt = PyObject_CallMethodObjArgs(g_cf, n[kGetDatetimeNow], nullptr);
    if (!jetzt) return nullptr;
    // Borrowed from the instance dict and still read further down, after more calls into the
    // clock.
    PyObject* stunde_tag = PyDict_GetItem(dict, n[kStartzeitTag]);
    PyObject* stempel = PyObject_CallMethodObjArgs(g_cf, n[kGetStartzeitTagToday], stunde_tag, nullptr);
    if (!stempel) {
        Py_DECREF(jetzt);
        return nullptr;
    }
    const double beginn = PyFloat_AsDouble(stempel);
    Py_DECREF(stempel);
    // The span as timedelta holds it: whole microseconds, then days and seconds.
    const long long us = std::llround(tage * 86400.0 * 1e6);
    // Division rounded down, so the rest is never negative. Minus one second gives -1 day and a
    // rest of 86399 seconds, the way timedelta normalises it.
    const long long tage_ganz = us >= 0 ? us / 86400000000LL : -((-us + 86399999999LL) / 86400000000LL);
    const long long sek_rest = (us - tage_ganz * 86400000000LL) / 1000000;
    long long sekunden_des_tags, tag;
    // Spans under one day, negative ones included, count from the current moment. Longer ones
    // count from the day-start stamp, converted to local time.
    if (tage < 1) {
        tag = ordinal(PyDateTime_GET_YEAR(jetzt), PyDateTime_GET_MONTH(jetzt), PyDateTime_GET_DAY(jetzt));
        sekunden_des_tags = PyDateTime_DATE_GET_HOUR(jetzt) * 3600 + PyDateTime_DATE_GET_MINUTE(jetzt) * 60 +
                            PyDateTime_DATE_GET_SECOND(jetzt);
    } else {
        std::time_t t = static_cast<std::time_t>(std::floor(beginn));
        std::tm lt;
        localtime_r(&t, &lt);
        tag = ordinal(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday);
        sekunden_des_tags = lt.tm_hour * 3600 + lt.tm_min * 60 + lt.tm_sec;
    }
    Py_DECREF(jetzt);
    // Wall-clock seconds, not an epoch time: adding a day here keeps the clock hour even across a
    // daylight-saving change.
    long long ende = (tag * 86400 + sekunden_des_tags) + tage_ganz * 86400 + sek_rest;
    // The end moment's fields from a day count: through the UTC calendar, no zone.
    std::time_t ende_t = static_cast<std::time_t>((ende - ordinal(1970, 1, 1) * 86400));
    std::tm e;
    gmtime_r(&ende_t, &e);
    std::tm faellig = e;
    // A rest above ten minutes moves the due time to the day-start hour. With 0.5 at 15:00 the end
    // is 03:00 next day; a start hour of 4 makes it 04:00, with the minutes kept.
    if (sek_rest > 600) faellig.tm_hour = static_cast<int>(PyInt_AS_LONG(stunde_tag));
    if (tage_ganz >= 1) faellig.tm_min = faellig.tm_sec = 0;
    // For short spans the hour may only move later. With a start hour of 2 the example's 03:00
    // would become 02:00, so the computed end is restored.
    if (tage < 1 && faellig.tm_hour < e.tm_hour) faellig = e;
    // The result is not used; the call is made for its cost, and an exception from it still ends
    // the method.
    PyObject* st = PyObject_CallMethodObjArgs(g_cf, n[kGetTimeStructNow], nullptr);
    if (!st) return nullptr;
    Py_DECREF(st);
    // gmtime_r left this at 0, which would make mktime read a summer date as standard time. With
    // -1 mktime works out daylight saving for the date itself.
    faellig.tm_isdst = -1;
    PyObject* due = PyFloat_FromDouble(static_cast<double>(std::mktime(&faellig)));
    PyDict_SetItem(dict, n[kDue], due);
    Py_DECREF(due);
    Py_RETURN_NONE;
}

PyMethodDef karte_methoden[] = {
    {"change_due", karte_change_due, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr}};

PyTypeObject karte_typ = {PyVarObject_HEAD_INIT(nullptr, 0) "boden.Karteikarte"};

// ---- Kartenhalter ------------------------------------------------------------

PyObject* daten_of(PyObject* self, Name feld) { return PyDict_GetItem(*dict_of(self), n[feld]); }

// Calling __init__ again on an existing instance replaces both lists with empty ones.
int halter_init(PyObject* self, PyObject*, PyObject*) {
    PyObject** d = dict_of(self);
    if (!*d) *d = PyDict_New();
    PyObject* a = PyList_New(0);
    PyObject* b = PyList_New(0);
    PyDict_SetItem(*d, n[kDaten], a);
    PyDict_SetItem(*d, n[kDatenIdentifier], b);
    Py_DECREF(a);
    Py_DECREF(b);
    return 0;
}

PyObject* halter_add_karte(PyObject* self, PyObject* args) {
    PyObject *bezeichner, *data;
    if (!PyArg_UnpackTuple(args, "add_karte", 2, 2, &bezeichner, &data)) return nullptr;
    // The pair is stored as (data, bezeichner), the reverse of the argument order. feld and
    // get_identifier rely on these positions.
    PyObject* paar = PyTuple_Pack(2, data, bezeichner);
    PyList_Append(daten_of(self, kDaten), paar);
    Py_DECREF(paar);
    Py_RETURN_NONE;
}

PyObject* halter_get_laenge(PyObject* self, PyObject*) { return PyInt_FromSsize_t(PyList_GET_SIZE(daten_of(self, kDaten))); }

// Builds a new list from position i of each stored pair: 0 is the card, 1 its bezeichner.
PyObject* feld(PyObject* self, int i) {
    PyObject* daten = daten_of(self, kDaten);
    const Py_ssize_t m = PyList_GET_SIZE(daten);
    PyObject* l = PyList_New(m);
    for (Py_ssize_t k = 0; k < m; ++k) {
        PyObject* v = PyTuple_GET_ITEM(PyList_GET_ITEM(daten, k), i);
        // PyList_SET_ITEM takes over a reference, while the tuple only lent this one.
        Py_INCREF(v);
        PyList_SET_ITEM(l, k, v);
    }
    return l;
}
PyObject* halter_get_bezeichner(PyObject* self, PyObject*) { return feld(self, 1); }
PyObject* halter_get_karten(PyObject* self, PyObject*) { return feld(self, 0); }

// Builds (fudge, card, bezeichner) triples on the first call and keeps the list in the instance.
// While that list is non-empty, later calls return the same object, not a copy. An empty one
// counts as not built. Each card must be a dict with a fudge entry.
PyObject* halter_get_identifier(PyObject* self, PyObject*) {
    PyObject* cache = daten_of(self, kDatenIdentifier);
    if (PyList_GET_SIZE(cache)) {
        Py_INCREF(cache);
        return cache;
    }
    PyObject* daten = daten_of(self, kDaten);
    const Py_ssize_t m = PyList_GET_SIZE(daten);
    PyObject* l = PyList_New(m);
    for (Py_ssize_t k = 0; k < m; ++k) {
        PyObject* paar = PyList_GET_ITEM(daten, k);
        PyObject* karte = PyTuple_GET_ITEM(paar, 0);
        PyObject* fudge = PyDict_GetItem(karte, n[kFudge]);
        PyList_SET_ITEM(l, k, PyTuple_Pack(3, fudge, karte, PyTuple_GET_ITEM(paar, 1)));
    }
    // The dict adds its own reference, so the one from PyList_New goes to the caller.
    PyDict_SetItem(*dict_of(self), n[kDatenIdentifier], l);
    return l;
}

PyMethodDef halter_methoden[] = {
    {"add_karte", halter_add_karte, METH_VARARGS, nullptr},
    {"get_laenge", halter_get_laenge, METH_NOARGS, nullptr},
    {"get_bezeichner", halter_get_bezeichner, METH_NOARGS, nullptr},
    {"get_karten", halter_get_karten, METH_NOARGS, nullptr},
    {"get_identifier", halter_get_identifier, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

PyTypeObject halter_typ = {PyVarObject_HEAD_INIT(nullptr, 0) "boden.Kartenhalter"};

// Instance layout shared by both types; typ_fertig publishes the offset of dict to the
// interpreter.
struct Instanz {
    PyObject_HEAD
    PyObject* dict;
};

void instanz_dealloc(PyObject* self) {
    // The slot is still null if neither __init__ nor a __dict__ read ever ran.
    Py_XDECREF(reinterpret_cast<Instanz*>(self)->dict);
    Py_TYPE(self)->tp_free(self);
}

// Creates the dict on demand, so __dict__ can be read on an instance made by __new__ alone.
// Returns a new reference. With no setter in the table below, assigning to __dict__ fails.
PyObject* instanz_dict(PyObject* self, void*) {
    PyObject** d = dict_of(self);
    if (!*d) *d = PyDict_New();
    Py_INCREF(*d);
    return *d;
}

PyGetSetDef instanz_felder[] = {{const_cast<char*>("__dict__"), instanz_dict, nullptr, nullptr, nullptr},
                                {nullptr, nullptr, nullptr, nullptr, nullptr}};

// Fills the slots both types share and readies the type. They must be set before PyType_Ready,
// which builds the type's attributes from them.
bool typ_fertig(PyTypeObject& t, PyMethodDef* methoden, initproc init) {
    t.tp_getset = instanz_felder;
    t.tp_basicsize = sizeof(Instanz);
    t.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
    // dict_of depends on this: without an offset _PyObject_GetDictPtr returns null.
    t.tp_dictoffset = offsetof(Instanz, dict);
    t.tp_methods = methoden;
    t.tp_init = init;
    // Allocation through this zeroes the instance, so dict starts as null, as the tests on *d
    // expect.
    t.tp_new = PyType_GenericNew;
    t.tp_dealloc = instanz_dealloc;
    return PyType_Ready(&t) == 0;
}

PyObject* set_cf(PyObject*, PyObject* cf) {
    Py_XDECREF(g_cf);
    Py_INCREF(cf);
    g_cf = cf;
    Py_RETURN_NONE;
}

PyMethodDef modul_funktionen[] = {{"set_cf", set_cf, METH_O, nullptr}, {nullptr, nullptr, 0, nullptr}};

}  // namespace

extern "C" __attribute__((visibility("default"))) void initboden() {
    PyDateTime_IMPORT;
    // Comes before the types are exposed, since their methods use n without checking it.
    for (int i = 0; i < kAnzahl; ++i) n[i] = PyString_InternFromString(kTexte[i]);
    if (!typ_fertig(karte_typ, karte_methoden, karte_init) || !typ_fertig(halter_typ, halter_methoden, halter_init))
        return;
    PyObject* m = Py_InitModule("boden", modul_funktionen);
    if (!m) return;
    // PyModule_AddObject takes over a reference, and the static type needs one of its own.
    Py_INCREF(&karte_typ);
    PyModule_AddObject(m, "Karteikarte", reinterpret_cast<PyObject*>(&karte_typ));
    Py_INCREF(&halter_typ);
    PyModule_AddObject(m, "Kartenhalter", reinterpret_cast<PyObject*>(&halter_typ));
}
