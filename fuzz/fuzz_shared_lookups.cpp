// Numbers and bytes from the server reach every lookup of the shared game data: none of them may
// read outside a table, whatever the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "content/anim_content.h"
#include "content/fallback_dialog_content.h"
#include "content/trivia_content.h"
#include "content/world_tokens_content.h"
#include "shared/item.h"
#include "shared/map_profile.h"
#include "shared/match_records.h"
#include "shared/product_paths.h"

namespace {

// Takes up to four bytes off the front, in the host's byte order, and moves data and size past
// them. Bytes that are not there stay zero, so a spent input gives 0: on a little-endian host a
// last 05 01 gives 261.
int take_int(const uint8_t*& data, size_t& size) {
  int v = 0;
  size_t n = size < sizeof v ? size : sizeof v;
  std::memcpy(&v, data, n);
  data += n;
  size -= n;
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A static's initializer runs once, so the content tables are filled on the first input and kept
  // for the run.
  static const bool ready = [] {
    anim_content::init_animations();
    fallback_dialog_content::init_dialogs();
    world_tokens_content::init_tokens();
    trivia_content::init_trivia();
    return true;
  }();
  (void)ready;

  // Key, start and length hold the whole input, so they are set before take_int moves data and
  // size.
  const std::string key(reinterpret_cast<const char*>(data), size);
  const uint8_t* const start = data;
  const size_t length = size;

  // Declarators are evaluated left to right, so a has the first four bytes, b the next, c the
  // third.
  const int a = take_int(data, size), b = take_int(data, size), c = take_int(data, size);
  const product* p = shared::get_prod(a);
  // Volatile keeps the compiler from dropping the reads whose results go nowhere else.
  volatile size_t sink = get_portrait_path(p)._symbols + get_miniature_path(p)._symbols;
  sink = sink + std::strlen(get_player_portrait_path(a, b));
  if (const map_profile* m = shared::get_map(a)) sink = sink + std::strlen(m->_filepath);
  sink = sink + std::strlen(fallback_dialog_content::get_dialog(a, b, c));
  if (const trivia* t = trivia_content::get_trivia(a)) sink = sink + std::strlen(t->_summary);
  if (const char* path = anim_content::anim_path(a)) sink = sink + std::strlen(path);
  if (anim_content::find(key.c_str())) sink = sink + 1;

  world_token_condition* found[world_tokens_content::max_conditions];
  int count = 0;
  world_tokens_content::get_token(found, &count, world_tokens_content::max_conditions, a);

  item it;
  // Only the low eight bits are kept: 261 becomes 5.
  it._mask = static_cast<char>(b);
  it._type = static_cast<char>(c);
  sink = sink + get_pocket_type(&it);

  // The length must fit one byte: 256 would wrap to 0, so longer inputs give 255.
  const match_event e(a, static_cast<char>(b), reinterpret_cast<const char*>(start),
                      static_cast<char>(length < 256 ? length : 255), length ? key.c_str() : nullptr);
  sink = sink + e._values.size();
  return 0;
}
