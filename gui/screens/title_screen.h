#pragma once
#include <memory>

#include "game/draw/sprite.h"
#include "gui/components/cfm_dialog.h"
#include "gui/components/dialog_matrix.h"
#include "gui/components/qck_dialog.h"
#include "gui/questions.h"

// The title screen after log-in: a small menu over the title scene to continue with the character,
// make a new one or open the options; holding ESC and BACKSPACE adds starting over and logging out,
// each behind a confirmation. While the server is busy a spinner turns and no entry can be chosen.
class title_screen {
 public:
  static constexpr int id = 8;
  static constexpr int extended_menu_frames = 120;

  // Menu and confirmation answers.
  enum : int {
    NEW_PLAYER = 101,
    CONTINUE = 102,
    START_OVER = 103,
    OPTION = 104,
    LOGOUT = 105,
    BACK = 113,
    NO = 118,
  };
  // A confirmation's answer and the two lines restating it in the box under it.
  struct confirmation {
    ::question asked;
    int answer;
    const char* lines[2];
  };
  static constexpr confirmation start_over_question{question::start_over, START_OVER, {"Delete character", "FOREVER?"}};
  static constexpr confirmation logout_question{question::logout, LOGOUT, {"You want to", "logout?"}};
  // The player's state flags that matter here.
  static constexpr char waiting_bit = 0x08;
  static constexpr char character_bit = 0x20;

  static int _extended_menu_timer;
  static std::unique_ptr<dialog_matrix> _matrix_dialog;
  static std::unique_ptr<qck_dialog> _qck_dialog;
  static std::unique_ptr<cfm_dialog> _cfm_dialog;
  static int _loading_timer;
  static sprite _loading;
  static int _it;
  // The wait has dimmed the dialogue colours; the first update after it brings them back.
  static bool _dimmed;

  // arg[0][0] == 1 (back from the options) opens the menu at once, on OPTION.
  explicit title_screen(char** arg);

  static void input();
  static void update(int elapsed);
  static void draw();

  static void open_menu(bool sound);
  static void open_extended_menu();
  static void open_cfm(const confirmation& q);
  static void close_matrix();
  static void close_cfm();
  static void go_to_new_character_screen();
  // Leaves the screen, freeing the menu and the boxes. Safe when nothing is open.
  static void exit_screen();
  static void update_loading();

 private:
  static void confirmation_input();
  static void menu_input();
  static void choose(int answer);
};
