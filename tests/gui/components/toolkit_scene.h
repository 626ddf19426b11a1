#pragma once
// A headless picture for the interface toolkit's boxes: a font whose glyphs spell their own code,
// plain style images, a white indicator, the loading screen's fill, an audio recorder and frames
// stepped one tick each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/fonts.h"
#include "game/gui_hooks.h"
#include "game/message_hooks.h"
#include "platform/globals.h"
#include "gui/dialog_rect.h"
#include "norvane/hd_timer.h"
#include "platform/input.h"
#include "tests/game/draw/drawing_scene.h"
#include "tests/kit/pixel_kit.h"
#include "tests/platform/audio_fixtures.h"

namespace toolkit {

using drawing::rgb;

inline const unsigned short dialog_colors[4] = {0, 31145, 50752, 63999};


struct sound {
  int channel, id, mask;
  bool operator==(const sound&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const sound& s) {
  return out << "{" << s.channel << ", " << s.id << ", " << s.mask << "}";
}

class scene : public drawing::scene {
 protected:
  std::vector<sound> sounds;
  int frame_no = 0;

  void SetUp() override {
    drawing::scene::SetUp();
    __FONT_NORMAL();
    pixel_kit::write_code_font();
    const std::vector<unsigned char> plain(24 * 24, 2);
    for (const char* style : dialog_rect::style_texture) pixel_kit::write_image(style, 24, 24, plain);
    pixel_kit::write_image("dialog/dialog_indicator.bmp", 8, 8, std::vector<unsigned char>(64, 4));
    pixel_kit::write_image("pixels.bmp", 1, 1, {1});
    std::copy(dialog_colors, dialog_colors + 4, cache._dialog_color);
    std::copy(dialog_colors, dialog_colors + 4, cache._default_dialog_color);
    if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    cache._volume = 100;
    audio::init_audio(2);
    for (int id : {10, 14, 24}) write_file(audio_file_paths[id], wav_file(20));
    nvl::input::clear();
    release(SDL_SCANCODE_X);
    release(SDL_SCANCODE_Z);
  }

  void TearDown() override {
    audio::destroy();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    forget_sound_channels();
    release(SDL_SCANCODE_X);
    release(SDL_SCANCODE_Z);
    nvl::input::clear();
    gui_hooks = default_interface_hooks;
    msg_hooks = default_message_hooks;
    drawing::scene::TearDown();
  }

  // The next frame's tick: the counter and the every-fourth-frame pulse.
  void tick() {
    ++frame_no;
    syncronizer::_frames = frame_no;
    syncronizer::_04 = frame_no % 4 == 0;
    nvl::input::clear();
  }

  // Every sound started since the last call: a started sound leaves its channel holding the kept
  // sound, which the recorder takes away (the mixer keeps the sound) so that the next start shows again.
  void record_sounds() {
    for (int c = 0; c < sound_channel_count; ++c) {
      if (!audio::_chunk[c]) continue;
      sounds.push_back({c, audio::_sound_id[c], audio::_sound_mask[c]});
      Mix_HaltChannel(c);
      audio::_chunk[c] = nullptr;
    }
  }

  static SDL_Event key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    return e;
  }
  static void press(SDL_Scancode code) { nvl::input::keyboard_down_event(key(SDL_KEYDOWN, code)); }
  static void release(SDL_Scancode code) { nvl::input::keyboard_up_event(key(SDL_KEYUP, code)); }

  static bool white(int x, int y) { return at(x, y) == drawing::colour_of(63999); }

  // The code of the glyph whose top-left pixel is at (x, y), or 0 when none is there; the glyph
  // drawn in the colour ink (white unless given).
  static int glyph_at(int x, int y, unsigned short ink = 63999) {
    const rgb c = drawing::colour_of(ink);
    if (!(at(x, y) == c)) return 0;
    int code = 0;
    for (int bit = 0; bit < 8; ++bit)
      if (at(x + bit, y + 1) == c) code |= 1 << bit;
    return code;
  }

  // The glyphs of a text line starting at (x, y), 8 pixels apart, up to the first gap.
  static std::string line_at(int x, int y, unsigned short ink = 63999) {
    std::string text;
    for (; x + 8 <= 160; x += 8) {
      const int code = glyph_at(x, y, ink);
      if (!code) break;
      text += static_cast<char>(code);
    }
    return text;
  }

  static void fill_picture(rgb c) { pixel_kit::fill(video::_color_surface, c); }
};

}  // namespace toolkit
