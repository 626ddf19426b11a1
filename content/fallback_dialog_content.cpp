/*
 * Builds the table of fallback lines and answers lookups in it. init_dialogs points each product
 * at the shared greeting, lets set_own_lines replace some rows, then copies the first mood's
 * column to the second. get_dialog reads the table and falls back to the greeting when a number is
 * out of range or an entry is null.
 */
#include "content/fallback_dialog_content.h"

#include <deque>

// The pointers own nothing: each leads to the constant greeting or to an element of records.
const tod_dialogs* fallback_dialog_content::_dialogs[products][moods] = {};

namespace {

// The records of the table; a deque keeps their addresses fixed as it grows.
std::deque<tod_dialogs> records;

// Keeps the four pointers without copying the characters, so the texts must outlive the table, as
// string literals do.
const tod_dialogs* make_dialog(const char* morning, const char* afternoon, const char* evening, const char* night) {
  return &records.emplace_back(tod_dialogs{{morning, afternoon, evening, night}});
}
const tod_dialogs* make_dialog(const char* text) { return make_dialog(text, text, text, text); }
// Splits the day in halves: times 0 and 1 get the first text, 2 and 3 the second.
const tod_dialogs* daytime_routine_dialog(const char* daytime, const char* night) {
  return make_dialog(daytime, daytime, night, night);
}
// Here the second text is for time 3 alone; evening still gets the first one.
const tod_dialogs* midnight_routine_dialog(const char* morning, const char* night) {
  return make_dialog(morning, morning, morning, night);
}

// A compile-time constant, so get_dialog can use it even before init_dialogs has run.
constexpr tod_dialogs greeting{{"Good morning!", "Good afternoon!", "Good evening!", "Good night!"}};
// The greeting used when the time of day itself is out of range.
constexpr int generic_tod = 1;

const char* const nice_day =
    "Nice day,\nright?\x03"
    "I'm just taking it\neasy and soaking\x03"
    "up the sun!";

// The characters' own lines, in place of the greeting.
void set_own_lines(const tod_dialogs* (&table)[fallback_dialog_content::products][fallback_dialog_content::moods]) {
  // Only the mood 0 column is written here; init_dialogs carries it over to mood 1. Row numbers
  // must stay below 285, and the highest used is 282.
  table[207][0] = make_dialog("Woof woof!", "Woof woof!", "Woof woof!", "Woof woof!");
  // For product 206, times 0 and 1 give the lines about the WELL, and times 2 and 3 the ones about
  // the dog.
  table[206][0] = daytime_routine_dialog(
      "I saw someone\ncarrying WATER\x03"
      "from the WELL\nlast night.\x03"
      "Strange, huh?",
      "My dog has been\nso jumpy lately.\x03"
      "I bet it's that\nLAB up the road.");
  table[214][0] = daytime_routine_dialog(
      "My daughter got\na new KITE!\x03"
      "She flies it\nall day long.",
      "Time to tidy up\nfor the night.\x03"
      "The LAB sure is\nlively tonight...");
  table[215][0] = daytime_routine_dialog(
      "I hope the wind\npicks up soon!\x03"
      "My KITE needs a\ngood gust.",
      "If only the wind\ncould sweep the\x03"
      "floor for me!");
  table[216][0] = make_dialog(
      "The water in the\nWELL moves\x03"
      "all on its own.\x03"
      "Nobody believes\nme!");
  // The literals are broken after each escape because a hex escape takes in all hex digits that
  // follow. Joined to "even", \x03 would become \x03e, the character '>', and the page end would
  // be lost.
  table[212][0] = make_dialog(
      "Oh \x1b"
      ",\x03"
      "I miss my old home\nsometimes,\x03"
      "but it's not so\nbad, you know?\x03"
      "That's why I made\nthis REST HOME,\x03"
      "so everyone could\nfeel at home,\x03"
      "even when they're\nfar from it!");
  table[213][0] = make_dialog("");
  table[208][0] = make_dialog("text1");
  // Four separate texts go in the order morning, day, evening, night, matching the indexes 0 to 3
  // that get_dialog uses.
  table[209][0] = make_dialog(
      "Morning! Coffee\nfirst,\x03"
      "then science!",
      "The samples act\nstrange today.\x03"
      "Fascinating!",
      "One last test\nbefore dinner.",
      "Working late\nagain...\x03"
      "The LAB never\nsleeps.");
  table[210][0] = make_dialog(
      "Don't touch the\nbuttons, \x1b"
      "!",
      "The machine hums\nlouder by day.",
      "Writing up the\nday's results.\x03"
      "So many numbers!",
      "");
  table[211][0] = make_dialog("VARNEL is in a\ngood mood today.", "Careful! This\nchamber is live.",
                              "The generator\nwarms up at dusk.", "Shh... the test\nis running.");
  table[228][0] = make_dialog("Only those with\nYELLOW TICKET\ncan enter.",
                              "I need to see your\npass.\x03"
                              "No pass, no entry.\x03",
                              "I need to see your\npass.\x03"
                              "No pass, no entry.\x03",
                              "If you don't have\na pass,\x03"
                              "I can't let you\nthrough.");
  table[229][0] = make_dialog(
      "Morning light\nlike this\x03"
      "reminds me of my\nfirst day here.",
      "This bright sun\nreminds me of\x03"
      "summers by the\nRIVER.",
      "Sunsets take me\nback to long\x03"
      "walks home from\nschool.",
      "Under the stars\nI remember\x03"
      "the night we\nmoved here.");
  table[261][0] = make_dialog(
      "An apple a day,\nthey say!\x03"
      "The trees here\nare full of them.");
  table[259][0] = make_dialog(
      "At dusk the BATS\nfly low over\x03"
      "the RIVER. Quite\na sight!");
  table[269][0] = make_dialog(
      "Thirsty? ION\nWATER gets you\x03"
      "going again!");
  table[266][0] = make_dialog("What a nice day\nfor a walk!");
  table[260][0] = make_dialog(
      "No rush, no\nworries.\x03"
      "That's how we do\nit around here.");
  table[265][0] = make_dialog(
      "North of\nOAKRIDGE\x03"
      "the road is\nclosed\x03"
      "for inspection.");
  table[270][0] = make_dialog(
      "Sorry, the\nFOREST is closed.\x03"
      "Come back\nanother time.");
  table[226][0] = make_dialog(
      "Who are you\nagain?\x03"
      "Oh, never mind.");
  table[280][0] = make_dialog(
      "This road is\nclosed for\x03"
      "inspection. Turn\nback, \x1b"
      ".");
  table[281][0] = make_dialog(
      "Everyone in town\nhas a YO-YO\x03"
      "these days!");
  table[282][0] = make_dialog(
      "I heard a RADIO\ncompany\x03"
      "is moving to\ntown soon.");
  table[271][0] = make_dialog(
      "I've seen things\nin that FOREST\x03"
      "you wouldn't\nbelieve.");
  table[225][0] = make_dialog(
      "Welcome to\nOAKRIDGE!\x03"
      "Read the signs,\nthey help.");
  table[218][0] = make_dialog("Mind the floor,\nI just mopped it!");
  table[217][0] = make_dialog(
      "Class starts\nsoon. Don't be\nlate, \x1b"
      "!");
  table[219][0] = make_dialog(
      "Look at my YO-YO!\x03"
      "I can walk the\ndog with it!");
  table[220][0] = make_dialog(
      "Did you do the\nhomework?\x03"
      "Me neither.");
  table[221][0] = make_dialog(
      "Ba-dum-tss!\x03"
      "I'm practising\nfor the show.");
  // At time 2 this product still says it is here for the bats; only time 3 brings the second text.
  table[262][0] = midnight_routine_dialog(
      "I'm here for the\nbats,\x03"
      "but they only fly\nat night.\x03",
      "Bats come out\nat night.\x03"
      "That's why I'm\nhere!\x03");
  table[273][0] = make_dialog("Woof woof!");
  // These five products share one text, yet each call adds a record of its own, so one can be
  // changed without touching the others.
  table[251][0] = make_dialog(nice_day);
  table[252][0] = make_dialog(nice_day);
  table[240][0] = make_dialog(nice_day);
  table[255][0] = make_dialog(nice_day);
  table[279][0] = make_dialog(nice_day);
}

}  // namespace

// The first call leaves records filled, so a later call returns at once. Without that test each
// call would append another full set of records.
void fallback_dialog_content::init_dialogs() {
  if (!records.empty()) return;
  // The greeting goes in first so that products without lines of their own still have an entry.
  for (auto& row : _dialogs) row[0] = &greeting;
  set_own_lines(_dialogs);
  // This must follow set_own_lines: copied any earlier, mood 1 would keep the greeting for
  // products that have their own lines.
  for (auto& row : _dialogs) row[1] = row[0];
}

// The time is checked first because the next fallback indexes the greeting with it. Time 7 gives
// "Good afternoon!", while product 300 at time 2 gives "Good evening!".
const char* fallback_dialog_content::get_dialog(int prod, int mood, int tod) {
  if (tod < 0 || tod >= times_of_day) return greeting._tod[generic_tod];
  // The range tests stand before the table read, so the short-circuit keeps bad numbers from
  // indexing it.
  if (prod < 0 || prod >= products || mood < 0 || mood >= moods || !_dialogs[prod][mood]) return greeting._tod[tod];
  return _dialogs[prod][mood]->_tod[tod];
}
