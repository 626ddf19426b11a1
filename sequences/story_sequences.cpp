/*
 * Binds the story functions to the entries of the world's story table. The table's type belongs to
 * the world's code, so a caller there can start a story through its entry without including the
 * headers of the sequences. Nothing runs from here until register_stories has copied the table
 * over.
 */
#include "sequences/story_sequences.h"

#include "sequences/gramps.h"
#include "sequences/granny.h"
#include "sequences/guards.h"
#include "sequences/side_conversations.h"
#include "sequences/truck.h"
#include "sequences/zav_lab.h"

// Designated initialisers must follow the order in which story_table declares its members, so a
// new story goes in at its member's place. Some entries differ in name from their function:
// play_white_5 starts tutorial_zav_lab_pt1.
const story_table default_story_sequences = {
    .play_truck_sequence_2 = event_sequence_truck,
    .introduction_granny_part1_outdoor = introduction_granny_part1_outdoor,
    .introduction_granny_part2_indoor = introduction_granny_part2_indoor,
    .gramps_switch = gramps_switch,
    .play_white_5 = tutorial_zav_lab_pt1,
    .border_control = border_control,
    .tutorial_zav_lab_pt2_yes = tutorial_zav_lab_pt2_yes,
    .tutorial_zav_lab_pt2_no = tutorial_zav_lab_pt2_no,
    .granny_explains_stamina_sequence = granny_explains_stamina_sequence,
    .introduction_granny_part3_ending = introduction_granny_part3_ending,
    .event_sequence_radio_guy_did_you_know_no = event_sequence_radio_guy_did_you_know_no,
    .talk_to_scientist1_back_yes = talk_to_scientist1_back_yes,
    .talk_to_scientist1_back_no = talk_to_scientist1_back_no,
    .hide_zav_chip_at_varnels_lab = hide_zav_chip_at_varnels_lab,
    .forest_guard = forest_guard,
    .zone_restricted = zone_restricted,
    .talk_to_scientist1 = talk_to_scientist1,
    .talk_to_scientist1_2 = talk_to_scientist1_2,
    .talk_to_scientist1_back = talk_to_scientist1_back,
    .talk_to_scientist2 = talk_to_scientist2,
    .event_sequence_event_granny_1 = event_sequence_event_granny_1,
    .event_sequence_event_kid = event_sequence_event_kid,
    .event_sequence_dog = event_sequence_dog,
    .event_sequence_trucker = event_sequence_trucker,
    .event_sequence_radio_guy_did_you_know = event_sequence_radio_guy_did_you_know,
    .event_sequence_radio_guy_you_never = event_sequence_radio_guy_you_never,
    .event_sequence_event_picnic_lady_1 = event_sequence_event_picnic_lady_1,
    .event_sequence_green_fruit = event_sequence_green_fruit,
    .event_sequence_other = event_sequence_other,
};

// The assignment replaces the whole table, so an entry set earlier by other code is lost.
void register_stories() { story_sequences = default_story_sequences; }
