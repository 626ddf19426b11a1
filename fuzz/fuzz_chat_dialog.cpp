// Chat lines come from the server and from other players: any name, message and colour, and any
// finished text from the event player, must be starred, cut and laid out on the rows within the
// log's buffers, and drawn within the picture. The log keeps its history from input to input, as
// in a session.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_chat.h"
#include "fuzz/fuzz_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return silence_stdout(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  chat_dialog* log = fuzz_chat_log(size);
  if (!log) return 0;
  reader in{data, size};
  while (in.size > 0) {
    const uint8_t op = in.byte();
    const auto color = static_cast<unsigned short>(in.byte() | in.byte() << 8);
    const size_t n = in.byte();
    std::string a(reinterpret_cast<const char*>(in.data), std::min(n, in.size));
    in.data += a.size();
    in.size -= a.size();
    switch (op % 4) {
      case 0: {
        const size_t m = in.byte();
        const std::string b(reinterpret_cast<const char*>(in.data), std::min(m, in.size));
        in.data += b.size();
        in.size -= b.size();
        log->add_message(a.c_str(), b.c_str(), color);
        break;
      }
      case 1: log->filter_message(a.data(), color); break;
      case 2: log->update(1); break;
      default: log->clear(); break;
    }
  }
  // Drawn once, in the state the input left: any state reached on the way is also one another input
  // ends in.
  log->draw_chat();
  log->draw_notifier();
  return 0;
}
