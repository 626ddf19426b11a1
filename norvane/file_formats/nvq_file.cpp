/*
 * Converts maps to and from the tagged binary map format. Reading sets the map's name and folder,
 * clears it, takes three header bytes, allocates the layers and then goes from tag to tag, with
 * the field functions sharing one position and one overrun flag. Writing checks the map first,
 * builds the whole file in memory and only then goes to disk. The two directions rely on the same
 * record layout and limits, so a change on one side needs its match on the other.
 */
#include "norvane/file_formats/nvq_file.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "norvane/core/c2val.h"
#include "norvane/core/nvl_path.h"
#include "norvane/norvane.h"
#include "norvane/os/fault_log.h"
#include "norvane/os/storage.h"

namespace nvl {

namespace {

constexpr int max_text = element_text_size - 1;
constexpr int max_tileset_name = 259;

// Every read is bounded by the received size: a short or damaged file ends the fields it cuts.
class nvq_reader {
 public:
  nvq_reader(map* m, const char* data, int size)
      : _m(m), _d(reinterpret_cast<const unsigned char*>(data)), _size(size) {}

  void read();

 private:
  map* _m;
  const unsigned char* _d;
  int _size;
  int _pos = 0;
  int _layers_read = 0;
  bool _overrun = false;  // a field reader ran off the end of the data
  bool _told_tilesets = false;
  bool _told_elements = false;

  int at_element() const;
  bool next_element();
  void step_over_tag() { move_pos(3); }
  // Compares n with the bytes left instead of adding first, so the sum cannot overflow and the
  // position stops at _size.
  void move_pos(int n) { _pos = n > _size - _pos ? _size : _pos + n; }
  int get_int_attribute() const;
  void next_element_attribute();
  void get_str_attribute(char* out, int max);
  // Needs two bytes at the position; read_layer checks for them before the call.
  int get_gid() const { return c2val(_d[_pos], _d[_pos + 1]).get_value(); }

  void read_element_head(int& id, int& prod, char* text);
  void read_rect();
  void read_point();
  void read_tileset();
  bool read_layer();
  void add_element(int id, int prod, const char* text, __nvn_rect<int> rect);
  void refuse_tileset(const char* name, const char* why);
};

// Gives a code for a complete three-byte tag at the position, or 0, and moves nothing.
int nvq_reader::at_element() const {
  if (_size - _pos < 3 || _d[_pos] != '<' || _d[_pos + 2] != '>') return 0;
  switch (_d[_pos + 1]) {
    case 't': return 1;
    case 'l': return 2;
    case 'r': return 3;
    case 'p': return 4;
    case 'e': return 5;
    default: return 0;
  }
}

// Bytes that start no tag are stepped over one by one, which is how line breaks between records
// pass unnoticed.
bool nvq_reader::next_element() {
  while (_pos < _size && !at_element()) ++_pos;
  return _pos < _size;
}

// Digits and '-' are read, each '-' skipped; the value is negative when the field starts with '-'.
// Values past the int range are held at its ends.
int nvq_reader::get_int_attribute() const {
  // The position stays on the field, so the caller moves on with next_element_attribute. The field
  // "-12" gives -12, and "1-2" gives 12.
  long long v = 0;
  int i = _pos;
  for (; i < _size && ((_d[i] >= '0' && _d[i] <= '9') || _d[i] == '-'); ++i) {
    if (_d[i] == '-') continue;
    v = v * 10 + (_d[i] - '0');
    // The mark is one past the largest int, so a leading '-' can reach -2147483648 while a
    // positive value is lowered to 2147483647. More digits only bring v back to the mark.
    if (v > 2147483647LL) v = 2147483648LL;
  }
  if (_pos < _size && _d[_pos] == '-') return static_cast<int>(-v);
  return static_cast<int>(v > 2147483647LL ? 2147483647LL : v);
}

void nvq_reader::next_element_attribute() {
  while (_pos < _size && _d[_pos] != ',') ++_pos;
  if (_pos >= _size) _overrun = true;
  move_pos(1);
}

// Copies the next quoted text, at most max bytes of it; the position ends on the closing quote.
void nvq_reader::get_str_attribute(char* out, int max) {
  // Bytes beyond max are scanned but not stored, so a long text still ends on its closing quote.
  // The search for the next comma starts there, and commas inside the text do not split fields.
  int n = 0;
  while (_pos < _size && _d[_pos] != '"') ++_pos;
  move_pos(1);
  for (; _pos < _size && _d[_pos] != '"'; ++_pos)
    if (n < max) out[n++] = static_cast<char>(_d[_pos]);
  out[n] = 0;
  if (_pos >= _size) _overrun = true;
}

void nvq_reader::add_element(int id, int prod, const char* text, __nvn_rect<int> rect) {
  // A record cut off by the end of the data is dropped without a message. A full list is reported
  // once per file, at the first element refused.
  if (_overrun || nvq::add_element(_m, id, prod, text, rect) || _told_elements) return;
  _told_elements = true;
  std::printf("ERROR\tread_nvq_file: element lists full, further elements left out.\n");
  log_app_event(WARNING, RESOURCE_MANAGER, 30, 0, "Map %s: element lists full\n", _m->_name);
}

// The fields every element record opens with: id, product and text.
void nvq_reader::read_element_head(int& id, int& prod, char* text) {
  step_over_tag();
  id = get_int_attribute();
  next_element_attribute();
  prod = get_int_attribute();
  next_element_attribute();
  get_str_attribute(text, max_text);
}

// A record such as r with 7,3,"a",10,20,30,40 gives id 7, product 3, text a, position 10, 20 and
// size 30 x 40.
void nvq_reader::read_rect() {
  char text[max_text + 1];
  int id, prod, v[4];
  read_element_head(id, prod, text);
  for (int& value : v) {
    next_element_attribute();
    value = get_int_attribute();
  }
  add_element(id, prod, text, __nvn_rect<int>(v[0], v[1], v[2], v[3]));
}

// Serves both p and e records: neither holds a size, so the rectangle is always 16 x 16.
void nvq_reader::read_point() {
  char text[max_text + 1];
  int id, prod;
  read_element_head(id, prod, text);
  next_element_attribute();
  int x = get_int_attribute();
  next_element_attribute();
  int y = get_int_attribute();
  add_element(id, prod, text, __nvn_rect<int>(x, y, 16, 16));
}

void nvq_reader::refuse_tileset(const char* name, const char* why) {
  if (_told_tilesets) return;
  _told_tilesets = true;
  std::printf("ERROR\tread_nvq_file: tileset \"%s\" left out (%s).\n", name, why);
  log_app_event(WARNING, RESOURCE_MANAGER, 31, 0, "Map %s: tileset left out (%s)\n", _m->_name, why);
}

void nvq_reader::read_tileset() {
  char name[max_tileset_name + 1];
  int w = 0, h = 0;
  step_over_tag();
  // A quote directly after the tag means the record has no size, and w and h stay 0. Otherwise
  // they are two raw bytes, not decimal digits.
  if (_size - _pos >= 2 && _d[_pos] != '"') {
    w = _d[_pos];
    h = _d[_pos + 1];
    move_pos(2);
  }
  get_str_attribute(name, max_tileset_name);
  if (_overrun) return;
  // The sides are tested first, so the product w * h used further down is at most 1024.
  if (w > nvq_max_tileset_side || h > nvq_max_tileset_side)
    refuse_tileset(name, "larger than 32 x 32 tiles");
  else if (_m->_tileset_size >= nvq_max_tilesets)
    refuse_tileset(name, "more than 400 tilesets");
  else if (_m->_gid_size + w * h > nvq_max_gid + 1)
    refuse_tileset(name, "more tiles than a layer can name");
  else
    nvq::add_tileset(_m, name, w, h);
}

// False when the map has no room for this layer, which ends the reading.
bool nvq_reader::read_layer() {
  step_over_tag();
  // Layer records carry no number: the first one fills layer 0 and each later one layer 1.
  int target = _layers_read == 0 ? 0 : 1;
  if (target == 1 && !_m->has_second_layer()) return false;
  ++_layers_read;
  gid** layer = _m->_layers[target];
  if (!layer) return true;
  // Cells are taken by count, not by searching for a tag, so gid bytes that happen to look like a
  // tag do no harm inside a layer.
  for (int y = 0; y < _m->_h; ++y) {
    for (int x = 0; x < _m->_w; ++x) {
      // A layer cut short keeps the gids read so far, and the cells after them stay as they were.
      if (_size - _pos < 2) return true;
      nvq::set_tile_gid(&layer[x][y], get_gid());
      move_pos(2);
    }
  }
  return true;
}

void nvq_reader::read() {
  _m->_w = _m->_h = 0;
  if (_size < 3) return;
  _m->_version = static_cast<char>(_d[0]);
  sz::sztoi(&_m->_w, &_m->_h, static_cast<char>(_d[1]));
  _m->_mask = static_cast<char>(_d[2]);
  nvq::alloc_tiles(_m->_layers[0], _m->_w, _m->_h);
  // The second layer depends on the mask, so the mask byte has to be stored before this test.
  if (_m->has_second_layer()) nvq::alloc_tiles(_m->_layers[1], _m->_w, _m->_h);
  while (next_element()) {
    switch (at_element()) {
      case 1: read_tileset(); break;
      case 2:
        if (!read_layer()) return;
        break;
      case 3: read_rect(); break;
      // Codes 4 and 5 both come here; 0 cannot, because next_element has just stopped on a tag.
      default: read_point(); break;
    }
    _overrun = false;
  }
}

// Copies at most size - 1 bytes of text: longer names and folders are cut to the map's fields.
void copy_cut(char* dst, const char* text, size_t size) {
  size_t n = std::strlen(text);
  if (n > size - 1) n = size - 1;
  std::memcpy(dst, text, n);
  dst[n] = 0;
}

}  // namespace

int nvq_file::read_nvq_file(map* m, const char* file_buffer, int size, const char* fp) {
  char name[path::capacity], folder[path::capacity];
  path::get_file_name(name, fp ? fp : "");
  path::get_working_dir(folder, fp ? fp : "");
  if (!name[0]) {
    std::printf("ERROR\tread_clv_file(clevel*, const char*, const char*): file name is null.\n");
    return 1;
  }
  if (!folder[0]) {
    std::printf("ERROR\tread_clv_file(clevel*, const char*, const char*): file filebrowser_button_functions is empty.\n");
    return 1;
  }
  // The name has to be set before the reader runs, because its log warnings print it.
  copy_cut(m->_name, name, sizeof m->_name);
  copy_cut(m->_path, folder, sizeof m->_path);
  nvq::clear_map(m);
  nvq_reader(m, file_buffer, size).read();
  return 0;
}

namespace {

void put(std::vector<char>& out, const char* text) { out.insert(out.end(), text, text + std::strlen(text)); }

void put_int(std::vector<char>& out, int v) {
  // The longest value, -2147483648, takes 11 characters. to_chars adds no terminator, so the end
  // it returns bounds the copy.
  char digits[12];
  auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  out.insert(out.end(), digits, end);
}

void put_quoted(std::vector<char>& out, const char* text) {
  out.push_back('"');
  put(out, text);
  out.push_back('"');
}

// The format has no escape for a quote: the reader would take one inside a text as its end.
bool has_quote(const char* text) { return std::strchr(text, '"') != nullptr; }

void put_element(std::vector<char>& out, const char* tag, const element* e, bool with_size) {
  put(out, tag);
  put_int(out, e->_id);
  out.push_back(',');
  put_int(out, e->_prod);
  out.push_back(',');
  put_quoted(out, e->_str);
  const int fields[4] = {e->_rect._x, e->_rect._y, e->_rect._w, e->_rect._h};
  // Points and entities are written with x and y only, matching read_point.
  for (int i = 0; i < (with_size ? 4 : 2); ++i) {
    out.push_back(',');
    put_int(out, fields[i]);
  }
}

void put_layer(std::vector<char>& out, gid** layer, int w, int h) {
  put(out, "<l>");
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // A layer that was never allocated is written as gid 0 in every cell, so the record still
      // has its 2 * w * h bytes.
      c2val id(static_cast<unsigned short>(layer ? layer[x][y]._id : 0));
      out.push_back(static_cast<char>(id.first()));
      out.push_back(static_cast<char>(id.second()));
    }
  }
}

int refuse(const char* why) {
  std::printf("ERROR\tFailed writing nvq file! (%s)\n", why);
  return 3;
}

bool elements_storable(element* const* list, int n) {
  for (int i = 0; i < n; ++i)
    if (has_quote(list[i]->_str)) return false;
  return true;
}

// A null layer passes, since put_layer writes it as zeros.
bool layer_storable(gid** layer, int w, int h) {
  for (int x = 0; layer && x < w; ++x)
    for (int y = 0; y < h; ++y)
      if (layer[x][y]._id > nvq_max_gid) return false;
  return true;
}

// What the reader could not take back as it was written.
int check_storable(map* m) {
  int w = 0, h = 0;
  char code = 0;
  // The size is encoded and decoded again, and any difference means that the single code byte
  // cannot hold it.
  sz::itosz(&code, m->_w, m->_h);
  if (!sz::sztoi(&w, &h, code) || w != m->_w || h != m->_h) return refuse("Size has no size code");
  int tiles = 0;
  for (int i = 0; i < m->_tileset_size; ++i) {
    const tileset* ts = m->_tilesets[i];
    // The width is the first byte after the tag, where the reader takes a quote, value 34, as the
    // sign of a record without a size.
    if (ts->_w == '"' || ts->_w > nvq_max_tileset_side || ts->_h > nvq_max_tileset_side || ts->_w < 0 ||
        ts->_h < 0)
      return refuse("Tileset size cannot be stored");
    // The reader would cut a longer name and so bring back a different tileset.
    if (has_quote(ts->_filepath) || std::strlen(ts->_filepath) > max_tileset_name)
      return refuse("Tileset name cannot be stored");
    tiles += ts->_w * ts->_h;
  }
  if (tiles > nvq_max_gid) return refuse("Too many tiles");
  if (!elements_storable(m->_rects, m->_rect_size) || !elements_storable(m->_points, m->_point_size) ||
      !elements_storable(m->_entities, m->_entity_size))
    return refuse("Element text holds a double quote");
  if (!layer_storable(m->_layers[0], m->_w, m->_h) || !layer_storable(m->_layers[1], m->_w, m->_h))
    return refuse("Gid above 65023");
  return 0;
}

}  // namespace

int nvq_file::serialize_nvq(map* m, char compression, std::vector<char>& out) {
  // Emptied before the checks, so a refused map leaves no bytes behind.
  out.clear();
  if (m->_tileset_size == 0) {
    std::printf("ERROR\tFailed writing nvq file! (No tilesets found)\n");
    return 1;
  }
  if (m->_tileset_size > nvq_max_tilesets) {
    std::printf("ERROR\tFailed writing nvq file! (Too many tilesets) (%i > %i)\n", m->_tileset_size,
                nvq_max_tilesets);
    return 2;
  }
  if (int refused = check_storable(m)) return refused;
  const bool breaks = compression == 2;
  char code = 0;
  sz::itosz(&code, m->_w, m->_h);
  out = {m->_version, code, m->_mask};
  if (breaks) out.push_back('\n');
  for (int i = 0; i < m->_tileset_size; ++i) {
    const tileset* ts = m->_tilesets[i];
    put(out, "<t>");
    out.push_back(static_cast<char>(ts->_w));
    out.push_back(static_cast<char>(ts->_h));
    char name[path::capacity];
    // The slashes are changed in a copy, because _filepath is also the key by which
    // release_tileset finds the tileset.
    path::copy(name, ts->_filepath);
    path::fix_slashes(name);
    put_quoted(out, name);
    if (breaks) out.push_back('\n');
  }
  const struct {
    element* const* list;
    int n;
    const char* tag;
  } lists[3] = {{m->_rects, m->_rect_size, "<r>"}, {m->_points, m->_point_size, "<p>"},
                {m->_entities, m->_entity_size, "<e>"}};
  for (const auto& l : lists) {
    for (int i = 0; i < l.n; ++i) {
      put_element(out, l.tag, l.list[i], l.list == m->_rects);
      if (breaks) out.push_back('\n');
    }
  }
  // Layer 0 has to be written first, as the reader tells the layers apart by their order alone.
  put_layer(out, m->_layers[0], m->_w, m->_h);
  if (m->has_second_layer()) put_layer(out, m->_layers[1], m->_w, m->_h);
  // Equality is refused too, to leave room for the loader's terminating byte: the largest file
  // accepted is 8,388,607 bytes.
  if (out.size() >= static_cast<size_t>(nvq_buffer_size)) {
    out.clear();
    return refuse("Larger than a map file may be");
  }
  return 0;
}

int nvq_file::write_nvq_file(map* m, char compression, const char* file_dir, const char* filename) {
  (void)file_dir;
  std::vector<char> out;
  // Runs before the map's name or the disk is touched, so a refused map changes neither.
  if (int refused = serialize_nvq(m, compression, out)) return refused;
  // Only the map's own name is cut to its field; the path below uses the full filename. The new
  // name stays even when writing then fails with 4.
  copy_cut(m->_name, filename, sizeof m->_name);
  char file[path::capacity];
  if (assemble_filepath(file, system_storage::get_maps_directory(), filename, ".nvq") != 0) return 4;
  if (system_storage::write_file_binary(file, out.data(), static_cast<int>(out.size())) != 0) return 4;
  return 0;
}

}  // namespace nvl
