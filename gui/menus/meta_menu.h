#pragma once
#include "game/draw/animatron.h"
#include "gui/components/dialog_matrix.h"

class speech_dialog;
struct _housing_;
struct housing_item;

// The housing menu, opened on a placed computer in the room: ITEM lists the room's furniture, where
// X equips or unequips a piece for the editor's bar; USE starts the room editor. While the editor
// runs the menu stays the hub's game dialogue, draws nothing and hands it the keys.
class meta_menu {
 public:
  static constexpr int id = 28;
  static constexpr char use_entry = 124;
  static constexpr char item_entry = 125;
  static constexpr char furniture_entry = 126;

  bool _running = false;
  dialog_matrix _matrix;
  _housing_* _meta = nullptr;
  animatron _equip_mark;
  // Set as the furniture list is made: an empty room's list holds BACK alone, no furniture entry.
  bool _listing_furniture = false;

  // The speech box is not used.
  meta_menu(speech_dialog* box, _housing_* editor);

  void open_menu();
  // One entry per item of the room, in the room's order, labelled with the first five letters of
  // its image's name. The cursor stays where it was.
  void make_obj_list();
  // Every item with the same image changes; the server hears of the given one only.
  void toggle_equipped(housing_item* item);
  // The room came again, its items perhaps reordered or gone: the furniture list is built from them
  // with its cursor on the entry it was on, or the menu closes once that entry has gone.
  void room_changed();
  void input();
  void draw();
  void update(int) {}
  void exit();

 private:
  bool listing_furniture() const;
  void draw_equip_marks();
};
