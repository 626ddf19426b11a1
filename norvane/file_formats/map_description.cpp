/*
 * Fills a map from its text description. parse clears the map and takes one line at a time, and
 * read_directive chooses the handling by the first word. Layer rows are drawn from the same line
 * stream as the directives, so the stream and the line counter are passed on by reference. A size
 * line has to come before the layers, because it allocates their tiles.
 */
#include "norvane/file_formats/map_description.h"

#include <sstream>

namespace nvl::map_description {

namespace {

// The rest of a line after its fields, without the one separating space.
std::string rest_of(std::istringstream& in) {
  std::string text;
  std::getline(in, text);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

// Rows run top to bottom while the arrays are indexed [x][y]. Extra gids at the end of a row are
// ignored, and rows read before a fault stay in the map.
bool read_layer_rows(map* m, int layer, std::istringstream& lines, int& line_no, std::string& error) {
  if (!m->_layers[layer]) {
    error = "layer before size, or layer 1 without mask bit 4";
    return false;
  }
  for (int y = 0; y < m->_h; ++y) {
    std::string row;
    if (!std::getline(lines, row)) {
      error = "layer has fewer rows than the map";
      return false;
    }
    ++line_no;
    std::istringstream cells(row);
    for (int x = 0; x < m->_w; ++x) {
      int id = 0;
      if (!(cells >> id)) {
        error = "row has fewer gids than the map is wide";
        return false;
      }
      nvq::set_tile_gid(&m->_layers[layer][x][y], id);
    }
  }
  return true;
}

bool read_size(map* m, std::istringstream& in, std::string& error) {
  int w = 0, h = 0, cw = 0, ch = 0;
  char code = 0;
  in >> w >> h;
  // Only a size that survives encoding and decoding is taken: 40 x 90 passes with a = 2 and b = 3,
  // while 41 x 90 has no whole a.
  sz::itosz(&code, w, h);
  if (!in || !sz::sztoi(&cw, &ch, code) || cw != w || ch != h) {
    error = "size must be 10a^2 x 10b^2 tiles with 10a + b below 256";
    return false;
  }
  // The old layers are freed by the old width and height, so this has to precede their
  // overwriting.
  for (int i = 0; i < 2; ++i) nvq::dealloc_tiles(m->_layers[i], m->_w, m->_h);
  m->_w = w;
  m->_h = h;
  nvq::alloc_tiles(m->_layers[0], w, h);
  if (m->has_second_layer()) nvq::alloc_tiles(m->_layers[1], w, h);
  return true;
}

bool read_directive(map* m, const std::string& word, std::istringstream& in, std::istringstream& lines,
                    int& line_no, std::string& error) {
  int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
  if (word == "version" && in >> a) {
    m->_version = static_cast<char>(a);
  } else if (word == "mask" && in >> a) {
    m->_mask = static_cast<char>(a);
    // Covers a mask line that follows the size line; in the other order read_size allocates the
    // second layer.
    if (m->has_second_layer() && !m->_layers[1] && m->_layers[0]) nvq::alloc_tiles(m->_layers[1], m->_w, m->_h);
  } else if (word == "size") {
    return read_size(m, in, error);
  } else if (word == "tileset" && in >> a >> b) {
    std::string name = rest_of(in);
    if (name.empty() || nvq::add_tileset(m, name.c_str(), a, b) != 0) {
      error = "tileset needs a name not listed before";
      return false;
    }
  } else if (word == "rect" && in >> a >> b >> c >> d >> e >> f) {
    nvq::add_element(m, a, b, rest_of(in).c_str(), __nvn_rect<int>(c, d, e, f));
  } else if (word == "place" && in >> a >> b >> c >> d) {
    nvq::add_element(m, a, b, rest_of(in).c_str(), __nvn_rect<int>(c, d, 16, 16));
  } else if (word == "layer" && in >> a && (a == 0 || a == 1)) {
    return read_layer_rows(m, a, lines, line_no, error);
  } else {
    error = "unknown directive or missing fields: " + word;
    return false;
  }
  return true;
}

}  // namespace

int parse(map* m, const std::string& text, std::string& error) {
  nvq::clear_map(m);
  m->_w = m->_h = 0;
  m->_version = 1;
  m->_mask = 1;
  std::istringstream lines(text);
  std::string line;
  for (int line_no = 1; std::getline(lines, line); ++line_no) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word[0] == '#') continue;
    int at = line_no;
    if (!read_directive(m, word, in, lines, line_no, error)) return at;
  }
  return 0;
}

}  // namespace nvl::map_description
