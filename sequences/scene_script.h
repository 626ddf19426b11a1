#pragma once
#include <cstddef>
#include <string>

#include "gui/questions.h"

// What the side scenes share: speeches that wait for the player, questions that hand their answer
// to the confirmation menu, and the characters they address, found by product.
namespace scene {

// Speech bitmasks: an ordinary speech, and a question whose balloon stays for the confirmation.
inline constexpr char speech_mask = 58;
inline constexpr char question_mask = 62;

// One speech, waited on until the player closes it.
void say(const char* text);
// A question: its last letter, then the yes/no box whose answers are the two codes.
void ask(question asked, const char* text, int yes, int no);
// The temporary id of the first entity of the product, 0 when there is none.
int character(int prod);
// The player's own entity's temporary id, 0 without one.
int player_id();
// Turns the character of the product toward the player; nothing when either is missing.
void face_player(int prod);
// A fixed name field as text; the field need not end in a zero.
std::string field_text(const char* field, std::size_t size);

}  // namespace scene
