#pragma once
#include "gui/gui.h"

// When the player is free, and what waits for it.
//
// The player is free when the keys' owner is the player (keys_owner(), gui/key_owner.h): a world is
// loaded and he has his entity, and nothing holds the keys: no fader or loading screen, no match
// (nor one starting or its intermission), no screen or screen waiting to open, no game dialogue, no
// dialogue box running or keeping its balloon, no story or other event-player question, no pet
// portrait, no top prompt, no chat box and no room editor. The frame loop's key routing hands the
// keys to the player's controller only then, and the questions the server opens on its own open
// only then.
bool player_is_free();
// A world is loaded and he has his entity: he is in the world, though something may hold his keys.
// Before the world a level ordered early gives him his entity with no map yet.
bool world_loaded();

// The questions and menus the server opens on its own wait here, one place for each kind holding
// the last one received, until the player is free: another player's trade or spar invitation
// (quick 10 and 14) and a move offer (quick 18). Each opens whole, its text with its question.
//
// An invitation that would open after its inviter left the world or the level changed is dropped
// (one already open closes with the level: close_with_level in gui/match_start.h).
// A move offer names the player's own moves, so it outlives a level change (the server orders the
// level again after every match).
void keep_invitation(_gui_::invitation_op shows, entity* from);
void keep_move_offer(const char* move);
// The notices and prompts the server opens on its own wait here too, and open one at a time once the
// player is free, after the questions: the received-item notices (12,1), in the order they came, up
// to notices_kept (each names another item, so none is dropped for a later one; past the bound the
// newest is refused with a warning); the level-up (quick 17), the reward prompt (quick 19) and the
// banner (quick 4), the last of each. A level-up during a match so waits until the match has ended.
inline constexpr int notices_kept = 8;
void keep_item_notice(int pocket, const char* name);
void keep_level_up();
void keep_reward();
void keep_banner(const char* text);
// The kinds that wait here, in the order they open once the player is free.
enum class waiting_kind { invitation, move_offer, item_notice, level_up, reward, banner };
inline constexpr waiting_kind waiting_kinds[] = {waiting_kind::invitation, waiting_kind::move_offer,
                                                 waiting_kind::item_notice, waiting_kind::level_up,
                                                 waiting_kind::reward,     waiting_kind::banner};
// Whether a question, notice or prompt waits; of one kind.
bool question_waiting();
bool question_waiting(waiting_kind kind);
// Once a frame, before the hub's update, so a question that opens types from that frame.
void open_waiting_question();
// What opened from here and still shows, unread or unanswered (a notice with pages to come, a
// prompt up, a question not answered), waits again, whole, first of its kind, and opens again once
// the player is free: the server opened it for him to read or answer. A later one of a kind that
// keeps only the last stands instead. What shows of it outside the hub's slots (the top prompt)
// closes. The pages still queued are forgotten here and go with the story the match start ends; a
// match start may call this before or after it empties the event player's queue.
void give_back_open_question();
// A received-item notice that is a passage of a talk or a story (the computer character's text
// (8,1), a story's gift): its pages are queued where the passage stands and read there, and this place
// knows them until they have been read, so a match start that cuts them sends the notice back to wait.
void queue_item_passage(int pocket, const char* name);
// The event that ends a known notice's pages has played (gui_hooks.notice_read).
void notice_read(int number);
// Everything that waits is dropped: a session's end calls this.
void drop_waiting_questions();
