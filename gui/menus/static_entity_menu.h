#pragma once
#include <memory>

#include "gui/components/cfm_dialog.h"
#include "gui/components/dialog_matrix.h"
#include "gui/questions.h"

class entity;
class speech_dialog;

// The object menu: what a fixed object of the map says when the player faces it and presses X. A
// bed, a radio, an elevator and a message board keep id 15 with a list or a two-choice box under
// their question; an examined object, a trash can and a clock only speak.
//
// The object is held weakly: a bed gone from the world takes nobody. The box belongs to the menu in
// the slot; replacing or ending the menu releases it.
class static_entity_menu {
 public:
  static constexpr int menu_id = 15;

  // List and box codes.
  enum : int { RADIO = 11, CLOSE = 12, MAIL = 15, GO_UP = 17, LEAVE_MESSAGE = 21, REST = 105, BACK = 113 };

  dialog_matrix _matrix;
  speech_dialog* _speech = nullptr;
  std::unique_ptr<cfm_dialog> _cfm_box;
  std::weak_ptr<entity> _entity;

  static_entity_menu(speech_dialog* speech, entity* e);

  void draw();
  void input();
  void update(int frames);
  void exit();

 private:
  void open(entity* e);
  void start_bed(entity* bed);
  void start_radio_dialog(entity* radio);
  void open_examine(const entity& object);
  void open_trashcan();
  void start_clock();
  void start_elevator_dialog();
  void start_leave_a_message();
  // The object's question over its list of choices, its answers (the second where it has one), BACK
  // added after them.
  void start_list(question asked, const char* text, int first_code, int second_code, __nvn_rect<int> rect);
  void button_down_item_list(question asked, int code, __nvn_rect<int> rect);
  void box_input();
  void list_input();
  void box_answer(int code);
  void list_answer(int code);
};

// The examine text of the current map's entity element `id`: "null" without a map or such an
// element; at most 511 bytes, with each written "\n" a line break and each "\003" a page break.
void get_exam_str(int id, char (&out)[512]);

// Registers the menu with the hub: its builder and its route.
void register_static_entity_menu();
