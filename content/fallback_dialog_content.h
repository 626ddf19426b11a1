#pragma once

// One line per time of day: 0 morning, 1 day, 2 evening, 3 night. The texts carry the speech
// box's markup (0x03 ends a page, 0x1B stands for the persona word of the player's look).
struct tod_dialogs {
  const char* _tod[4] = {"", "", "", ""};
};

// What a computer character without scripted dialogue says, by product, mood and time of day.
struct fallback_dialog_content {
  static constexpr int products = 285;
  static constexpr int moods = 2;
  static constexpr int times_of_day = 4;

  // Rows are products 0..284, columns moods 0 and 1; both moods share one record.
  static const tod_dialogs* _dialogs[products][moods];

  static void init_dialogs();
  // The line to show; a product, mood or time of day out of range (they come from the server)
  // gives the generic greeting. The text lives for the whole run.
  static const char* get_dialog(int prod, int mood, int tod);
};
