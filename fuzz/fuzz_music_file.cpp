#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio.h"

// A content music file as the audio layer takes it before the mixer: deciphered, then refused unless
// it is a whole MIDI file. The mixer's own load starts a synthesiser with its sound font for each
// piece, far too slow to fuzz; the audio tests load this target's corpus through it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  std::vector<char> bytes(data, data + size);
  decipher_music_bytes(bytes.data(), static_cast<int>(bytes.size()));
  return 0;
}
