#pragma once
// Battle animations under test: what a builder appended to the queue as comparable data (the script
// recorder), the queue played through the real event player frame by frame (the timeline runner),
// and the portraits of the match layouts (anim_pictures.h) over pictures of one colour layer each.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"
#include "game/draw/icon.h"
#include "game/draw/post_processing.h"
#include "game/draw/sprite.h"
#include "game/draw/video_effect.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/match/match.h"
#include "game/match/match_controller.h"
#include "norvane/hd_timer.h"
#include "norvane/file_formats/iif.h"
#include "shared/match_records.h"
#include "shared/product.h"
#include "tests/game/draw/drawing_scene.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/anim_pictures.h"
#include "tests/kit/pixel_kit.h"
#include "tests/kit/queue_record.h"
#include "platform/video.h"

namespace anim_kit {

// The path an image was loaded by, among the pictures; "?" for any other. A frame's report names
// every effect's image, and a scan of the pictures for each took most of a played move's time: the
// path last found for an image is tried first, and holds only while the cache still loads it there.
inline std::string image_name(const iif* image) {
  if (!image) return "";
  static std::unordered_map<const iif*, const char*> found_at;
  if (const auto known = found_at.find(image);
      known != found_at.end() && video::load_image(known->second) == image)
    return known->second;
  for (const anim_pictures::picture& p : anim_pictures::pictures)
    if (video::load_image(p.path) == image) return found_at[image] = p.path;
  return "?";
}

// --- Script recorder ---------------------------------------------------------------------------

struct step {
  VEE type = VEE_SLEEP;
  std::string text;
  std::array<int, 8> i{};

  __nvn_rect<int> rect() const { return {i[0], i[1], i[2], i[3]}; }
  bool operator==(const step&) const = default;
};

// A deep copy of an effect as it was queued.
struct effect_copy {
  std::string image;
  int chart = 0;
  std::array<unsigned short, 4> colors{};
  __nvn_rect<int> src, dst;
  int depth = 0, sleep = 0;
  std::vector<step> steps;

  bool operator==(const effect_copy&) const = default;

  std::vector<step> only(VEE type) const {
    std::vector<step> found;
    for (const step& s : steps)
      if (s.type == type) found.push_back(s);
    return found;
  }
  // The length of its script: its first wait and every wait of its steps.
  int frames() const {
    int n = sleep;
    for (const step& s : steps)
      if (s.type == VEE_SLEEP) n += std::max(s.i[0], 0);
    return n;
  }
};

struct pair_copy {
  SDL_Rect src, dst;
  bool operator==(const pair_copy& o) const {
    return SDL_RectEquals(&src, &o.src) && SDL_RectEquals(&dst, &o.dst);
  }
};
using frame_copy = std::vector<pair_copy>;

inline frame_copy copy_of(const post_processing_effect& p) {
  frame_copy f;
  for (int i = 0; i < p.size(); ++i) f.push_back({p._src[static_cast<size_t>(i)], p._dst[static_cast<size_t>(i)]});
  return f;
}

inline effect_copy copy_of(const video_effect& e) {
  effect_copy c;
  const sprite& s = e._sprite;
  c.image = image_name(s._iif);
  c.chart = s._chart;
  std::copy(s._root_colors, s._root_colors + 4, c.colors.begin());
  c.src = s._src_rect;
  c.dst = s._dst_rect;
  c.depth = e._z_depth;
  c.sleep = e._sleep_timer;
  for (int i = 0; i < e._events_size; ++i) {
    const video_effect_event* v = e._events[i];
    step st{v->_type, v->_str ? v->_str : "", {}};
    std::copy(v->_i, v->_i + 8, st.i.begin());
    c.steps.push_back(st);
  }
  return c;
}

// One queued event: its line as the queue recorder writes it, and what it carries, copied.
struct queued {
  std::string line;
  int group = 0, id = 0;
  std::vector<effect_copy> effect;      // one for an effect
  std::vector<frame_copy> frames;       // one for a post-processing frame, each for an animation
  bool operator==(const queued&) const = default;
};

inline std::vector<queued> record() {
  std::vector<queued> out;
  for (const __event& e : events._q) {
    queued q{queue_record::line(e), e._group, e._id, {}, {}};
    if (const video_effect* v = e.attached<video_effect>()) q.effect.push_back(copy_of(*v));
    if (const post_processing_effect* p = e.attached<post_processing_effect>()) q.frames.push_back(copy_of(*p));
    if (const post_processing_animation* a = e.attached<post_processing_animation>())
      for (const post_processing_effect& p : a->_post_proc_effects) q.frames.push_back(copy_of(p));
    out.push_back(q);
  }
  return out;
}

// What the builder appends to an empty queue; the queue is empty again afterwards.
template <class Builder>
std::vector<queued> recorded(Builder&& build) {
  events.clear();
  build();
  std::vector<queued> out = record();
  events.clear();
  return out;
}

// The effects of a recording, in queue order.
inline std::vector<effect_copy> effects_of(const std::vector<queued>& script) {
  std::vector<effect_copy> found;
  for (const queued& q : script) found.insert(found.end(), q.effect.begin(), q.effect.end());
  return found;
}
inline std::vector<std::string> lines_of(const std::vector<queued>& script) {
  std::vector<std::string> lines;
  for (const queued& q : script) lines.push_back(q.line);
  return lines;
}

// --- Timeline runner ---------------------------------------------------------------------------

struct effect_state {
  std::string image;
  __nvn_rect<int> src, dst;
  int depth = 0, swap = 0;
};
struct slot_state {
  int slot = 0;
  __nvn_rect<int> rect;
  int level = 0, effect = 0;  // effect 0: none running
};
struct sound {
  int channel, id;
  bool operator==(const sound&) const = default;
};
struct frame_report {
  int frame = 0;
  std::vector<effect_state> effects;
  std::vector<slot_state> slots;
  frame_copy post;  // the post-processing frame in force
  std::vector<sound> sounds;
};

// The queue played through the event player as the frame loop plays a match: frame f at tick f, the
// update, then the picture drawn as the frame loop draws it (the match's own, with its background,
// while a match runs, else the event player's layers on black), the overlays and the
// post-processing; the composed picture is video::_post_fx_surface after each step. Sounds are
// noted, not played.
struct timeline {
  _core_controller_& core;
  int frame = -1;
  frame_report last;
  hd_timer timer;
  // Called once a frame is drawn, before its overlays and post-processing reach the picture.
  std::function<void()> drawn;

  explicit timeline(_core_controller_& c) : core(c) {
    audio::_awaiting_mixer = true;
    if (!audio_file_paths[1]) init_sound_library();
  }
  ~timeline() {
    audio::_awaiting_mixer = false;
    std::fill(audio::_sound_id, audio::_sound_id + sound_channel_count, 0);
    std::fill(audio::_sound_mask, audio::_sound_mask + sound_channel_count, 0);
  }
  timeline(const timeline&) = delete;
  timeline& operator=(const timeline&) = delete;

  bool busy() const { return !events.empty() || !core._effect_controller.empty() || core._sleep > 0; }

  // One frame; the report of it in last.
  const frame_report& step() {
    ++frame;
    hd_timer::_ms = frame;
    timer.update_syncronizer(0);
    std::fill(audio::_sound_id, audio::_sound_id + sound_channel_count, 0);
    std::fill(audio::_sound_mask, audio::_sound_mask + sound_channel_count, 0);
    core.update(frame == 0 ? 0 : 1);
    video::clear();
    if (match && match->_running)
      match->draw(0, 0);
    else
      core.draw(0, 0);
    if (drawn) drawn();
    video::draw_overlay_surface(*video::_color_surface, *video::_post_fx_mask_surface, *video::_post_fx_color_surface);
    core.post_fx();
    last = report();
    return last;
  }
  // Frames until nothing is queued, waiting or running, at most limit; the frames played.
  int run(int limit) {
    int n = 0;
    while (n < limit && (n == 0 || busy())) {
      step();
      ++n;
    }
    return n;
  }

  frame_report report() const {
    frame_report r;
    r.frame = frame;
    for (const video_effect* e : core._effect_controller._video_effects)
      r.effects.push_back({image_name(e->_sprite._iif), e->_sprite._src_rect, e->_sprite._dst_rect, e->_z_depth,
                           e->_sprite._swap_state});
    for (int i = 0; i < icon_controller::slot_count; ++i)
      if (const icon* ico = core._icon_controller.at(i); ico && ico->_sprite)
        r.slots.push_back({i, ico->_sprite->_dst_rect, ico->_sprite->_swap_state, ico->_effect ? ico->_effect->_type : 0});
    r.post = copy_of(core._post_fx._split);
    for (int c = 0; c < sound_channel_count; ++c)
      if (audio::_sound_id[c]) r.sounds.push_back({c, audio::_sound_id[c]});
    return r;
  }
  const slot_state* slot(int i) const {
    for (const slot_state& s : last.slots)
      if (s.slot == i) return &s;
    return nullptr;
  }
  static pixel_kit::rgb at(int x, int y) { return pixel_kit::pixel(video::_post_fx_surface, x, y); }
};

// Every frame's report until the queue and the effects are done, at most limit frames.
inline std::vector<frame_report> played(_core_controller_& core, int limit = 2000) {
  timeline t(core);
  std::vector<frame_report> frames;
  while (t.frame < limit && (t.frame < 0 || t.busy())) frames.push_back(t.step());
  return frames;
}

// A fresh event player over an empty queue, the pictures written and the portrait's picture too.
class scene : public drawing::scene {
 protected:
  event_kit::event_session player;
  _core_controller_& core = *player.core;

  void SetUp() override {
    drawing::scene::SetUp();
    anim_pictures::write();
    anim_pictures::write_portrait();
  }
  void TearDown() override {
    battle_controller = match_controller();
    drawing::scene::TearDown();
  }
};

}  // namespace anim_kit
