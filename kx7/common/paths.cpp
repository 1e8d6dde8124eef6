/*
 * Swaps separators one for one, so the text keeps its length.
 */
#include "kx7/common/paths.h"

#include <algorithm>

namespace kx7 {

std::string fs_path(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

}  // namespace kx7
