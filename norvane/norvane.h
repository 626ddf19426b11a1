#pragma once

namespace nvl {

// buf (nvl::path::capacity bytes) = dir + name with its extension forced to ext. Returns 0, or -1 with
// buf empty when the path does not fit.
int assemble_filepath(char* buf, const char* dir, const char* name, const char* ext);

// Serial numbers of the run: 0, 1, 2, ...
int new_usci();

}  // namespace nvl
