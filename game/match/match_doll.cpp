/*
 * Queues what a fight shows around its speeches: the doll and portraits, their effects, the box's
 * shake, the stamina reel and the level-up prompts. Slots are read and the blank doll is inserted
 * during the call, while the rest waits its turn in the queue. An animation starts with
 * target_portrait or slot_portrait, addresses its effects by slot number and ends with
 * if_remove_doll, which relies on the flag create_zav_doll sets.
 */
#include "game/match/match_doll.h"

#include <memory>

#include "game/draw/icon.h"
#include "game/events/core_controller.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/match/match_controller.h"
#include "game/draw/screen_shaker.h"

namespace {

constexpr int doll_slot = 5;
// Portraits take slots 0 to 4, so the doll in 5 never displaces one.
constexpr int portrait_slots = 5;
constexpr const char* doll_image = "portrait/character/doll.bmp";
constexpr int doll_x = 52, doll_y = 44, doll_size = 56;
constexpr unsigned short doll_colors[4] = {0, 8038, 8638, 0};  // black, the two effect blues, black
constexpr unsigned short blank_colors[4] = {0, 0, 0, 0};

constexpr int shake_step_frames = 20;
constexpr int shake_sleep = 20;
constexpr int opening_wait = 60;

constexpr char replace_mask = 4;
constexpr float replace_move_dialog = 66;

// Each prompt line opens with the banner font's star.
constexpr const char* level_text = "\x13 ZAV: YOU ARE NOW\n       LEVEL 7.";
constexpr const char* gains_text = "\x13 ZAV: ATK+ 2\n       DEF+ 2";

icon* doll(const unsigned short* colors) {
  return make_icon(doll_image, 0, colors, {0, 0, doll_size, doll_size}, {doll_x, doll_y, doll_size, doll_size}, 0,
                   false);
}

void picture_event(picture_ev::id id, int slot) {
  const float value = static_cast<float>(slot);
  events.picture(id, &value, 1);
}

void prompt_then_wait(const char* text) {
  events.dialog(dialog_ev::instant_prompt, text);
  events.dialog(dialog_ev::wait_for_prompt);
}

}  // namespace

icon* create_zav_doll() {
  zav_doll_is_live = true;
  // Filling the slot now lets is_doll() and the lookup below find a doll before the queue reaches
  // the coloured one.
  if (core_controller) core_controller->_icon_controller.insert(doll_slot, doll(blank_colors));
  epq::add_icon(doll_slot, doll(doll_colors));
  return core_controller ? core_controller->_icon_controller.at(doll_slot) : nullptr;
}

int fighter_slot(int side, int pos) {
  if (side == 1) return doll_slot;
  return pos >= 0 && pos < portrait_slots ? pos : -1;
}

icon* target_portrait(int side, int pos) {
  const icon* held = core_controller ? core_controller->_icon_controller.at(pos) : nullptr;
  if (side == 1 || !held) create_zav_doll();
  // The lookup goes by pos even for side 1; an effect meant for the doll takes its slot from
  // fighter_slot.
  return slot_portrait(pos);
}

icon* slot_portrait(int pos) {
  epq::sleep(opening_wait);
  // Read during the call, not after the queued wait: this is what the slot holds now.
  return core_controller ? core_controller->_icon_controller.at(pos) : nullptr;
}

void if_remove_doll() {
  epq::remove_doll();
  // The flag also covers a doll that was only queued because there was no event player to hold the
  // blank one.
  if (is_doll() || zav_doll_is_live) epq::remove_doll();
}

void __picture_struck(int slot) { picture_event(picture_ev::struck, slot); }
void __picture_crit(int slot) { picture_event(picture_ev::flash, slot); }
void __picture_defeated(int slot) { picture_event(picture_ev::wash, slot); }

void __dialog_struck_small_effect__() {
  // Offsets alternate with 20-frame steps, and the closing {0, 0} leaves the box where it stood.
  auto* shake = new screen_shaker({{0, -4},
                                   dialog_animation(shake_step_frames),
                                   {0, 2},
                                   dialog_animation(shake_step_frames),
                                   {0, -2},
                                   dialog_animation(shake_step_frames),
                                   {0, 0}});
  events.general(general_ev::struck_shake, attachment(shake));
}

void __dialog_struck_small() {
  __dialog_struck_small_effect__();
  epq::sleep(shake_sleep);
}

void health_counter_event(int prev, int now, int max) {
  __dialog_struck_small();
  events.dialog(dialog_ev::wait_for_final_speech_letter);
  // The reel takes its numbers as floats in this order: a drop from 120 to 90 of 200 goes out as
  // 120, 90, 200.
  const float values[3] = {static_cast<float>(prev), static_cast<float>(now), static_cast<float>(max)};
  events.dialog(dialog_ev::text_reel, values, 3);
}

void replace_move_prompt() {
  events.dialog(dialog_ev::speech_at_top, "ALL FOUR SPACES\nTAKEN.\x02REPLACE MOVE?", replace_mask);
  events.dialog(dialog_ev::wait_for_final_speech_letter);
  events.dialog(dialog_ev::game_dialog, &replace_move_dialog, 1);
}

void open_level_up_prompt() {
  prompt_then_wait(level_text);
  // No wait follows this second page, so later events do not hold for it.
  events.dialog(dialog_ev::instant_prompt, gains_text);
}

void level_up_with_move_prompt() {
  prompt_then_wait(level_text);
  prompt_then_wait(gains_text);
  prompt_then_wait(gains_text);
  // Queued behind the last prompt's wait, so the menu does not open over a page still being read.
  events.dialog(dialog_ev::learn_move_menu);
}
