/*
 * Fills two static tables, one giving a folder word for each operation number and one giving a
 * two-frame sequence for each key. init_animations builds both, and until it has run anim_path and
 * find return null for whatever they are asked.
 */
#include "content/anim_content.h"

const char* anim_content::_anim_paths[anim_content::operations] = {};
std::map<std::string, animation_sequence, std::less<>> anim_content::_anim_sequences;

void anim_content::init_animations() {
  make_animation_paths();
  make_animations_sequences();
}

void anim_content::make_animation_paths() {
  // This default has to come first, because the lines below overwrite single entries; after the
  // loop no entry is null.
  for (const char*& path : _anim_paths) path = "idle/";
  for (int opr : {0, 1, 2, 3, 4, 13, 23, 24, 25, 26, 27, 28, 29}) _anim_paths[opr] = "walk/";
  _anim_paths[5] = "swim/";
  _anim_paths[6] = "bike/";
  _anim_paths[31] = "ebike/";
  _anim_paths[10] = _anim_paths[36] = "fish/";
  _anim_paths[16] = "net/";
  _anim_paths[34] = _anim_paths[40] = "/";
}

namespace {

// Two frames of one size, each with its sheet position, offset and flip.
struct two_frames {
  const char* key;
  // Used as both width and height, so these frames are square.
  int size;
  int x1, y1, ox1, oy1, flip1;
  int x2, y2, ox2, oy2, flip2;
};

// Some rows name one sheet position twice and differ in flip: "swim/go/down" shows (0, 16) plain,
// then flipped. "bug/walk/up" also moves its second frame by a y offset of 2.
constexpr two_frames sequences[] = {
    {"walk/up", 16, 32, 0, 0, 0, 0, 48, 0, 0, 0, 0},
    {"walk/down", 16, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0},
    {"walk/horiz", 16, 64, 0, 0, 0, 0, 80, 0, 0, 0, 0},
    {"walk/go/up", 16, 32, 0, 0, 0, 0, 48, 0, 0, 0, 0},
    {"walk/go/down", 16, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0},
    {"walk/go/horiz", 16, 64, 0, 0, 0, 0, 80, 0, 0, 0, 1},
    {"swim/up", 16, 32, 16, 0, 0, 0, 48, 16, 0, 0, 1},
    {"swim/down", 16, 0, 16, 0, 0, 0, 16, 16, 0, 0, 1},
    {"swim/horiz", 16, 64, 16, 0, 0, 0, 80, 16, 0, 0, 0},
    {"swim/go/down", 16, 0, 16, 0, 0, 0, 0, 16, 0, 0, 1},
    {"swim/go/horiz", 16, 64, 16, 0, 0, 0, 80, 16, 0, 0, 0},
    {"bike/up", 16, 32, 32, 0, 0, 0, 48, 32, 0, 0, 1},
    {"bike/down", 16, 0, 32, 0, 0, 0, 16, 32, 0, 0, 1},
    {"bike/horiz", 16, 64, 32, 0, 0, 0, 80, 32, 0, 0, 1},
    // Biking up on the move shows the swimming row's frames.
    {"bike/go/up", 16, 32, 16, 0, 0, 0, 48, 16, 0, 0, 1},
    {"bike/go/down", 16, 0, 32, 0, 0, 0, 16, 32, 0, 0, 1},
    {"bike/go/horiz", 16, 64, 32, 0, 0, 0, 80, 32, 0, 0, 1},
    {"cart/down", 16, 0, 64, 0, 0, 0, 0, 64, 0, 0, 1},
    {"cart/go/down", 16, 32, 80, 0, 0, 0, 48, 80, 0, 0, 1},
    {"fish/down", 16, 0, 48, 0, 0, 0, 0, 48, 0, 0, 1},
    {"bug/walk/up", 8, 0, 0, 0, 0, 0, 8, 0, 0, 2, 1},
    {"bug/walk/down", 8, 0, 0, 0, 0, 0, 8, 0, 0, 2, 1},
    {"bug/walk/horiz", 8, 32, 0, 0, 0, 0, 40, 0, 0, 1, 1},
    {"bug/walk/go/horiz", 8, 0, 0, 0, 0, 0, 8, 0, 0, 2, 1},
    {"xl/walk/up", 24, 24, 0, 0, 0, 0, 24, 0, 0, 0, 1},
    {"xl/walk/down", 24, 0, 24, 0, 0, 0, 0, 24, 0, 0, 1},
    {"xl/walk/horiz", 24, 48, 0, 0, 0, 0, 48, 0, 0, 0, 1},
};

// The casts are needed because braces refuse to narrow an int variable to char.
animation_sequence make_sequence(const two_frames& s) {
  animation_sequence seq;
  seq._len = 2;
  seq._frames[0] = {s.x1, s.y1, s.size, s.size, s.ox1, s.oy1, static_cast<char>(s.flip1)};
  seq._frames[1] = {s.x2, s.y2, s.size, s.size, s.ox2, s.oy2, static_cast<char>(s.flip2)};
  return seq;
}

}  // namespace

void anim_content::make_animations_sequences() {
  for (const two_frames& s : sequences) add_animation(s.key, make_sequence(s));
}

// Since emplace leaves an existing key alone, running the initialisation twice changes nothing.
void anim_content::add_animation(const char* path, const animation_sequence& seq) {
  _anim_sequences.emplace(path, seq);
}

const char* anim_content::anim_path(int opr) {
  if (opr < 0 || opr >= operations) return nullptr;
  return _anim_paths[opr];
}

// The map's std::less<> compares the key directly, without building a std::string. The key must
// not be null. The returned pointer stays valid while the entry exists, since map nodes don't
// move.
const animation_sequence* anim_content::find(const char* key) {
  auto it = _anim_sequences.find(key);
  return it == _anim_sequences.end() ? nullptr : &it->second;
}
