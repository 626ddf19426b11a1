// Makes the whole content folder from the program's own tables and formats: placeholder pictures,
// fonts, maps, music and sounds, and a manifest of them.
#include <cstdio>
#include <string>

#include "norvane/os/storage.h"
#include "tools/content_builder/audio_builder.h"
#include "tools/content_builder/content_set.h"
#include "tools/content_builder/image_census.h"
#include "tools/content_builder/image_painter.h"
#include "tools/content_builder/map_builder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr,
                 "usage: content_builder BASE_DIR\n"
                 "  writes every picture, map, music and sound file of the content set into BASE_DIR,\n"
                 "  under the names the program looks up, and BASE_DIR/manifest.tsv\n");
    return 2;
  }
  // The audio id table is built from the content folder's name; any folder serves to read it.
  system_storage::set_content_filepath("base/");
  content_set out(argv[1]);
  for (const image_entry& e : image_census()) out.add(e.path, content_kind::image, image_painter::paint(e).qif());
  out.add_literal("error.bmp", content_kind::image, image_painter::error_image().qif());
  map_builder::build_levels(out);
  map_builder::build_world_map(out);
  map_builder::build_match_backgrounds(out);
  map_builder::build_intermission_scenes(out);
  audio_builder::build(out);
  out.write_manifest();
  if (out._errors) {
    std::fprintf(stderr, "ERROR\tcontent_builder: %d files could not be made\n", out._errors);
    return 1;
  }
  std::printf("content_builder: %zu files in %s\n", out._rows.size(), out._base.c_str());
  return 0;
}
