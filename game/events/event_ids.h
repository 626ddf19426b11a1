#pragma once

// The ids of the events, one enum for each group of the queue, named after the builder that queues
// the event or what its handler does. The same name is used where the event is queued and in the
// case that plays it. The numbers are the wire of every story and animation: they never change.
// Ids named inert_<n> are accepted and played as no-ops; nothing queues them.
// An unscoped enum in a namespace: the appends take the id as a number, so a name converts to it.

namespace general_ev {
enum id : signed char {
  travel_scene = 1,  // the travel intermissions: the scene's file, its start x and y, its motion
  travel_motion = 2,
  travel_x = 3,
  travel_y = 4,
  play_sound = 9,
  clear_graphics = 11,
  set_screen_id = 12,
  inert_14 = 14,
  inert_15 = 15,
  inert_17 = 17,
  screen_shake_pos = 18,
  send_action_token = 21,
  conditional_event = 22,
  struck_shake = 23,  // the match's struck effect: the shaker of the text reel and the house editor
  inert_28 = 28,
  title_screen_menu = 29,
  go_to_character_selection_screen = 30,
  go_to_name_screen = 31,
  send_entryway_completed = 32,
  tell_server_world_token_was_completed = 33,
  master_volume = 41,
  wait_for_any_key = 50,
  pause_music = 62,
  resume_music = 63,
  radio_screen = 66,
  item_screen = 67,
  trivia_screen = 68,
  wallet_screen = 69,
  option_screen = 70,
  inert_71 = 71,
  mail_screen = 72,
  contact_screen = 73,
  start_title_screen_from_options = 74,
  start_title_screen = 76,
  set_player_dir = 92,
  set_player_opr = 93,
  clear_effects = 98,
  unskippable_checkpoint = 99,
  queue_level = 100,
  play_music = 101,
  fade_out = 102,
  fade_in = 103,
  sleep = 105,
  free_texture = 111,
  loading_screen = 113,
  skippable_checkpoint = 117,
  post_proc_overrides = 118,
  post_processing_frame = 119,
  post_proc_animation = 120,
  clear_music = 126,
};
}  // namespace general_ev

namespace dialog_ev {
enum id : signed char {
  speech_at_top = 1,  // the speech box at the top of the picture; dialog_speech opens it at the bottom
  dialog_speech = 2,
  clear_dialog = 3,
  color_swap_dialog = 6,
  text_reel = 7,  // the health counter of hp_counter
  game_dialog = 10,
  confirmation_dialog = 11,
  instant_prompt = 15,
  learn_move_menu = 17,
  replace_move_prompt = 18,
  learn_fireball_menu = 19,
  chat_message = 47,
  dialog_controller = 49,  // one action for the dialog controller
  send_message = 50,
  exit_dialog_controller = 51,
  clear_chat = 52,
  wait_for_speech_to_close = 53,
  wait_for_final_speech_letter = 54,
  wait_for_dialog_controller = 55,
  wait_for_end_of_speech_line = 59,
  start_pet = 66,
  wait_for_prompt = 71,
  inert_74 = 74,
  advance_speech = 77,
  trying_to_learn_move = 127,
};
}  // namespace dialog_ev

namespace match_ev {
enum id : signed char {
  set_battle_bg = 1,
  stop_battle_bg = 2,
  battle_bg_tint = 3,
  exit_battle = 4,
  battle_color_swap = 5,
  battle_bg_color = 6,
  remove_doll = 7,
  battle_start_special = 9,
  battle_fade_out = 16,
  out_of_battle = 27,
  create_local_allys = 32,
  inert_33 = 33,
};
}  // namespace match_ev

// Every picture event names the picture slot in its first value.
namespace picture_ev {
enum id : signed char {
  icon_delete = 2,
  color_swap_icon = 4,
  icon_src_rect = 7,
  icon_dst_rect = 10,
  blink = 11,  // the match menu's highlight
  icon_reset = 12,
  flash = 13,  // the critical hit
  struck = 14,
  wash = 15,  // the defeated fighter
  icon_set_colors = 16,
  picture_overlay = 17,
  pulse = 18,  // the power-up
  hide = 19,
  icon_effect = 20,
  add_icon = 21,
};
}  // namespace picture_ev

namespace vfx_ev {
enum id : signed char {
  effect_at_depth_0 = 1,  // a copy of an effect, drawn at depth 0, at depth 1, or at its own depth
  effect_at_depth_1 = 2,
  effect_at_own_depth = 3,
  clear_effects = 4,
  vfx_color_swap = 5,
  add_video_effect = 14,
  wait_for_video_effects = 58,
};
}  // namespace vfx_ev

namespace world_ev {
enum id : signed char {
  inert_1 = 1,
  set_darken = 2,
  start_phaser = 4,
  stop_phaser = 5,
  queue_world = 6,
  inert_10 = 10,
  load_meta = 13,
  world_color_swap = 32,
  set_world_palette = 44,  // played as a no-op
  inert_102 = 102,
  inert_103 = 103,
};
}  // namespace world_ev

namespace camera_ev {
enum id : signed char {
  detach = 1,
  action_snap = 2,
  snap = 4,
  cam_controller = 6,  // a scripted camera move
  init_mode = 7,
  wait_for_camera = 56,
};
}  // namespace camera_ev

// Every entity event but the sequence, the lists and the entryway names an entity's temporary id first.
namespace entity_ev {
enum id : signed char {
  entity_movement = 1,  // an entity sequence
  clear_sequences = 2,
  clear_entities = 3,
  sync_entity_animations = 4,
  add_computer_entity = 5,
  add_computer_entity_relative = 6,
  erase_entity = 7,
  erase_products = 8,
  set_entity_mask = 9,
  entity_set_master = 10,
  entity_release_slave = 11,
  set_entity_color = 12,
  color_swap = 13,
  set_entity_dir = 14,
  set_entity_pos = 15,
  set_entity_expr = 16,
  set_entity_opr = 17,
  jump_ledge = 18,
  use_fishing_rod = 19,
  entity_propel = 20,
  entity_level_up = 21,
  use_bug_net = 22,
  sleep = 23,
  wait_for_entity_events = 57,
  client_to_entryway = 91,
};
}  // namespace entity_ev
