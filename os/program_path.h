#pragma once
#include <cstddef>

namespace os {

// Writes the absolute path of the running executable into out (capacity bytes, terminated).
// Returns the path's length, or 0 when it cannot be read or does not fit.
size_t program_path(char* out, size_t capacity);

}  // namespace os
