/*
 * Plays short fixed talks: a character found by product turns to the player, then speaks until the
 * player closes the speech. Two talks end in a yes/no question instead. Its answer arrives later
 * as a separate call, so the question and its answer are tied together only by the codes passed to
 * the box. The kid's talk is the one whose words depend on game data, the buffered items.
 */
#include "sequences/side_conversations.h"

#include <string>

#include "game/events/epq.h"
#include "platform/globals.h"
#include "norvane/core/nvl_str.h"
#include "sequences/scene_script.h"

namespace {

// The characters, by product.
constexpr int granny = 212, gramps = 213, scientist1 = 209, scientist2 = 210, kid = 216, professor = 208,
              trucker = 123123, radio_man = 312312, picnic_lady = 321312, fruit_teller = 1231233, other = 123123123;

// The answers of the two questions, as the confirmation menu dispatches them.
constexpr int fruit_yes = 32, fruit_no = 33, radio_yes = 8, radio_no = 9;

constexpr int item_class_shirt = 6;

// The turn comes first because the speech waits for the player; after it, the character would turn
// only once the balloon had closed. A missing character is not turned, but the text still plays.
void talk(int prod, const char* text) {
  scene::face_player(prod);
  scene::say(text);
}

}  // namespace

void event_sequence_event_granny_1() {
  talk(granny, "Don't keep PROF.\nVARNI waiting!\x03He's across the\nstreet, \x1b.");
  epq::clear_dialog();
  // An id of 0 means gramps is not there, and then nobody is turned.
  if (const int id = scene::character(gramps)) epq::set_entity_dir(id, nvn_dir::LEFT);
}

void talk_to_scientist1() {
  talk(scientist1, "I saw a flying\nsaucer once.\x03It hung over the\nfields at night,\x03then it was gone\nin a blink!");
}

void talk_to_scientist1_2() {
  // The literal is split after \x03 because C is a hexadecimal digit: joined, the two would be
  // read as the single character \x3C. The same holds before other texts starting with A to F.
  talk(scientist1, "I'm so hungry.\x03" "Could you get me\nsome fruit from\x03the CROWNBRIDGE\nmart?");
}

void talk_to_scientist1_back() {
  scene::face_player(scientist1);
  scene::ask(question::have_fruit, "You have fruit for\nme?", fruit_yes, fruit_no);
}

void talk_to_scientist1_back_yes() { scene::say("Good!"); }

void talk_to_scientist1_back_no() { scene::say("Too bad!"); }

void talk_to_scientist2() {
  talk(scientist2, "Flying saucers...\x03Where do they\ncome from,\x03I wonder?");
}

void event_sequence_event_kid() {
  scene::face_player(kid);
  bool praised = false;
  // Two shirts in the list give two speeches, in list order, each waited on before the next.
  for (const item& it : cache._data._buffer_items) {
    if (it._type != item_class_shirt) continue;
    // This is a copy, so the upper-casing below leaves the buffered item's name as it was.
    std::string name = scene::field_text(it._name, sizeof it._name);
    for (char& c : name) c = nvl::str::to_upper(c);
    scene::say(("Wow. That's a cool\n" + name + "!").c_str());
    praised = true;
  }
  // Reached with an empty list as well as with one that holds no shirt.
  if (!praised) scene::say("Do you like my\nnew shirt?");
  epq::clear_dialog();
  // Let go as a story lets a character go: he stays the server's.
  if (const int id = scene::character(kid)) epq::set_entity_local_override_off(id);
}

void event_sequence_dog() {
  if (const int id = scene::character(professor)) epq::start_pet(id);
}

void event_sequence_radio_guy_did_you_know() {
  scene::face_player(radio_man);
  scene::ask(question::heard_of_radios, "Have you heard of\nthe new radios?", radio_yes, radio_no);
}

void event_sequence_radio_guy_did_you_know_no() {
  scene::say("The frequency you\ntune decides\x03who you meet.\x03" "Every guest room\nhas such a radio.");
}

void event_sequence_radio_guy_you_never() {
  talk(radio_man, "Have you tried\nyour room's radio?\x03You never know\nwho you'll meet!");
}

void event_sequence_event_picnic_lady_1() {
  talk(picnic_lady, "What a day for a\npicnic!\x03" "Do you like\npicnics, \x1b?");
}

void event_sequence_green_fruit() {
  talk(fruit_teller, "Careful in the\ntall grass.\x03You never know\nwhat hides there.");
}

void event_sequence_trucker() { talk(trucker, "Long road ahead."); }

void event_sequence_other() { talk(other, "Hello there!"); }

void event_sequence_neighbor() { scene::say("Hi, neighbour!"); }

void event_sequence_neighbor2() { scene::say("Nice weather!"); }
