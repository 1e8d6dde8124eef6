// Paths built by appending texts with either separator reach the file system
// with '/' only.
#pragma once

#include <string>

namespace kx7 {

// The text with every backslash turned into '/'.
std::string fs_path(std::string text);

}  // namespace kx7
