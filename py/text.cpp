/*
 * Moves text between Python 2 objects and C++ code points by way of UTF-32 bytes. Both directions
 * use four little-endian bytes per code point, so the width of the runtime's own unicode unit does
 * not show in the result. bytes_of stays apart from this: it gives a view into the str itself and
 * decodes nothing.
 */
#include "py/text.h"

namespace py {

std::u32string as_u32(const Object& text) {
    Object u;
    if (PyUnicode_Check(text.ptr()))
        u = text;
    else if (PyString_Check(text.ptr()))
        u = Object::steal(PyUnicode_FromEncodedObject(text.ptr(), "utf-8", "strict"));
    else
        raise(PyExc_TypeError, std::string("expected str or unicode, got ") + Py_TYPE(text.ptr())->tp_name);
    // UTF-32, little-endian without a byte-order mark, the same on narrow and wide builds.
    Object bytes = Object::steal(PyUnicode_EncodeUTF32(PyUnicode_AS_UNICODE(u.ptr()), PyUnicode_GET_SIZE(u.ptr()),
                                                       "strict", -1));
    const auto* b = reinterpret_cast<const unsigned char*>(PyString_AS_STRING(bytes.ptr()));
    const std::size_t n = static_cast<std::size_t>(PyString_GET_SIZE(bytes.ptr())) / 4;
    std::u32string result(n, U'\0');
    // U+20AC arrives as AC 20 00 00 and becomes 0xAC | 0x2000 = 0x20AC. The top byte is widened
    // before its shift, which could otherwise reach the sign bit of an int.
    for (std::size_t i = 0; i < n; ++i, b += 4)
        result[i] = static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<char32_t>(b[3]) << 24));
    return result;
}

Object unicode_u32(std::u32string_view text) {
    std::string bytes(text.size() * 4, '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        for (int k = 0; k < 4; ++k) bytes[4 * i + k] = static_cast<char>((text[i] >> (8 * k)) & 0xFF);
    // -1 fixes little-endian order, so a leading U+FEFF stays in the text instead of being
    // consumed as a byte-order mark.
    int order = -1;
    return Object::steal(
        PyUnicode_DecodeUTF32(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "strict", &order));
}

std::string_view bytes_of(const Object& text) {
    // The handle is tested first because the type check reads through the pointer.
    if (!text.valid() || !PyString_Check(text.ptr()))
        raise_type_error(std::string("a byte string (str) is needed, not ") +
                         (text.valid() ? Py_TYPE(text.ptr())->tp_name : "an empty handle"));
    return std::string_view(PyString_AS_STRING(text.ptr()), static_cast<std::size_t>(PyString_GET_SIZE(text.ptr())));
}

}  // namespace py
