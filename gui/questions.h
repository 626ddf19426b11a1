#pragma once
#include "gui/components/cfm_dialog.h"
#include "gui/components/dialog_matrix.h"
#include "norvane/core/geometry.h"

// Every question the program asks the player. A question is built only by naming its member here:
// the answers' labels live in this unit alone, so a new question joins the list to be asked, and
// the table of answers in the tests walks the list. Of two answers the second is the one that
// declines (NO, BACK); Z, where it backs out of a question, is taken as that answer. An object's
// choices (the bed's REST, the radio's RADIO and MAIL) are its question's answers too, their list
// ending on the BACK it adds.
enum class question : unsigned char {
  // The trap menu, by the object faced.
  break_rock, use_slide, use_force, use_key, use_cart, plant_seed, pluck_fruit, pick_up_item,
  // The object menus.
  rest_in_bed, use_radio, use_elevator, leave_message,
  // A talk: the server's own question, the shop's and the pet keeper's choices.
  talk_question, buy_item, sell_item, adopt_pet, leave_pet, get_pet, release_pet,
  // Another player's invitations.
  trade_invitation, spar_invitation,
  // The move offered, and forgetting one for it.
  learn_move, stop_learning, delete_move,
  // The screens' confirmations.
  recycle_item, use_item, sport_item, toss_item, remove_contact, confirm_name, confirm_character, start_over,
  logout, sign_note,
  // The stories'.
  familiar_with_stamina, take_zav_chip, have_fruit, heard_of_radios,
  count
};

// The question's two-choice box: its first answer reports yes_code, its second no_code.
cfm_dialog* make_question_box(question q, int yes_code, int no_code, __nvn_rect<int> rect);
// The question's answers as a list: the first reports first_code, a second (where the question has
// one) second_code.
void start_question_list(question q, dialog_matrix& list, int first_code, int second_code, char flags,
                         __nvn_rect<int> rect);
// The event player's YES/NO box, queued after the question's text: its answer goes to the menu
// conditions as yes_code or no_code. The event carries the question's number, from which the event
// player has its box made (make_asked_box).
void queue_question_box(question q, int yes_code, int no_code);
// The box of the question numbered asked, as the event player asks for it; none for a number that
// names no question.
cfm_dialog* make_asked_box(int asked, int yes_code, int no_code, __nvn_rect<int> rect);
