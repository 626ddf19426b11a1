// Events carry what scripts, menus and server messages give the builders: any sequence of builder
// calls and raw appends, with any ids, values, texts and lengths, slot and mask indexes out of
// range, player names and speeches of any bytes, typing actions of any length, pictures in any
// slot, effects of any script and post-processing pairs of any rectangles, played frame by frame
// through the core controller with a speech box, confirm boxes and text reels the input opens and
// closes, must stay within its buffers, release every object it was given, and finish each frame.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_reader.h"
#include "fuzz/fuzz_vfx_steps.h"
#include "fuzz/fuzz_world.h"
#include "game/events/core_controller.h"
#include "game/entities/entity.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "game/gui_hooks.h"
#include "game/draw/icon.h"
#include "game/world/player.h"
#include "game/draw/post_processing.h"
#include "game/draw/video_effect.h"
#include "game/world/world.h"
#include "game/world/world_effects.h"
#include "platform/globals.h"
#include "norvane/hd_timer.h"
#include "platform/input.h"

namespace {

constexpr int max_operations = 256;
constexpr size_t max_listed = 24;
constexpr int max_frames = 4;
constexpr int max_script_steps = 12;
constexpr int max_pairs = 4;
constexpr int max_animation_frames = 6;

// The texts typing actions point at; they live until the input's actions are gone.
std::deque<std::string> typed_texts;

struct box {
  int func1, func2;
};
struct reel {};

int speech_state = 0;

void install_fakes() {
  gui_hooks.speech_open = [](const char*, nvn_dir, char) { speech_state = 1; };
  gui_hooks.speech_running = [] { return speech_state != 0; };
  gui_hooks.speech_state = [] { return speech_state; };
  gui_hooks.speech_clear = [] { speech_state = 0; };
  gui_hooks.make_question_box = [](int, int f1, int f2, __nvn_rect<int>) {
    return reinterpret_cast<cfm_dialog*>(new box{f1, f2});
  };
  gui_hooks.cfm_get_func = [](const cfm_dialog* b) { return reinterpret_cast<const box*>(b)->func1; };
  gui_hooks.delete_cfm_dialog = [](cfm_dialog* b) { delete reinterpret_cast<box*>(b); };
  gui_hooks.make_text_reel = [](int, int, int) { return reinterpret_cast<text_reel*>(new reel); };
  gui_hooks.text_reel_running = [](const text_reel*) { return speech_state != 0; };
  gui_hooks.destroy_text_reel = [](text_reel* r) { delete reinterpret_cast<reel*>(r); };
}

_core_controller_* ready() {
  static _core_controller_* core = []() -> _core_controller_* {
    if (!start_fuzz_world("glimmerkin_fuzz_event_queue")) return nullptr;
    install_fakes();
    static _core_controller_ the_core;
    core_controller = &the_core;
    return &the_core;
  }();
  return core;
}

// Small values most of the time, any 32-bit value otherwise.
int value(reader& in) {
  const uint8_t b = in.byte();
  if (b < 160) return static_cast<int8_t>(in.byte());
  return in.word();
}

std::vector<char> text(reader& in) {
  const int n = in.byte() < 240 ? in.byte() % 40 : (in.byte() | in.byte() << 8) % 1200;
  std::vector<char> t(n + 1, 0);
  for (int i = 0; i < n; ++i) t[i] = static_cast<char>(in.byte());
  return t;
}

void values(reader& in, std::vector<float>& v) {
  const int n = in.byte() % 24;
  v.resize(n);
  for (float& f : v) f = static_cast<float>(value(in));
}

bool room_for_entities() { return world->_entities.size() < max_listed; }

// The particles and dust that entities leave in the world; the world plays them out frame by frame,
// and they go with the input that made them rather than piling up over the run.
void release_world_effects() {
  world_effects& fx = world->_world_effects;
  for (grass_burst& g : fx._grass) g._effect.free_me();
  for (grass_burst& g : fx._back) g._effect.free_me();
  for (video_effect& e : fx._other) e.free_me();
  fx._grass.clear();
  fx._back.clear();
  fx._other.clear();
}

SDL_Rect rect(reader& in) {
  SDL_Rect r;
  r.x = value(in);
  r.y = value(in);
  r.w = value(in);
  r.h = value(in);
  return r;
}

post_processing_effect pairs(reader& in) {
  post_processing_effect e;
  for (int n = 1 + in.byte() % max_pairs; n > 0; --n) {
    const SDL_Rect src = rect(in), dst = rect(in);
    e.add(src, dst);
  }
  return e;
}

// An effect from the video-effect target's script decoder, drawing a small image.
void script(reader& in, video_effect& fx) {
  fx._sprite._iif = fuzz_vfx::test_image();
  fx._sprite._src_rect = {0, 0, 4, 4};
  fx._sprite._dst_rect._x = value(in);
  fx._sprite._dst_rect._y = value(in);
  fx._sprite._dst_rect._w = fx._sprite._dst_rect._h = 4;
  fx._z_depth = in.byte() % 5 - 2;
  fx._mask = static_cast<char>(in.byte() & video_effect::LOOPS);
  for (int n = in.byte() % max_script_steps; n > 0 && in.size > 0; --n) fx.push_back(fuzz_vfx::make_step(in));
}

// The controllers' inputs: names and texts of any bytes, typing actions, pictures, effects and
// post-processing.
void build_controllers(reader& in, int a, int b, int c) {
  switch (in.byte() % 8) {
    case 0: {
      char* name = cache._data._client_prof._name;
      std::vector<char> t = text(in);
      std::memset(name, 0, sizeof cache._data._client_prof._name);
      std::memcpy(name, t.data(), std::min(t.size() - 1, sizeof cache._data._client_prof._name - 1));
      std::vector<char> speech = text(in);
      epq::dialog_top(speech.data(), static_cast<char>(a));
      break;
    }
    case 1: {
      std::vector<char> t = text(in);
      typed_texts.emplace_back(t.data());
      dialog_controller& d = core_controller->_dialog_controller;
      d.emplace_back({._type = dialog_controller::TYPE, ._str = typed_texts.back().c_str()});
      d._running = true;
      break;
    }
    case 2: events.dialog(49, new dialog_controller({._type = a % 10, ._dir = b, ._value = c})); break;
    case 3: {
      const unsigned short colors[4] = {static_cast<unsigned short>(b), 2, 3, 4};
      const SDL_Rect src = rect(in), dst = rect(in);
      const int z = in.byte() % 5 - 2;
      epq::add_icon(a, make_icon(fuzz_vfx::paths[c & 3], 0, colors, {src.x, src.y, src.w, src.h},
                                 {dst.x, dst.y, dst.w, dst.h}, z, false));
      break;
    }
    case 4: {
      auto* fx = new video_effect();
      script(in, *fx);
      epq::add_video_effect(fx);
      break;
    }
    case 5: {
      // The queue's copy takes the script over.
      video_effect fx;
      script(in, fx);
      events.vfx(static_cast<char>(1 + in.byte() % 3), fx);
      break;
    }
    case 6:
      if (in.byte() & 1) {
        const SDL_Rect src = rect(in), dst = rect(in);
        epq::post_proc(src, dst, a & 1);
      } else {
        float v[9];
        for (float& f : v) f = static_cast<float>(value(in));
        events.general(118, v, 9);
      }
      break;
    default:
      if (in.byte() & 1) {
        epq::post_processing_frame(pairs(in));
      } else {
        post_processing_animation anim;
        anim._loop = a & 1;
        for (int n = in.byte() % max_animation_frames; n > 0; --n) anim.add(pairs(in));
        epq::post_proc_animation(anim);
      }
  }
}

void build(reader& in, _core_controller_& core) {
  const int a = value(in), b = value(in), c = value(in);
  switch (in.byte() % 34) {
    case 0: epq::sleep(in.byte() % 8); break;
    case 1: epq::play_sound(a, b, static_cast<char>(c)); break;
    case 2: { std::vector<char> t = text(in); epq::dialog_speech(t.data(), static_cast<char>(a)); break; }
    case 3: epq::wait_for_speech_to_close(); break;
    case 4: epq::wait_for_final_speech_letter(); break;
    case 5: {
      // The caller's length never passes its text; past 17 bytes the builder cuts it.
      std::vector<char> t = text(in);
      epq::send_action_token(t.data(), t.data(), static_cast<int>(in.byte() % t.size()));
      break;
    }
    case 6: epq::confirmation_dialog(a, b, c); break;
    case 7: epq::add_icon(a, new icon()); break;
    case 8: epq::add_video_effect(new video_effect()); break;
    case 9: epq::icon_effect(a, b); break;
    case 10: epq::icon_dst_rect(a, b, c, a, b); break;
    case 11: epq::cam_controller(static_cast<unsigned char>(a), b, c, value(in), value(in)); break;
    case 12: epq::entity_movement_event_absolute(in.byte() < 200 ? a % 4 : a, static_cast<char>(b), c, value(in)); break;
    case 13: epq::entity_movement_event_relative(a % 4, b % 4, static_cast<char>(c), value(in), value(in)); break;
    case 14:
      if (room_for_entities()) epq::add_computer_entity(a % 4, b, c, value(in));
      break;
    case 15:
      if (room_for_entities()) epq::add_computer_entity_relative(a % 4, b, c, value(in), value(in));
      break;
    case 16: epq::set_entity_mask(a % 4, b, c); break;
    case 17: epq::set_entity_pos(a, b, c); break;
    case 18: epq::client_to_entryway(a, b); break;
    case 19: epq::tell_server_world_token_was_completed(a); break;
    case 20: order_level(level_order::of_level(a)); break;
    case 21: epq::skippable_checkpoint(); break;
    case 22: epq::unskippable_checkpoint(); break;
    case 23: epq::open_menu(a); break;
    case 24: events.void1(static_cast<char>(a), static_cast<char>(b), attachment(new int(c))); break;
    case 25: {
      std::vector<float> v;
      values(in, v);
      events.void1(static_cast<char>(a), static_cast<char>(b), v.data(), static_cast<int>(v.size()), attachment(new int(c)));
      break;
    }
    case 26: {
      std::vector<float> v;
      values(in, v);
      switch (in.byte() % 8) {
        case 0: events.general(static_cast<char>(a), v.data(), static_cast<int>(v.size())); break;
        case 1: events.dialog(static_cast<char>(a), v.data(), static_cast<int>(v.size())); break;
        case 2: events.match(static_cast<char>(a), v.data(), static_cast<int>(v.size())); break;
        case 3: events.picture(static_cast<char>(a), v.data(), static_cast<int>(v.size())); break;
        case 4: events.level(static_cast<char>(a), v.data(), static_cast<int>(v.size())); break;
        case 5: events.camera(static_cast<char>(a), v.data(), static_cast<int>(v.size())); break;
        case 6:
          if (room_for_entities()) events.fentity(static_cast<char>(a), v.data(), static_cast<int>(v.size()));
          break;
        default: events.vfx(static_cast<char>(a), v.data(), static_cast<int>(v.size())); break;
      }
      break;
    }
    case 27: {
      std::vector<char> t = text(in);
      switch (in.byte() % 4) {
        case 0: events.general(static_cast<char>(a), t.data()); break;
        case 1: events.dialog(static_cast<char>(a), t.data()); break;
        case 2: events.dialog(static_cast<char>(a), t.data(), t.data(), nullptr); break;
        default: { const float v[4] = {float(b), float(c), 1, 1}; events.picture(static_cast<char>(a), v, 4, t.data()); }
      }
      break;
    }
    case 28: {
      const char id = static_cast<char>(a);
      switch (in.byte() % 6) {
        case 0: events.general(id); break;
        case 1: events.dialog(id); break;
        case 2: events.match(id); break;
        case 3: events.world(id); break;
        case 4: events.camera(id); break;
        default: events.fentity(id); break;
      }
      break;
    }
    case 29: speech_state = in.byte() % 5; break;
    case 31: case 32: build_controllers(in, a, b, c); break;
    case 30: {
      // A key going down this frame: an action key may skip, X answers a box, arrows move it.
      static const SDL_Scancode keys[] = {SDL_SCANCODE_X, SDL_SCANCODE_Z, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN};
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.keysym.scancode = keys[in.byte() % 5];
      nvl::input::keyboard_down_event(e);
      if (core.running()) core.input();
      break;
    }
    default: {
      const int frames = 1 + in.byte() % max_frames;
      for (int f = 0; f < frames; ++f) {
        hd_timer::_ms += 17;
        hd_timer().update_syncronizer(0);
        for (const std::shared_ptr<entity>& e : world->_entities) e->update(world->_map.get(), 1);
        world->_world_effects.update(1);
        if (core._queue_world) core.queue_world();
        if (core.running() || core._cfm_dialog) core.update(1);
        core.draw(0, 0);
        core.post_fx();
        nvl::input::clear();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  _core_controller_* core = ready();
  if (!core) return 0;
  // Each input starts its clock afresh: carried across millions of inputs it would pass the int range.
  hd_timer::_ms = 0;
  reader in{data, size};
  for (int n = 0; in.size && n < max_operations; ++n) build(in, *core);
  events.clear();
  core->clear();
  core->_queue_world = {};
  core->_conditional_events.clear();
  core->_dialog_controller._events.clear();
  typed_texts.clear();
  std::memset(cache._data._client_prof._name, 0, sizeof cache._data._client_prof._name);
  core->_post_fx = post_fx_controller();
  if (core->_cfm_dialog) gui_hooks.delete_cfm_dialog(core->_cfm_dialog);
  core->_cfm_dialog = nullptr;
  speech_state = 0;
  world->_entities.clear();
  release_world_effects();
  player->_entity.reset();
  nvl::input::clear();
  cache._data._packet.clear();
  cache._data._token_triggers.clear();
  return 0;
}
