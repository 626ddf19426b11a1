#pragma once
// ASan keeps freed blocks poisoned in a 256 MiB quarantine by default. A target that takes and frees
// a few hundred kilobytes for every input then allocates from cold memory on every input, and spends
// more of its time in page faults than in the code it tests. One input frees far less than 16 MiB, so
// a use after free within an input, or reaching back over the inputs just before it, is still caught.
// ASAN_OPTIONS given at run time still decide.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
