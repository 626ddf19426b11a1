#include "gui/questions.h"

#include "game/events/epq.h"
#include "gui/dialog_labels.h"
#include "platform/globals.h"

namespace {

// The answers' labels: only a question reaches them.
constexpr dialog_labels yes_label = {"YES", "JA"};
constexpr dialog_labels no_label = {"NO", "NEJ"};
constexpr dialog_labels sign_label = {"SIGN", "FYLL I"};
// The shop's and the pet keeper's first answers are written in English in both languages.
constexpr dialog_labels buy_answer = {"BUY", "BUY"};
constexpr dialog_labels sell_answer = {"SELL", "SELL"};
constexpr dialog_labels ok_answer = {"OK", "OK"};
// The bed's and the radio's choices are written in English in both languages.
constexpr dialog_labels rest_answer = {"REST", "REST"};
constexpr dialog_labels radio_answer = {"RADIO", "RADIO"};
constexpr dialog_labels mail_answer = {"MAIL", "MAIL"};

// A question's answers: two, the declining one second, or an object's choices (one or two; its list
// adds BACK).
struct answers {
  const dialog_labels* first = nullptr;
  const dialog_labels* second = nullptr;
};
constexpr answers yes_no{&yes_label, &no_label};

// Without a default, the compiler names a question added to the list and left out here.
answers answers_of(question q) {
  switch (q) {
    case question::use_elevator: return {&go_up_label, &back_label};
    case question::buy_item: return {&buy_answer, &back_label};
    case question::sell_item: return {&sell_answer, &back_label};
    case question::adopt_pet: case question::leave_pet: case question::get_pet: case question::release_pet:
      return {&ok_answer, &back_label};
    case question::sign_note: return {&sign_label, &back_label};
    case question::rest_in_bed: return {&rest_answer, nullptr};
    case question::use_radio: return {&radio_answer, &mail_answer};
    case question::count: return {};
    case question::break_rock: case question::use_slide: case question::use_force: case question::use_key:
    case question::use_cart: case question::plant_seed: case question::pluck_fruit: case question::pick_up_item:
    case question::leave_message: case question::talk_question: case question::learn_move:
    case question::stop_learning: case question::delete_move: case question::recycle_item:
    case question::use_item: case question::sport_item: case question::toss_item: case question::remove_contact:
    case question::confirm_name: case question::confirm_character: case question::start_over:
    case question::logout: case question::trade_invitation: case question::spar_invitation:
    case question::familiar_with_stamina: case question::take_zav_chip: case question::have_fruit:
    case question::heard_of_radios:
      return yes_no;
  }
  return {};
}

const char* text(const dialog_labels* l) { return l ? label(*l) : ""; }

}  // namespace

cfm_dialog* make_question_box(question q, int yes_code, int no_code, __nvn_rect<int> rect) {
  return make_cfm_dialog(text(answers_of(q).first), yes_code, text(answers_of(q).second), no_code, rect);
}

void start_question_list(question q, dialog_matrix& list, int first_code, int second_code, char flags,
                         __nvn_rect<int> rect) {
  const answers a = answers_of(q);
  const dialog_matrix_item items[2] = {{static_cast<char>(first_code), text(a.first)},
                                       {static_cast<char>(second_code), text(a.second)}};
  list.reset();
  list.start_matrix(items, a.second ? 2 : 1, flags);
  list.build_dialog(rect);
}

void queue_question_box(question q, int yes_code, int no_code) {
  epq::confirmation_dialog(yes_code, no_code, static_cast<int>(q));
}

cfm_dialog* make_asked_box(int asked, int yes_code, int no_code, __nvn_rect<int> rect) {
  if (asked < 0 || asked >= static_cast<int>(question::count)) return nullptr;
  return make_question_box(static_cast<question>(asked), yes_code, no_code, rect);
}
