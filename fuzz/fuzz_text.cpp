// Feeds arbitrary bytes to the configuration key lookup and the text parsers
// and editors. The input is split at its first NUL (or half way) into a text
// and a second argument: the key, pattern or word.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "norvane/core/nvl_mem.h"
#include "norvane/core/nvl_str.h"
#include "norvane/core/smartstr.h"

namespace str = nvl::str;
namespace mem = nvl::mem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 70000) return 0;
  std::vector<char> bytes(data, data + size);
  bytes.push_back(0);
  const char* whole = bytes.data();
  const char* nul = static_cast<const char*>(std::memchr(whole, 0, size));
  std::vector<char> text_part(whole, nul != nullptr ? nul : whole + size / 2);
  text_part.push_back(0);
  const char* text = text_part.data();
  const char* arg = nul != nullptr ? nul + 1 : whole + size / 2;
  int pos = size > 0 ? data[0] : 0;

  char small[16];
  char value[256];
  mem::get_attrib(small, text, arg);
  mem::get_attrib(value, text, arg, 1);
  mem::get_int_attrib(small, text, arg);
  mem::get_long_attrib(small, text, arg);
  mem::get_float_attrib(value, text, arg);
  mem::get_char_attrib(small, text, arg);

  str::strtoi(text);
  str::strtoll(text);
  str::strtof(text);
  str::contains_non_numerical(text);
  str::get_display_length(text);
  str::strcasestr(text, arg);
  str::find(text, arg);
  str::custom_strncasecmp(text, arg, pos);
  str::strcmp(text, arg);
  str::to_upper(text);

  // The editors get a buffer with room for any result they can produce.
  int len = str::strlen(text);
  int alen = str::strlen(arg);
  std::vector<char> work(static_cast<size_t>(len) + 4 * static_cast<size_t>(alen) + 16);
  std::memcpy(work.data(), text, static_cast<size_t>(len) + 1);
  str::insert(work.data(), arg, pos);
  str::replace(work.data(), arg, "\n");
  str::replace(work.data(), "\n", arg);
  str::replaceWordWithX(work.data(), arg);
  str::remove_char_at(work.data(), pos);
  str::cut_to_first(work.data(), static_cast<char>(pos));
  str::strprepend(work.data(), arg);

  smartstr s(text);
  s + arg + static_cast<char>(pos) + str::strtoi(arg) + s;
  s = arg;
  return 0;
}
