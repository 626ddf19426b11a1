#pragma once

// The scripted stories the world tokens, the confirmation menu and the map's fixed events start,
// put in by the stories at start-up. An entry none was put in starts nothing.
// Tests put recording stories in their place to see which trigger starts which story.
using story = void (*)();

struct story_table {
  // Started by world tokens.
  story play_truck_sequence_2 = [] {};
  story introduction_granny_part1_outdoor = [] {};
  story introduction_granny_part2_indoor = [] {};
  story gramps_switch = [] {};
  story play_white_5 = [] {};
  story border_control = [] {};

  // Answers of the confirmation menu.
  void (*tutorial_zav_lab_pt2_yes)(int chip) = [](int) {};
  story tutorial_zav_lab_pt2_no = [] {};
  story granny_explains_stamina_sequence = [] {};
  story introduction_granny_part3_ending = [] {};
  story event_sequence_radio_guy_did_you_know_no = [] {};
  story talk_to_scientist1_back_yes = [] {};
  story talk_to_scientist1_back_no = [] {};

  // Fixed events of maps and event rectangles.
  void (*hide_zav_chip_at_varnels_lab)(int token) = [](int) {};
  story forest_guard = [] {};
  story zone_restricted = [] {};

  // Conversations keyed by product.
  story talk_to_scientist1 = [] {};
  story talk_to_scientist1_2 = [] {};
  story talk_to_scientist1_back = [] {};
  story talk_to_scientist2 = [] {};
  story event_sequence_event_granny_1 = [] {};
  story event_sequence_event_kid = [] {};
  story event_sequence_dog = [] {};
  story event_sequence_trucker = [] {};
  story event_sequence_radio_guy_did_you_know = [] {};
  story event_sequence_radio_guy_you_never = [] {};
  story event_sequence_event_picnic_lady_1 = [] {};
  story event_sequence_green_fruit = [] {};
  story event_sequence_other = [] {};
};

extern story_table story_sequences;

// How far the scientist's conversation has come: 0 first meeting, 1 the second, then back.
extern int _do_once;
