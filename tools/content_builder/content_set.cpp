/*
 * Writes generated files below a base folder and records them for a manifest. Adding a file
 * derives its disk name, enciphers maps and music, writes the bytes and then appends a row with
 * their size and checksum. Failures are reported and counted in _errors rather than thrown, so a
 * build carries on and its caller can look at the count. The manifest is written from the
 * collected rows and level records, so it comes after the last file and level have been added.
 */
#include "tools/content_builder/content_set.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "norvane/file_formats/ciphers.h"
#include "norvane/core/nvl_path.h"
#include "norvane/os/storage.h"

content_set::content_set(std::string base) : _base(std::move(base)) {
  // Paths are formed by plain joining, _base + disk, so the separator has to be here.
  if (_base.empty() || _base.back() != '/') _base += '/';
}

const char* content_set::kind_name(content_kind kind) {
  switch (kind) {
    case content_kind::image:
      return "image";
    case content_kind::map:
      return "map";
    case content_kind::music:
      return "music";
    case content_kind::sound:
      return "sound";
  }
  return "";
}

std::string content_set::disk_name(const std::string& logical, content_kind kind) {
  // Indexed by the enum's value: the order must match content_kind.
  static const char* const extensions[] = {".qif", ".nvq", ".dif", ".abs"};
  char name[nvl::path::capacity];
  // A path that cannot be copied gives an empty name, which write turns into an error.
  if (nvl::path::copy(name, logical.c_str()) < 0) return {};
  static_xor_encrypt_path_safe(name, static_cast<int>(logical.size()));
  // Set after the letters are shifted, so the extension on disk stays readable;
  // audio_builder::build relies on that when it looks for ".dif".
  nvl::path::fix_extension(name, extensions[static_cast<int>(kind)]);
  return name;
}

uint32_t content_set::checksum(const std::vector<char>& bytes) {
  uint32_t h = 2166136261u;
  // The cast matters: a negative char would be sign-extended and change the upper bits of the
  // hash.
  for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

void content_set::add(const std::string& logical, content_kind kind, std::vector<char> bytes) {
  // The cipher works in place on the by-value copy, so the caller's data is untouched and the
  // checksum covers the enciphered bytes.
  if (kind == content_kind::map || kind == content_kind::music)
    advanced_xor_encrypt_decrypt(bytes.data(), static_cast<int>(bytes.size()));
  write(logical, disk_name(logical, kind), kind, bytes);
}

void content_set::add_literal(const std::string& name, content_kind kind, const std::vector<char>& bytes) {
  write(name, name, kind, bytes);
}

namespace {

// Writes a build output: no sync (the next build makes it again), and a file that already holds
// the bytes is left alone, so a build that changes nothing touches nothing.
bool write_output(const std::string& file, const char* data, size_t size) {
  std::ifstream old(file, std::ios::binary | std::ios::ate);
  // Opened at the end, so tellg gives the size; the contents are read and compared only when the
  // sizes agree.
  if (old && static_cast<size_t>(old.tellg()) == size) {
    std::string held(size, '\0');
    old.seekg(0);
    if (old.read(held.data(), static_cast<std::streamsize>(size)) && std::memcmp(held.data(), data, size) == 0)
      return true;
  }
  // Closed before the same path is opened again for writing.
  old.close();
  if (system_storage::make_new_directories(file.c_str()) != 0) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
  // Flushing here brings a late write failure into the returned result.
  return static_cast<bool>(out.flush());
}

}  // namespace

void content_set::write(const std::string& logical, const std::string& disk, content_kind kind,
                        const std::vector<char>& bytes) {
  // Empty bytes count as a failure too, which catches a picture the converter refused.
  if (disk.empty() || bytes.empty() || !write_output(_base + disk, bytes.data(), bytes.size())) {
    std::fprintf(stderr, "ERROR\tcontent_builder: cannot write %s\n", logical.c_str());
    ++_errors;
    return;
  }
  // Reached only after a successful write, so the manifest does not list a file that failed.
  _rows.push_back({logical, disk, kind, bytes.size(), checksum(bytes)});
}

void content_set::write_manifest() {
  std::vector<manifest_row> rows = _rows;
  // Sorted by logical path on a copy, so the order of the add calls does not show in the manifest
  // and _rows keeps its own order.
  std::sort(rows.begin(), rows.end(),
            [](const manifest_row& a, const manifest_row& b) { return a.logical < b.logical; });
  std::string text = "# kind\tlogical path\tdisk path\tcontent kind\tsize\tfnv-1a\n";
  char line[nvl::path::capacity * 2 + 64];
  for (const manifest_row& r : rows) {
    // The checksum is padded to eight hex digits, so 0x1F is written as 0000001f.
    std::snprintf(line, sizeof line, "file\t%s\t%s\t%s\t%zu\t%08" PRIx32 "\n", r.logical.c_str(), r.disk.c_str(),
                  kind_name(r.kind), r.size, r.checksum);
    text += line;
  }
  text += "# level\tmap id\tmap file\tspawn column\tspawn row (16-pixel cells)\n";
  text += "# door\tmap id\tcolumn\trow\ttarget map id\tentryway number\ttext\tstep-off direction\n";
  text += "# lane\tmap id\tcolumn\trow\tlength (free cells from the column rightwards)\n";
  text += "# trap\tmap id\tcolumn\trow\tproduct\tname\n";
  text += "# ice\tmap id\tcolumn\trow\tlength (ice cells from the column rightwards, a wall after them)\n";
  text += "# character\tmap id\tcolumn\trow\tproduct\tsecond colour (0: the catalogue's)\tname\n";
  text += "# prop\tmap id\tcolumn\trow\tproduct\tname\n";
  text += "# elevator\tmap id\tcolumn\trow (the cell its doors are painted on)\n";
  for (const level_record& l : _levels) {
    std::snprintf(line, sizeof line, "level\t%d\t%s\t%d\t%d\n", l.id, l.file.c_str(), l.spawn_x, l.spawn_y);
    text += line;
    for (const level_record::door& d : l.doors) {
      std::snprintf(line, sizeof line, "door\t%d\t%d\t%d\t%d\t%d\t%s\t%d\n", l.id, d.x, d.y, d.target, d.number,
                    d.text.c_str(), d.step_off);
      text += line;
    }
    // Written for every level, even one without a lane, whose length then reads 0; ice and
    // elevator lines appear only when set.
    std::snprintf(line, sizeof line, "lane\t%d\t%d\t%d\t%d\n", l.id, l.lane_x, l.lane_y, l.lane_length);
    text += line;
    for (const level_record::trap& t : l.traps) {
      std::snprintf(line, sizeof line, "trap\t%d\t%d\t%d\t%d\t%s\n", l.id, t.x, t.y, t.prod, t.name.c_str());
      text += line;
    }
    if (l.ice_length > 0) {
      std::snprintf(line, sizeof line, "ice\t%d\t%d\t%d\t%d\n", l.id, l.ice_x, l.ice_y, l.ice_length);
      text += line;
    }
    for (const level_record::character& c : l.cast) {
      std::snprintf(line, sizeof line, "character\t%d\t%d\t%d\t%d\t%d\t%s\n", l.id, c.x, c.y, c.prod, c.colour,
                    c.name.c_str());
      text += line;
    }
    for (const level_record::prop& p : l.props) {
      std::snprintf(line, sizeof line, "prop\t%d\t%d\t%d\t%d\t%s\n", l.id, p.x, p.y, p.prod, p.name.c_str());
      text += line;
    }
    // Column 0 is a real cell, so only a negative column means no elevator.
    if (l.elevator_x >= 0) {
      std::snprintf(line, sizeof line, "elevator\t%d\t%d\t%d\n", l.id, l.elevator_x, l.elevator_y);
      text += line;
    }
  }
  // Goes straight to write_output, so the manifest has no row for itself, but a failure still
  // counts in _errors.
  if (!write_output(_base + "manifest.tsv", text.data(), text.size())) ++_errors;
}
