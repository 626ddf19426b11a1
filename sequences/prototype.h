#pragma once

// The battle prototype's scenes, its ending card, the travel intermissions and two errand scenes.
// Only the developer keys reach the ending; the rest wait for a caller.

// The end of the prototype: the fire GLIMMERKIN arrives after the battle, then the closing card.
void __ember_ending2();
void __ember_ending();
void __power_couple_departs();
void __ember_arrives();
// Shows how to use an item by driving the game menu with queued key presses.
void menusss();
void __fade_out();
// The battle's scripted finish: the finishing move, the opponent beaten, the stamina counter.
void __ember_battle_ending();
// Two onlookers one tile left of the player, above and level with him.
void __pre_spawn();

// The travel intermissions: the scene file and its offsets, then a wait of duration frames.
void __event_train_intermission(int duration);
void __event_airplane_intermission();

void about_to_leave();
void __event_leaving_town();
