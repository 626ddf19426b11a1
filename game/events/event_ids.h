#pragma once

// The ids of the events, one enum for each group of the queue, named after the builder that queues
// the event or what its handler does. The same name is used where the event is queued and in the
// case that plays it. The numbers are the wire of every story and animation: they never change.
// Ids named inert_<n> are accepted and played as no-ops; nothing queues them.
// An unscoped enum in a namespace: the appends take the id as a number, so a name converts to it.
//
// Each group is a table, a row a kind: X(name, number, story span). The enum and the group's `kinds`
// are made from the one table, so no kind can leave out what a rule needs to know of it.
// The story span: whether the event's effect outlasts the story that queued it (lasts) or ends with
// it (ends). A story cut short (a match start ends it) plays at once the queued events that outlast
// it, so the world keeps what the story would have left (the marks, the release of a figure from its
// master, the removal of figures, the operations, the music's volume target, pause and resumption,
// the camera's mode, the picture's offset, the darkness and colours of the world) and the server gets
// what it is owed (the action tokens, the world tokens completed, the passage's report); the rest only
// shows, sounds, moves or waits, and ends with the story, a master it would have set among them.

#include <cstddef>

enum class story_span : bool { ends, lasts };
struct event_kind {
  signed char id;
  story_span story;
};
template <std::size_t n>
constexpr bool numbers_unique(const event_kind (&kinds)[n]) {
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (kinds[i].id == kinds[j].id) return false;
  return true;
}
#define EVENT_ID(name, number, span) name = number,
#define EVENT_KIND(name, number, span) event_kind{name, story_span::span},

#define GENERAL_EVENTS(X)                                                           \
  /* the travel intermissions: the scene's file, its start x and y, its motion */   \
  X(travel_scene, 1, ends)                                                          \
  X(travel_motion, 2, ends)                                                         \
  X(travel_x, 3, ends)                                                              \
  X(travel_y, 4, ends)                                                              \
  X(play_sound, 9, ends)                                                            \
  X(clear_graphics, 11, ends)                                                       \
  X(set_screen_id, 12, ends)                                                        \
  X(inert_14, 14, ends)                                                             \
  X(inert_15, 15, ends)                                                             \
  X(inert_17, 17, ends)                                                             \
  X(screen_shake_pos, 18, lasts)                                                    \
  X(send_action_token, 21, lasts)                                                   \
  X(conditional_event, 22, ends)                                                    \
  /* the match's struck effect: the shaker of the text reel and the house editor */ \
  X(struck_shake, 23, ends)                                                         \
  X(inert_28, 28, ends)                                                             \
  X(title_screen_menu, 29, ends)                                                    \
  X(go_to_character_selection_screen, 30, ends)                                     \
  X(go_to_name_screen, 31, ends)                                                    \
  X(send_entryway_completed, 32, lasts)                                             \
  X(tell_server_world_token_was_completed, 33, lasts)                               \
  X(master_volume, 41, lasts)                                                       \
  X(wait_for_any_key, 50, ends)                                                     \
  X(pause_music, 62, lasts)                                                         \
  X(resume_music, 63, lasts)                                                        \
  X(radio_screen, 66, ends)                                                         \
  X(item_screen, 67, ends)                                                          \
  X(trivia_screen, 68, ends)                                                        \
  X(wallet_screen, 69, ends)                                                        \
  X(option_screen, 70, ends)                                                        \
  X(inert_71, 71, ends)                                                             \
  X(mail_screen, 72, ends)                                                          \
  X(contact_screen, 73, ends)                                                       \
  X(start_title_screen_from_options, 74, ends)                                      \
  X(start_title_screen, 76, ends)                                                   \
  X(set_player_dir, 92, ends)                                                       \
  X(set_player_opr, 93, lasts)                                                      \
  X(clear_effects, 98, ends)                                                        \
  X(unskippable_checkpoint, 99, ends)                                               \
  X(queue_level, 100, ends)                                                         \
  X(play_music, 101, ends)                                                          \
  X(fade_out, 102, ends)                                                            \
  X(fade_in, 103, ends)                                                             \
  X(sleep, 105, ends)                                                               \
  X(free_texture, 111, ends)                                                        \
  X(loading_screen, 113, ends)                                                      \
  X(skippable_checkpoint, 117, ends)                                                \
  X(post_proc_overrides, 118, ends)                                                 \
  X(post_processing_frame, 119, ends)                                               \
  X(post_proc_animation, 120, ends)                                                 \
  X(clear_music, 126, lasts)

namespace general_ev {
enum id : signed char { GENERAL_EVENTS(EVENT_ID) };
inline constexpr event_kind kinds[] = {GENERAL_EVENTS(EVENT_KIND)};
static_assert(numbers_unique(kinds));
}  // namespace general_ev

#define DIALOG_EVENTS(X)                                                               \
  /* the speech box at the top of the picture; dialog_speech opens it at the bottom */ \
  X(speech_at_top, 1, ends)                                                            \
  X(dialog_speech, 2, ends)                                                            \
  X(clear_dialog, 3, ends)                                                             \
  X(color_swap_dialog, 6, ends)                                                        \
  /* the health counter of hp_counter */                                               \
  X(text_reel, 7, ends)                                                                \
  X(game_dialog, 10, ends)                                                             \
  X(confirmation_dialog, 11, ends)                                                     \
  X(instant_prompt, 15, ends)                                                          \
  X(learn_move_menu, 17, ends)                                                         \
  X(replace_move_prompt, 18, ends)                                                     \
  X(learn_fireball_menu, 19, ends)                                                     \
  X(chat_message, 47, ends)                                                            \
  /* one action for the dialog controller */                                           \
  X(dialog_controller, 49, ends)                                                       \
  X(send_message, 50, ends)                                                            \
  X(exit_dialog_controller, 51, ends)                                                  \
  X(clear_chat, 52, ends)                                                              \
  X(wait_for_speech_to_close, 53, ends)                                                \
  X(wait_for_final_speech_letter, 54, ends)                                            \
  X(wait_for_dialog_controller, 55, ends)                                              \
  X(wait_for_end_of_speech_line, 59, ends)                                             \
  X(start_pet, 66, ends)                                                               \
  X(wait_for_prompt, 71, ends)                                                         \
  X(inert_74, 74, ends)                                                                \
  X(advance_speech, 77, ends)                                                          \
  /* a notice of the waiting place's has been read to its end: its number */           \
  X(notice_read, 80, ends)                                                             \
  X(trying_to_learn_move, 127, ends)

namespace dialog_ev {
enum id : signed char { DIALOG_EVENTS(EVENT_ID) };
inline constexpr event_kind kinds[] = {DIALOG_EVENTS(EVENT_KIND)};
static_assert(numbers_unique(kinds));
}  // namespace dialog_ev

#define MATCH_EVENTS(X)            \
  X(set_battle_bg, 1, ends)        \
  X(stop_battle_bg, 2, ends)       \
  X(battle_bg_tint, 3, ends)       \
  X(exit_battle, 4, ends)          \
  X(battle_color_swap, 5, ends)    \
  X(battle_bg_color, 6, ends)      \
  X(remove_doll, 7, ends)          \
  X(battle_start_special, 9, ends) \
  X(battle_fade_out, 16, ends)     \
  X(out_of_battle, 27, ends)       \
  X(create_local_allys, 32, ends)  \
  X(inert_33, 33, ends)

namespace match_ev {
enum id : signed char { MATCH_EVENTS(EVENT_ID) };
inline constexpr event_kind kinds[] = {MATCH_EVENTS(EVENT_KIND)};
static_assert(numbers_unique(kinds));
}  // namespace match_ev

// Every picture event names the picture slot in its first value.
#define PICTURE_EVENTS(X)          \
  X(icon_delete, 2, ends)          \
  X(color_swap_icon, 4, ends)      \
  X(icon_src_rect, 7, ends)        \
  X(icon_dst_rect, 10, ends)       \
  /* the match menu's highlight */ \
  X(blink, 11, ends)               \
  X(icon_reset, 12, ends)          \
  /* the critical hit */           \
  X(flash, 13, ends)               \
  X(struck, 14, ends)              \
  /* the defeated fighter */       \
  X(wash, 15, ends)                \
  X(icon_set_colors, 16, ends)     \
  X(picture_overlay, 17, ends)     \
  /* the power-up */               \
  X(pulse, 18, ends)               \
  X(hide, 19, ends)                \
  X(icon_effect, 20, ends)         \
  X(add_icon, 21, ends)

namespace picture_ev {
enum id : signed char { PICTURE_EVENTS(EVENT_ID) };
inline constexpr event_kind kinds[] = {PICTURE_EVENTS(EVENT_KIND)};
static_assert(numbers_unique(kinds));
}  // namespace picture_ev

#define VFX_EVENTS(X)                                                          \
  /* a copy of an effect, drawn at depth 0, at depth 1, or at its own depth */ \
  X(effect_at_depth_0, 1, ends)                                                \
  X(effect_at_depth_1, 2, ends)                                                \
  X(effect_at_own_depth, 3, ends)                                              \
  X(clear_effects, 4, ends)                                                    \
  X(vfx_color_swap, 5, ends)                                                   \
  X(add_video_effect, 14, ends)                                                \
  X(wait_for_video_effects, 58, ends)

namespace vfx_ev {
enum id : signed char { VFX_EVENTS(EVENT_ID) };
inline constexpr event_kind kinds[] = {VFX_EVENTS(EVENT_KIND)};
static_assert(numbers_unique(kinds));
}  // namespace vfx_ev

// World event 13, the room's start as a story would queue it, is not built: the room is an order of
// the level like any other (level_order), and no story orders one.
#define WORLD_EVENTS(X)          \
  X(inert_1, 1, ends)            \
  X(set_darken, 2, lasts)        \
  X(start_phaser, 4, ends)       \
  X(stop_phaser, 5, ends)        \
  X(queue_world, 6, ends)        \
  X(inert_10, 10, ends)          \
  X(world_color_swap, 32, lasts) \
  /* played as a no-op */        \
  X(set_world_palette, 44, ends) \
  X(inert_102, 102, ends)        \
  X(inert_103, 103, ends)

namespace world_ev {
enum id : signed char { WORLD_EVENTS(EVENT_ID) };
inline constexpr event_kind kinds[] = {WORLD_EVENTS(EVENT_KIND)};
static_assert(numbers_unique(kinds));
}  // namespace world_ev

#define CAMERA_EVENTS(X)       \
  X(detach, 1, ends)           \
  X(action_snap, 2, ends)      \
  X(snap, 4, ends)             \
  /* a scripted camera move */ \
  X(cam_controller, 6, ends)   \
  X(init_mode, 7, lasts)       \
  X(wait_for_camera, 56, ends)

namespace camera_ev {
enum id : signed char { CAMERA_EVENTS(EVENT_ID) };
inline constexpr event_kind kinds[] = {CAMERA_EVENTS(EVENT_KIND)};
static_assert(numbers_unique(kinds));
}  // namespace camera_ev

// Every entity event but the sequence, the lists and the entryway names an entity's temporary id first.
#define ENTITY_EVENTS(X)                   \
  /* an entity sequence */                 \
  X(entity_movement, 1, ends)              \
  X(clear_sequences, 2, ends)              \
  X(clear_entities, 3, ends)               \
  X(sync_entity_animations, 4, ends)       \
  X(add_computer_entity, 5, ends)          \
  X(add_computer_entity_relative, 6, ends) \
  X(erase_entity, 7, lasts)                \
  X(erase_products, 8, lasts)              \
  X(set_entity_mask, 9, lasts)             \
  X(entity_set_master, 10, ends)           \
  X(entity_release_slave, 11, lasts)       \
  X(set_entity_color, 12, ends)            \
  X(color_swap, 13, ends)                  \
  X(set_entity_dir, 14, ends)              \
  X(set_entity_pos, 15, ends)              \
  X(set_entity_expr, 16, ends)             \
  X(set_entity_opr, 17, lasts)             \
  X(jump_ledge, 18, ends)                  \
  X(use_fishing_rod, 19, ends)             \
  X(entity_propel, 20, ends)               \
  X(entity_level_up, 21, ends)             \
  X(use_bug_net, 22, ends)                 \
  X(sleep, 23, ends)                       \
  X(hold_entity, 25, ends)                 \
  X(let_go_entity, 26, lasts)              \
  X(wait_for_entity_events, 57, ends)      \
  X(client_to_entryway, 91, ends)

namespace entity_ev {
enum id : signed char { ENTITY_EVENTS(EVENT_ID) };
inline constexpr event_kind kinds[] = {ENTITY_EVENTS(EVENT_KIND)};
static_assert(numbers_unique(kinds));
}  // namespace entity_ev

#undef EVENT_ID
#undef EVENT_KIND
