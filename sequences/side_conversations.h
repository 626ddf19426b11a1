#pragma once

// Short talks with townspeople, the scientists and the radio man, started by the product-keyed
// conversation table (check_entity_triggers) and by the answers of their questions.
void event_sequence_event_granny_1();
void talk_to_scientist1();
void talk_to_scientist1_2();
void talk_to_scientist1_back();
void talk_to_scientist1_back_yes();
void talk_to_scientist1_back_no();
void talk_to_scientist2();
// One speech for every item of class 6 in the buffered item list, or a word about his shirt.
void event_sequence_event_kid();
void event_sequence_dog();
void event_sequence_radio_guy_did_you_know();
void event_sequence_radio_guy_did_you_know_no();
void event_sequence_radio_guy_you_never();
void event_sequence_event_picnic_lady_1();
void event_sequence_green_fruit();
void event_sequence_trucker();
void event_sequence_other();
void event_sequence_neighbor();
void event_sequence_neighbor2();
