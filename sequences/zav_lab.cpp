/*
 * Plays the lab scene in which the professor hands over a CD-ROM and lets the player choose one of
 * three chips. The first part walks both characters through fixed steps and ends by completing the
 * lab's world token. Looking at a chip then asks a question, and its answer comes back as a
 * separate call, with the chip named by a choice number. A yes removes the chip from the table,
 * plays the colour show and completes the tokens. The chips' colours serve twice: to find the chip
 * entity here and to hide it when a lab is loaded.
 */
#include "sequences/zav_lab.h"

#include <cstdio>

#include "content/world_tokens_content.h"
#include "game/entities/entity.h"
#include "game/entities/entity_lookup.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "gui/player_free.h"
#include "game/world/player.h"
#include "gui/questions.h"
#include "game/world/world.h"
#include "game/world/world_tokens.h"
#include "sequences/scene_script.h"

// Added to 232 in lab_x and lab_y: -168 + 232 = 64, so the professor's place is (64, 64).
int ox = -168, oy = -168;

namespace {

constexpr int professor = 208, zav_chip = 53;
constexpr char run = entity::OPR_RUN;
constexpr int implanted = 0, key_pocket = 2;
constexpr int no_answer = 5;
constexpr int lab_token = 6, chip_token = 7;
constexpr unsigned char interactable = 0x04;  // mask byte 0

// The three chips on the lab's table, by the choice the confirmation hands over.
struct chip_kind {
  // The three chips share product 53, so this colour is what tells their entities apart.
  unsigned short colour;
  // The one byte sent with the action token to name the chip taken.
  char token_byte;
  const char* name;
  const char* word;
  // Matched by __player__changes__color to pick the shade; it is not the choice number: choice 1
  // is blue, whose type is 6.
  int type;
};
const chip_kind blue = {18078, 'b', "BLUE", "brilliant", 6};
const chip_kind red = {62480, 'r', "RED", "intense", 5};
const chip_kind green = {9080, 'g', "GREEN", "dynamic", 7};

// Null for an unknown choice, which the caller must test before using the chip.
const chip_kind* chip_by_choice(int choice) {
  switch (choice) {
    case 1: return &blue;
    case 2: return &red;
    case 3: return &green;
    default: return nullptr;
  }
}

int lab_x() { return ox + 232; }
int lab_y() { return oy + 232; }

using scene::say;

// Waits for the movement to end, so steps written one after another play in turn. To move two
// characters at once, queue both movements and wait once.
void walk(int who, int dx, int dy) {
  epq::entity_movement_event_relative(who, who, run, dx, dy);
  epq::wait_for_entity_events();
}

void face_and_wait(int who, nvn_dir dir, int frames) {
  epq::set_entity_dir(who, dir);
  epq::sleep(frames);
}

// The professor fetches the three devices from the shelf and shows them off.
void show_the_devices(int prof, int p) {
  walk(p, 0, -16);
  epq::set_entity_dir(p, nvn_dir::LEFT);
  walk(prof, 0, 32);
  // Both movements are queued before the single wait, so the player and the professor walk side by
  // side.
  epq::entity_movement_event_relative(p, p, run, 16, 0);
  epq::entity_movement_event_relative(prof, prof, run, 16, 0);
  epq::wait_for_entity_events();
  epq::set_entity_dir(p, nvn_dir::DOWN);
  walk(prof, 48, 0);
  epq::set_entity_dir(p, nvn_dir::RIGHT);
  walk(prof, 0, -32);
  face_and_wait(prof, nvn_dir::LEFT, 200);
  walk(prof, 0, -16);
  face_and_wait(prof, nvn_dir::LEFT, 200);
  walk(prof, 0, -16);
  face_and_wait(prof, nvn_dir::LEFT, 400);
  say("Here they are.\x02");
  face_and_wait(prof, nvn_dir::DOWN, 200);
  epq::entity_propel(prof, nvn_dir::UP);
  epq::sleep(400);
  // The relative walks above add up to 64 in x and -32 in y, taking the professor from (64, 64) to
  // (128, 32). No walk leads back, so he is placed at the start again between the two propels.
  epq::set_entity_pos(prof, lab_x(), lab_y());
  epq::entity_propel(prof, nvn_dir::DOWN);
  epq::sleep(400);
  epq::set_entity_dir(p, nvn_dir::UP);
  epq::set_entity_dir(prof, nvn_dir::DOWN);
  say("These devices will\nhelp you reach new\nheights!\x02");
  say("\x06, go\nselect one!\x02");
}

}  // namespace

// The ids are copied out of the entities at once, and the steps below work with these ids alone.
void tutorial_zav_lab_pt1() {
  const entity* found = get_entity_prod(professor);
  const entity* own = local_player_entity();
  if (!found || !own) return;
  const int prof = found->_usci, p = own->_usci;

  epq::add_computer_entity(prof, professor, lab_x(), lab_y());
  epq::set_entity_dir(prof, nvn_dir::UP);
  // Both overrides are switched on before the first walk and off again at the very end; a return
  // added in between would have to switch them off too.
  epq::set_entity_local_override_on(prof);
  epq::set_entity_local_override_on(p);
  epq::set_entity_pos(p, 128, 160);
  walk(p, 0, -16);
  epq::send_action_token("\x02", nullptr, 0);
  epq::send_entryway_completed();
  for (const int2 at : {int2{128, 112}, int2{64, 112}, int2{64, 80}}) {
    epq::entity_movement_event_absolute(p, run, at._x, at._y);
    epq::wait_for_entity_events();
  }
  epq::sleep(200);
  face_and_wait(prof, nvn_dir::DOWN, 200);
  epq::set_entity_expr(prof, entity::EXPR_EXCLAMATION);
  epq::sleep(200);
  say("PROF.VARNI: Ah!\x02\x06, right?\x02My friend KURT\nradioed me.\x02He found something\nodd out there.\x02");
  // This step of 16 is undone by the -16 below. show_the_devices moves him relative to where he
  // stands, so the two must stay equal.
  walk(prof, 16, 0);
  face_and_wait(prof, nvn_dir::UP, 200);
  epq::dialog_speech("He needs this\nCD-ROM,\x02but i'm stuck here\nin the lab.\x02");
  epq::wait_for_speech_to_close();
  walk(prof, -16, 0);
  face_and_wait(prof, nvn_dir::DOWN, 60);
  queue_item_passage(key_pocket, "CD-ROM");
  say("Could you take it\nto KURT for me?\x02Have him write his\nfindings on it.\x02");
  say("I also have three\npieces of tech\x02that need testing.\x02");
  show_the_devices(prof, p);
  epq::tell_server_world_token_was_completed(lab_token);
  epq::set_entity_opr(p, run);
  epq::set_entity_local_override_off(prof);
  epq::set_entity_local_override_off(p);
}

// The yes codes 3, 4 and 2 are for the confirmation box and differ from the choices 1 to 3 that
// tutorial_zav_lab_pt2_yes takes. Chip 3 asks about SOUND and green, with yes code 4.
void tutorial_zav_lab_pt2(char chip) {
  const char* type = chip == 1 ? "DAMP" : chip == 3 ? "SOUND" : "HEAT";
  const char* colour = chip == 1 ? "blue" : chip == 3 ? "green" : "red";
  const int yes = chip == 1 ? 3 : chip == 3 ? 4 : 2;
  char text[64];
  // The longest text, with SOUND and green, has 38 characters and fits the 64 of the buffer.
  std::snprintf(text, sizeof text, "You'll take\n%s,\x02the %s\nZAV CHIP?", type, colour);
  scene::ask(question::take_zav_chip, text, yes, no_answer);
}

void ask_about_chip_while_open(char chip) {
  if (const world_token_condition* t = get_player_world_token(chip_token); t && t->_status == 0)
    tutorial_zav_lab_pt2(chip);
}

void tutorial_zav_lab_pt2_yes(int choice) {
  const chip_kind* chip = chip_by_choice(choice);
  if (!chip) return;
  // The question's box goes first, even where the professor or the player has gone and nothing
  // more plays: a box left up would hold the keys for good.
  epq::clear_dialog();
  // Looked up afresh, since the question was asked in an earlier call and either character may
  // have gone since.
  const entity* found = get_entity_prod(professor);
  if (!found || !local_player_entity()) return;
  const int prof = found->_usci;

  epq::add_computer_entity(prof, professor, lab_x(), lab_y());
  epq::set_entity_local_override_on(prof);
  epq::send_action_token("\x06", &chip->token_byte, 1);
  // The chip may already be off the table; the rest of the scene plays all the same.
  if (const entity* on_table = get_entity(zav_chip, chip->colour)) epq::erase_entity(on_table->_usci);
  __player__changes__color(0, chip->type);
  say("Great choice!\x02");
  char text[64];
  std::snprintf(text, sizeof text, "%s ZAV CHIP", chip->name);
  queue_item_passage(implanted, text);
  // The longest word, brilliant, makes 51 characters, within the buffer's 64.
  std::snprintf(text, sizeof text, "This ZAV CHIP will\ngive you some\n%s powers!\x02", chip->word);
  say(text);
  epq::sleep(200);
  say("KURT is waiting\nup north.\x02Go through the\ngate to find him!\x02");
  epq::tell_server_world_token_was_completed(lab_token);
  epq::tell_server_world_token_was_completed(chip_token);
}

void tutorial_zav_lab_pt2_no() {
  epq::clear_dialog();
  say("Consider it\nthoroughly.\x02Your ZAV CHIP is\nimportant.\x02");
}

void __player__changes__color(int, int type) {
  const entity* own = local_player_entity();
  if (!own) return;
  struct shade {
    unsigned short skin, red, green, blue;
  };
  // A row holds a skin colour and its shade for each chip type: skin 63292 with type 5, the red
  // chip, gives 62561.
  static constexpr shade shades[] = {
      {63306, 62761, 9080, 21278},
      {63292, 62561, 9080, 11718},
      {47000, 49640, 2841, 11718},
  };
  // Stays 0 for a skin outside the table or an unknown type, and the show then runs with 0.
  unsigned short colour = 0;
  for (const shade& s : shades)
    if (s.skin == own->_sprite._root_colors[2])
      colour = type == red.type ? s.red : type == green.type ? s.green : type == blue.type ? s.blue : 0;
  const int p = own->_usci;
  epq::entity_level_up(p, colour);
  epq::play_sound(1, 30, 8);
  epq::sleep(120);
  epq::set_entity_opr(p, run);
  events.dialog(dialog_ev::wait_for_prompt);
}

void hide_zav_chip_at_varnels_lab(int token) {
  const unsigned short colour = token == 17 ? red.colour : token == 18 ? green.colour : token == 19 ? blue.colour : 0;
  // Colour 0 stands for a token that is none of the three, so no entity is ever compared with it.
  if (colour == 0 || !world) return;
  for (const std::shared_ptr<entity>& e : world->_entities) {
    if (e->_prod != zav_chip || e->_sprite._root_colors[1] != colour) continue;
    e->_mask[1] |= entity::M1_HIDDEN;
    // The operator ~ widens to int, so the cast brings the value back to the byte 0xFB, which
    // clears this one bit and keeps the others.
    e->_mask[0] &= static_cast<unsigned char>(~interactable);
  }
}
