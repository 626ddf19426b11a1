#pragma once
#include <SDL.h>

#include "game/events/level_order.h"
#include "norvane/core/nvn_dir.h"

class entity;
enum class holder : unsigned char;
struct icon;
struct video_effect;
struct post_processing_effect;
struct post_processing_animation;
struct __event;

// The event builders: each turns its arguments into one event and appends it to `events`. Values
// and texts are copied; the objects a builder makes travel with the event; add_icon and
// add_video_effect hand over the caller's object, which the queue then owns.
struct epq {
  // Timing, sound and screen.
  static void sleep(int duration);
  static void wait_for_any_key();
  static void play_music(int sound_id, char mask);
  static void play_sound(int channel, int id, char mask);
  static void master_volume(int volume, int target);
  static void pause_music();
  static void resume_music();
  static void fade_out(char mask);
  static void fade_in(char mask);
  static void loading_screen(int time, char mask);
  static void screen_shake_pos(int x, int y);
  static void clear_graphics();
  static void clear_effects();
  static void free_texture(const char* filepath);
  static void unskippable_checkpoint();
  static void skippable_checkpoint();
  static void start_title_screen();
  static void start_title_screen(float from_options);
  static void go_to_name_screen();
  static void go_to_character_selection_screen();
  static void send_entryway_completed();
  static void tell_server_world_token_was_completed(int id);
  // The token is the first byte of keyword; at most 17 bytes of str travel, a longer text is cut.
  static void send_action_token(const char* keyword, const char* str, int len);
  // Post-processing: one pair of rectangles of the 160 x 144 picture, a frame, or an animation;
  // the event carries its own copy. invert is passed on and not used.
  static void post_proc(SDL_Rect src, SDL_Rect dst);
  static void post_proc(SDL_Rect src, SDL_Rect dst, bool invert);
  static void post_processing_frame(const post_processing_effect& split);
  static void post_proc_animation(const post_processing_animation& seq);

  // Speech, prompts and interface.
  static void dialog_speech(const char* str);
  static void dialog_speech(const char* str, char bitmask);
  static void dialog_top(const char* str, char bitmask);
  static void clear_dialog();
  static void advance_speech();
  static void wait_for_speech_to_close();
  static void wait_for_final_speech_letter();
  static void wait_for_end_of_speech_line();
  static void clear_chat();
  // The YES/NO box of the interface's question numbered asked: its answers report a and b.
  static void confirmation_dialog(int a, int b, int asked);
  static void start_pet(int pet);
  static void trying_to_learn_move(int i, const char* str);
  static void open_menu(int menu);
  static void dialog_controller_nav(int dir);
  static void dialog_controller_a();
  static void dialog_controller_button_b();
  static void clear_match();
  static void hp_counter(int prev_hp, int new_hp, int max_hp);

  // Match.
  static void set_battle_bg(int id);
  static void stop_battle_bg();
  static void battle_bg_tint(float r, float g, float b, float a);
  static void exit_battle();
  static void battle_color_swap(int x);
  static void remove_doll();
  static void battle_fade_out();
  static void out_of_battle();

  // Pictures and video effects; index is a picture slot, 0 to 19.
  static void add_icon(int index, icon* i);
  static void icon_delete(int index);
  static void icon_reset(int index);
  static void icon_effect(int index, int effect);
  static void color_swap_icon(int index, int i);
  static void icon_set_colors(int index, int a, int b, int c, int d);
  static void icon_src_rect(int index, int x, int y, int w, int h);
  static void icon_dst_rect(int index, int x, int y, int w, int h);
  static void picture_overlay(int index, const char* src, int color, float vx, float vy);
  static void add_video_effect(video_effect* ve);
  static void vfx_color_swap(int i);
  static void wait_for_video_effects();

  // World and camera.
  // The level event, world event 6 with the order's level and target, at the back of the queue.
  // Which order waits, and where, is decided by take_level_order alone.
  static void queue_world(level_order order);
  // A queued level event made to carry another order, in its place.
  static void reorder(__event& e, level_order order);
  // The order a queued level event carries; empty for any other event.
  static level_order queued_order(const __event& e);
  static void world_color_swap(int cs);
  static void set_world_palette(int chart);
  static void start_phaser();
  static void stop_phaser();
  static void world_mask(int set);
  static void cam_controller(unsigned char opr, int start_x, int start_y, int end_x, int end_y);
  static void cam_pos(int x, int y);

  // Entities, by the server's temporary ids.
  static void entity_movement_event_absolute(long long temp_id, char opr, int x, int y);
  static void entity_movement_event_relative(long long this_id, long long other_id, char opr, int x, int y);
  static void sync_entity_animations();
  static void wait_for_entity_events();
  static void add_computer_entity(int temp_id, int prod, int x, int y);
  static void add_computer_entity_relative(int this_id, int prod, int x, int y, int other_id);
  static void erase_entity(int temp_id);
  static void set_entity_mask(int temp_id, int index, int mask);
  // A story's hold on a figure, through its holder: held and stand-in, each bit given back on its
  // end as the hold found it.
  static void set_entity_local_override_on(int id);
  static void set_entity_local_override_off(int id);
  // The figure's holder ended when it is `by`; nothing when another holds it.
  static void let_go_entity(int temp_id, holder by);
  static void entity_set_master(int this_id, int other_id);
  static void entity_release_slave(int temp_id);
  static void set_entity_color(int temp_id, int primary, int secondary);
  static void set_entity_dir(int temp_id, nvn_dir direction);
  static void set_entity_pos(int temp_id, int x, int y);
  static void set_entity_expr(int temp_id, int expr);
  static void set_entity_opr(int temp_id, int opr);
  static void entity_propel(int temp_id, nvn_dir direction);
  static void entity_level_up(int temp_id, unsigned short new_color);
  // (0, 0) asks for the entryway under the player.
  static void client_to_entryway(int x, int y);
};

// The world operations entity events use. add_event_entity asks the world for an entity like the
// description e and then destroys e; entity_sleep puts the entity to bed in the lowest bed of the
// map, when both exist.
void add_event_entity(entity* e);
void entity_sleep(int temp_id);
