#include "sequences/prototype.h"

#include <string>
#include <vector>

#include "game/entities/entity.h"
#include "game/entities/loaded_world.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/draw/icon.h"
#include "animation/match_action_animation_nice.h"
#include "game/match/match_dialog.h"
#include "game/match/match_doll.h"
#include "game/world/player.h"
#include "platform/globals.h"
#include "sequences/scene_script.h"

namespace {

// The stranger who finds the player after the battle, and the two onlookers of the battle.
constexpr int stranger = 1004, onlooker_above = 1002, onlooker_level = 1003;
constexpr int onlooker_product = 206;

constexpr int run = 3;
constexpr int expr_dazed = 7, expr_smile = 6;
// The player's colours once the stranger has named his type.
constexpr int player_primary = 63306, player_secondary = 21278;
// The game menu, whose items the demonstration opens, and the doll's picture slot in the match.
constexpr int game_menu = 3, doll_slot = 5;

constexpr char potion_mask = 42;
constexpr int sound_crit = 38, sound_tumble = 39;
constexpr int finishing_damage = 20;

void picture_card(int slot, const char* path) {
  static const unsigned short colors[4] = {0, 63999, 63999, 63999};
  epq::add_icon(slot, make_icon(path, 0, colors, {0, 0, 160, 144}, {0, 0, 160, 144}, 1, false));
}

// The player's name then the rest of the page, as one text.
void name_speech(const char* rest, char mask) {
  const auto& name = cache._data._client_prof._name;
  epq::dialog_speech((scene::field_text(name, sizeof name) + rest).c_str(), mask);
  epq::wait_for_speech_to_close();
}

void pause_then(void (*step)()) {
  epq::sleep(60);
  step();
}

void menu_down() { epq::dialog_controller_nav(nvn_dir::DOWN); }

// The travel scene: its file, where it starts, how it moves, and how long it plays.
struct intermission {
  const char* scene;
  float x, y;
  float a, b;
};

void play_intermission(const intermission& i, int duration) {
  epq::set_world_palette(8);
  epq::clear_graphics();
  // No builder carries the travel scene's events; they go to the queue as they are.
  events.general(general_ev::travel_scene, i.scene);
  events.general(general_ev::travel_x, &i.x, 1);
  events.general(general_ev::travel_y, &i.y, 1);
  const float motion[2] = {i.a, i.b};
  events.general(general_ev::travel_motion, motion, 2);
  epq::sleep(duration);
}

}  // namespace

void __ember_ending2() { __ember_ending(); }

void __ember_ending() {
  epq::sleep(10);
  __power_couple_departs();
  __ember_arrives();
  __fade_out();
}

void __power_couple_departs() {}

void __ember_arrives() {
  const int own = scene::player_id();
  epq::sleep(120);
  epq::master_volume(0, 2);
  scene::say("Hey, \x1b!\x03" "Are you all\nright?");
  epq::set_entity_expr(own, expr_dazed);
  epq::set_entity_expr(stranger, expr_smile);
  scene::say("You took quite a\nbeating.\x03Here, take these.");
  epq::play_sound(1, 14, 0);
  name_speech(" received\nPOTION x5.\x02", potion_mask);
  name_speech(" put the\nPOTION x5 in\nthe ITEM POCKET.\x02", potion_mask);
  scene::say("Let me show you\nhow to use one.");
  menusss();
  epq::set_entity_opr(own, run);
  epq::set_entity_color(own, player_primary, player_secondary);
  scene::say("I'm a fire\nGLIMMERKIN.\x03Your colour tells\nme you're DAMP.");
  scene::say("GLIMMERKIN(s) can\nhold an item\x03to use in a\nbattle.");
  scene::say("Get a LANE TICKET\nin CROWNBRIDGE\x03TOWN to travel\non.");
  epq::set_entity_dir(stranger, nvn_dir::UP);
}

void menusss() {
  epq::open_menu(game_menu);
  pause_then(menu_down);
  pause_then(menu_down);
  pause_then(epq::dialog_controller_a);
  pause_then(menu_down);
  pause_then(menu_down);
  pause_then(epq::dialog_controller_a);
  pause_then(epq::dialog_controller_a);
  epq::master_volume(0, 2);
  epq::sleep(120);
  epq::dialog_controller_button_b();
  pause_then(epq::dialog_controller_button_b);
}

void __fade_out() {
  epq::sleep(30);
  epq::play_sound(1, 42, 0);
  epq::world_mask(4);
  picture_card(0, "pixels.bmp");
  picture_card(1, "video/copyright/tessaly_large.bmp");
  epq::sleep(200);
  epq::dialog_speech("Thanks for\nplaying!\x02", scene::speech_mask);
}

void __ember_battle_ending() {
  // The finishing move starts once the last letter shows.
  epq::dialog_speech("Finish it with a\nHYPERBLASTER!", scene::speech_mask);
  epq::wait_for_final_speech_letter();
  create_zav_doll();
  match_effect_hyperblaster(1, 1);
  __picture_crit(doll_slot);
  epq::play_sound(1, sound_crit, 0);
  epq::sleep(120);
  __picture_defeated(doll_slot);
  epq::play_sound(1, sound_tumble, 0);
  epq::sleep(120);
  const std::vector<boxer_profile>& others = cache._match._others;
  const std::string name = others.empty() ? "ZAV" : scene::field_text(others.front()._name, sizeof others.front()._name);
  lost_stamina_dialog(name.c_str(), 1, finishing_damage);
  epq::hp_counter(finishing_damage, 0, finishing_damage);
  // The counter rolls down over the stamina text before the next speech takes the box.
  epq::wait_for_final_speech_letter();
  scene::say("The battle is\nover!");
  epq::exit_battle();
}

void __pre_spawn() {
  const entity* own = local_player_entity();
  if (!own) return;
  const __nvn_rect<int> at = own->get_rect();
  epq::add_computer_entity(onlooker_above, onlooker_product, at._x - 16, at._y - 16);
  epq::add_computer_entity(onlooker_level, onlooker_product, at._x - 16, at._y);
  epq::set_entity_dir(onlooker_above, nvn_dir::DOWN);
  epq::set_entity_dir(onlooker_level, nvn_dir::DOWN);
  epq::sync_entity_animations();
}

void __event_train_intermission(int duration) {
  play_intermission({"base/update_intermission/train.tmx", -48, -160, 1, 0}, duration);
}

void __event_airplane_intermission() {
  constexpr int flight = 300;
  play_intermission({"base/update_intermission/plane.tmx", 0, -144, 0, 1}, flight);
}

void about_to_leave() {
  epq::dialog_speech("KESTO, take this\nPOTION.\x03" "Bring it to my\nbrother, please.", scene::speech_mask);
  epq::wait_for_speech_to_close();
}

void __event_leaving_town() {}
