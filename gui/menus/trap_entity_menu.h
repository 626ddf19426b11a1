#pragma once
#include <memory>

#include "gui/components/cfm_dialog.h"
#include "gui/components/dialog_matrix.h"
#include "gui/questions.h"

class entity;
class speech_dialog;
struct _player_;

// The trap menu: the question an obstacle or a pick-up of the map asks when the player faces it and
// presses X, and the answer. Obstacles and fruit trees queue their question; dialogue event 10 then
// hands the menu id 44 or 45 and the menu shows its YES/NO list. An item asks at once over a
// two-choice box under id 70; a weed only says why the path is shut. Every answer ends the menu.
//
// The object is held weakly; the answers act on the entity the player faces, and on nothing when
// either is gone. The box belongs to the menu in the slot; replacing or ending the menu releases it.
class trap_entity_menu {
 public:
  // Game-dialogue ids: the obstruction's and the fruit tree's lists, an item's list, the item box.
  static constexpr int obstruction_id = 44;
  static constexpr int fruitspawn_id = 45;
  static constexpr int item_list_id = 46;
  static constexpr int item_box_id = 70;

  enum : int { ITEM_YES = 18, ITEM_NO = 19, YES = 117, NO = 118 };

  std::unique_ptr<cfm_dialog> _cfm_box;
  std::weak_ptr<entity> _entity;
  int _usci = 0;
  speech_dialog* _pspeech = nullptr;
  dialog_matrix _matrix;
  bool _close_after_speech = false;
  question _question = question::break_rock;  // the one queued, which its list answers

  trap_entity_menu(speech_dialog* speech, entity* e);

  // Dialogue event 10 gave the menu its id: the YES/NO list shows.
  void open_answer_list();

  // The answers, by id.
  void input_obstruction(entity* player, entity* other);  // 44
  void input_fruitspawn(entity* player, entity* other);   // 45
  void input_item(entity* other);                         // 46
  void input();                                           // 70

  void draw();
  void update(int frames);
  void exit();

 private:
  void ask(const entity& e);
  void fruit_spawn_setup(const entity& tree);
  void item_setup(const entity& item);
  void queue_question(question asked, const char* text, int id);
  // Which answer the list took this frame: YES, NO (Z included), or 0 while it only moved.
  int list_answer();
  // The list's answer ends the menu; NO, and Z with it, hands the object the declined code, on
  // which it does nothing. True for YES on an object still there.
  bool yes_taken(entity* player, entity* other);
  void pick_up_item();
  void box_answer(int code);
  bool question_typing() const;
};

// Registers the menu with the hub: its builder, its routes and the list dialogue event 10 shows.
void register_trap_entity_menu();
