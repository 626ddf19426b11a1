// Deciphering a whole map or music file after reading it, and enciphering content paths for every load.
#include <benchmark/benchmark.h>

#include <vector>

#include "norvane/file_formats/ciphers.h"
#include "norvane/file_formats/cipher_constants.h"
#include "norvane/core/nvl_path.h"
#include "norvane/os/storage.h"

// The buffer is transformed in place, so each pass works on the output of the one before and no
// copying is timed.
static void BM_PositionXor(benchmark::State& state) {
  std::vector<char> data(static_cast<size_t>(state.range(0)), 'm');
  for (auto _ : state) {
    advanced_xor_encrypt_decrypt(data.data(), static_cast<int>(data.size()));
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
// Runs at 65,536 and 1,048,576 bytes; reporting bytes processed makes the two rates comparable.
BENCHMARK(BM_PositionXor)->Arg(64 << 10)->Arg(1 << 20);

static void BM_EncryptPath(benchmark::State& state) {
  // Program and content folders are set before timing, and the sample path lies beneath them.
  system_storage::establish_program_filepath("/home/player/glimmerkin/glimmerkin");
  system_storage::set_content_filepath("base/");
  const char* p = "/home/player/glimmerkin/base/tileset/forest_outdoor_02.bmp";
  char out[nvl::path::capacity];
  for (auto _ : state) {
    nvl::path::encrypt_path(out, p);
    nvl::path::fix_extension(out, ".qif");
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_EncryptPath);

static void BM_EncryptPassword(benchmark::State& state) {
  // The literal takes 23 characters and a terminator, so password_size must be at least 24 for
  // this to compile.
  unsigned char in[password_size] = "remembered-hash-val-24!", out[password_size];
  for (auto _ : state) {
    encrypt_password(in, NVL_STARTUP_KEY_DEFAULT, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_EncryptPassword);
