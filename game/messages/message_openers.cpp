/*
 * Queues the player's standard notices as events: instant prompts with a caller's or a fixed text,
 * and an item notice built from pocket and name, followed by a wait for the speech to close.
 */
#include "game/messages/message_openers.h"

#include <cstdio>

#include "game/events/epq.h"
#include "game/events/event.h"
#include "game/events/event_packer.h"
#include "norvane/os/fault_log.h"

namespace {

constexpr char item_dialog_flags = 0x7A;  // indicator, lower audio, start sound, advance sounds
// Indexed by pocket number; entry 0 is never printed, since pocket 0 takes the other wording.
const char* const pocket_names[4] = {"NULL", "ITEM POCKET", "KEY POCKET", "OTHER POCKET"};

}  // namespace

void open_prompt(const char* text) { events.dialog(dialog_ev::instant_prompt, text ? text : ""); }

void open_reward_prompt() { events.dialog(dialog_ev::instant_prompt, "\x13 ZAV: ATK+ 2\n       DEF+ 2"); }

void client_received_item_dialog(int pocket, const char* name) {
  if (!name) name = "";
  if (pocket < 0 || pocket > 3) {
    log_input_warning(API, 8, 1, "(client_received_item_dialog) unknown pocket (%i).\n", pocket);
    // Must come before the table lookup below: pocket 7, say, is logged and then reads "ITEM
    // POCKET".
    pocket = 1;
  }
  // The event keeps what the speech box can take; longer is cut here.
  char text[__event::str_size];
  // The name goes in twice, so a long one costs the end of the text first. A hex escape takes in
  // any hex digits after it, so wording put right after \x03 must not start with one.
  if (pocket == 0)
    std::snprintf(text, sizeof text, "\x07\x06 received\n%s.\x03%s\nis now implanted\nin \x06.", name, name);
  else
    std::snprintf(text, sizeof text, "\x07\x06 received\n%s.\x03\x06 put the\n%s in\nthe %s.", name, name,
                  pocket_names[pocket]);
  epq::dialog_top(text, item_dialog_flags);
  epq::wait_for_speech_to_close();
}
