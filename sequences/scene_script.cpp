/*
 * Helpers the scenes share: they show a speech or a question and wait on it, and they look
 * characters up by product for the temporary ids that the event calls take.
 */
#include "sequences/scene_script.h"

#include <cstring>

#include "game/entities/entity.h"
#include "game/entities/entity_lookup.h"
#include "game/events/epq.h"
#include "game/world/player.h"
#include "norvane/core/nvl_coord.h"

namespace scene {

void say(const char* text) {
  epq::dialog_speech(text, speech_mask);
  epq::wait_for_speech_to_close();
}

void ask(question asked, const char* text, int yes, int no) {
  epq::dialog_speech(text, question_mask);
  epq::wait_for_final_speech_letter();
  queue_question_box(asked, yes, no);
}

int character(int prod) {
  const entity* e = get_entity_prod(prod);
  return e ? e->_usci : 0;
}

int player_id() { return player ? player->get_usci() : 0; }

void face_player(int prod) {
  const entity* who = get_entity_prod(prod);
  const entity* own = local_player_entity();
  // The player's own entity may be of this product itself, and it is not turned toward itself.
  if (!who || !own || who == own) return;
  const __nvn_rect<int> from = who->get_rect(), to = own->get_rect();
  const nvn_dir dir = nvl::coord::coordinates_to_dir({from._x, from._y}, {to._x, to._y});
  // With no direction to give, the character keeps facing as before.
  if (dir != nvn_dir::NONE) epq::set_entity_dir(who->_usci, dir);
}

// strnlen stops at size, so a full char[11] without a zero gives 11 characters.
std::string field_text(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace scene
