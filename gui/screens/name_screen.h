#pragma once
#include <memory>

#include "gui/components/cfm_dialog.h"
#include "gui/components/on_screen_keyboard.h"
#include "gui/components/qck_dialog.h"

// The name screen of the introduction: the keyboard in its title mode for a name of seven
// characters, a refusal of names holding a listed word, and a confirmation; YES stores the name,
// sends the finished character (persona, skin and name) and lets the story go on.
class name_screen {
 public:
  static constexpr int id = 7;
  static constexpr int name_max = 7;
  enum : int { YES = 117, NO = 118 };

  static std::unique_ptr<on_screen_keyboard> _on_screen_keyboard;
  static std::unique_ptr<qck_dialog> _qck_dialog;
  static std::unique_ptr<cfm_dialog> _cfm_dialog;

  // Opens on an empty name, freeing what an earlier opening left.
  name_screen();

  static void input();
  static void update(int elapsed);
  static void draw();

  // Asks whether the typed name is the player's, restating it in the box under the question.
  static void open_cfm();
  static void complete();
  static void close_cfm();
  // Queues the action token 1 with persona, skin, the name's length and the name; it leaves when
  // the event player plays it.
  static void send_introduction_result(const char* name);

 private:
  static void confirmation_input();
};
