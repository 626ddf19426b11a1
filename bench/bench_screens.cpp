// The full-screen views, one frame each as the hub gives it (a key, the input, the update, the
// drawing onto the picture); beside them a bare SDL_BlitScaled of the picture at pixel size 6, the
// reference for a frame's present, measured in the same run.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bare_present.h"
#include "game/events/screen_transitions.h"
#include "content/anim_content.h"
#include "platform/fonts.h"
#include "game/events/core_controller.h"
#include "game/events/event_packer.h"
#include "game/net/exchange.h"
#include "platform/globals.h"
#include "gui/gui.h"
#include "game/messages/account_messages.h"
#include "game/messages/receive_table.h"
#include "gui/screens/chat_screen.h"
#include "gui/screens/item_rows.h"
#include "gui/screens/contact_screen.h"
#include "gui/screens/item_screen.h"
#include "gui/screens/map_screen.h"
#include "gui/screens/name_screen.h"
#include "gui/screens/new_character_screen.h"
#include "gui/screens/note_screen.h"
#include "gui/screens/options_screen.h"
#include "gui/screens/puzzle_screen.h"
#include "gui/screens/radio_screen.h"
#include "gui/screens/recycle_screen.h"
#include "gui/screens/slots_screen.h"
#include "gui/screens/trade_screen.h"
#include "gui/screens/trivia_screen.h"
#include "gui/screens/wallet_screen.h"
#include "bench/tile_screen.h"
#include "content/trivia_content.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "norvane/hd_timer.h"
#include "norvane/file_formats/tileset.h"
#include "norvane/core/palette.h"
#include "platform/input.h"
#include "norvane/core/packet.h"
#include "norvane/core/packet_explorer.h"
#include "platform/preferences.h"
#include "shared/product.h"
#include "shared/product_paths.h"
#include "tests/kit/box_images.h"
#include "tests/kit/item_screen_images.h"
#include "tests/platform/program_folder.h"

namespace {

void press(SDL_Scancode code) {
  SDL_Event e{};
  e.type = e.key.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = code;
  nvl::input::keyboard_down_event(e);
}

// What every screen's frame stands on: a program folder with the box images, the picture at
// pixel size 1 and the font tables.
struct screen_stage {
  program_folder folder;
  pixel_kit::video_session session{1};

  screen_stage() {
    if (!session.ok) return;
    __FONT_NORMAL();
    pixel_kit::write_box_images();
  }
};

// One key handed to a screen's input, in a frame of its own.
template <class screen>
void key_to(SDL_Scancode code) {
  nvl::input::clear();
  press(code);
  screen::input();
}

// Frames of a screen that stands as its keys left it: its input, its update and its drawing.
template <class screen>
void standing_frames(benchmark::State& state) {
  for (auto _ : state) {
    screen::input();
    screen::update(1);
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    screen::draw();
  }
}

// Frames of a screen that takes the same key every frame: the key, its input, its update and its drawing.
template <class screen>
void moving_frames(benchmark::State& state, SDL_Scancode code) {
  for (auto _ : state) {
    key_to<screen>(code);
    screen::update(1);
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    screen::draw();
  }
  nvl::input::clear();
}

// The options screen revealed, its arrow moving down a row every frame (passing over the disabled row
// and wrapping round), all eight rows, the arrow and the disabled row's second drawing shown.
void BM_options_frame(benchmark::State& state) {
  screen_stage stage;
  if (!stage.session.ok) return state.SkipWithError("no video");
  options_screen screen(nullptr);
  for (int i = 0; i < options_screen::reveal_frames; ++i) options_screen::update(1);
  moving_frames<options_screen>(state, SDL_SCANCODE_DOWN);
}
BENCHMARK(BM_options_frame)->Unit(benchmark::kMicrosecond);

// The name screen with a full name typed and the question and the YES/NO box open: its busiest
// picture, the keyboard's pane under both boxes.
void BM_name_screen_frame(benchmark::State& state) {
  screen_stage stage;
  if (!stage.session.ok) return state.SkipWithError("no video");
  name_screen screen;
  *name_screen::_on_screen_keyboard = on_screen_keyboard(on_screen_keyboard::TITLE, name_screen::name_max, "ANNABEL");
  // The starting text leaves the selector on its first key: BACKSPACE puts it on END, a second takes END.
  for (int i = 0; i < 2; ++i) key_to<name_screen>(SDL_SCANCODE_BACKSPACE);
  if (!name_screen::_cfm_dialog) return state.SkipWithError("no question");
  nvl::input::clear();
  standing_frames<name_screen>(state);
  name_screen::close_cfm();
  name_screen::_on_screen_keyboard.reset();
}
BENCHMARK(BM_name_screen_frame)->Unit(benchmark::kMicrosecond);

// A picture of its size with every pixel in a colour slot.
void plain(const char* path, int w, int h) {
  std::vector<unsigned char> px(static_cast<size_t>(w * h));
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i % 4 + 1);
  pixel_kit::write_image(path, w, h, px);
}

// The new character screen's pictures at their sizes.
void write_new_character_images() {
  plain("dialog/new_player_screen.bmp", 160, 144);
  for (const char* path : {"dialog/symbols/male.bmp", "dialog/symbols/female.bmp", "dialog/arrow_right.bmp",
                           "dialog/symbols/arrow_u.bmp", "dialog/symbols/arrow_d.bmp", "dialog/symbols/arrow_l.bmp",
                           "dialog/symbols/arrow_r.bmp"})
    plain(path, 8, 8);
  plain("dialog/symbols/kb_bksp.bmp", 24, 8);
  plain("font/inst.bmp", 130, 16);
  plain(get_miniature_path(shared::get_prod(190)).c_str(), 32, 16);
}

// The new character screen revealed, with "Is that you?" open over it: the scene, the hint bar,
// the marks, the rows, the walking figure and both boxes, every layer it draws.
void BM_new_character_frame(benchmark::State& state) {
  screen_stage stage;
  if (!stage.session.ok) return state.SkipWithError("no video");
  write_new_character_images();
  anim_content::init_animations();
  new_character_screen screen;
  for (int i = 0; i < new_character_screen::reveal_frames; ++i) new_character_screen::update(1);
  key_to<new_character_screen>(SDL_SCANCODE_X);
  if (!new_character_screen::_cfm_dialog) return state.SkipWithError("no question");
  nvl::input::clear();
  standing_frames<new_character_screen>(state);
  new_character_screen::close_cfm();
}
BENCHMARK(BM_new_character_frame)->Unit(benchmark::kMicrosecond);

// The chat entry screen over five rows of the chat log with the full 36 characters typed, its
// selector moving right every frame.
void BM_chat_entry_frame(benchmark::State& state) {
  screen_stage stage;
  if (!stage.session.ok) return state.SkipWithError("no video");
  __FONT_CHAT();
  create_gui();
  for (int i = 0; i < chat_dialog::shown_rows; ++i)
    gui->_chat_dialog.add_message("HENDRIK", "WELCOME TO THE VILLAGE", 62400);
  chat_screen screen(nullptr);
  // A starting text is a scratch slot's 31 bytes at most: the full 36 are given to the keyboard itself.
  chat_screen::_osk =
      on_screen_keyboard(on_screen_keyboard::COUNTER, chat_screen::text_max, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  moving_frames<chat_screen>(state, SDL_SCANCODE_RIGHT);
  chat_screen::_osk = on_screen_keyboard();
  destroy_gui();
}
BENCHMARK(BM_chat_entry_frame)->Unit(benchmark::kMicrosecond);

// The wallet card on its items page after its opening, both items glittering: the card, the texts,
// the portrait, the two item pictures and both glitters every frame.
void BM_wallet_card_frame(benchmark::State& state) {
  screen_stage stage;
  if (!stage.session.ok) return state.SkipWithError("no video");
  __FONT_CHAT();
  plain("dialog/wallet_screen.bmp", 160, 176);
  plain("dialog/tickets.bmp", 64, 32);
  plain("dialog/symbols/divine_spark.bmp", 8, 8);
  plain(get_player_portrait_path(190, 0), 56, 56);
  plain("portrait/item/yoyo.bmp", 16, 16);
  plain("portrait/item/chip_01.bmp", 16, 16);
  plain("effects/item_glitter.bmp", 40, 40);
  wallet_screen screen;
  wallet_data wd;
  std::snprintf(wd._nickname, sizeof wd._nickname, "BERTHOLD1");
  wd._product_key = 123456789012;
  wd._money = 5;
  wd._mask = 0x02;
  wd._product = 190;
  wd._bow_item = {._id = 203, ._name = "YOYO", ._mask = 0x40};
  wd._chip_item = {._id = 4, ._name = "CHIP", ._mask = 0x40};
  wallet_screen::update_wd(wd);
  for (int i = 0; i < wallet_screen::open_frames; ++i) wallet_screen::update(1);
  if (!wallet_screen::_chip_item_shiny_graphics.running() || !wallet_screen::_bow_item_shiny_graphics.running())
    return state.SkipWithError("no glitter");
  standing_frames<wallet_screen>(state);
}
BENCHMARK(BM_wallet_card_frame)->Unit(benchmark::kMicrosecond);

// The radio sweeping between two stations 25.5 MHz apart, the digits, station number, knob and bar
// refreshed every frame; each time the display arrives the other station is chosen.
void BM_radio_sweep_frame(benchmark::State& state) {
  screen_stage stage;
  if (!stage.session.ok) return state.SkipWithError("no video");
  plain("dialog/radio/radio.bmp", 160, 144);
  plain("dialog/radio/digits.bmp", 80, 48);
  plain("dialog/radio/population.bmp", 24, 8);
  plain("dialog/radio/knob.bmp", 8, 8);
  plain("dialog/symbols/arrow_u.bmp", 8, 8);
  plain("dialog/symbols/arrow_d.bmp", 8, 8);
  plain("font/inst.bmp", 130, 16);
  create_gui();
  cache._data._channels = {{1, 0, 5}, {2, 255, 30}};
  cache._ch = 1;
  radio_screen screen;
  for (int i = 0; i < radio_screen::open_frames; ++i) radio_screen::update(1);
  for (auto _ : state) {
    if (radio_screen::_mhz_value == get_mhz()) cache._ch = static_cast<char>(1 - cache._ch);
    radio_screen::input();
    radio_screen::update(1);
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    radio_screen::draw();
  }
  cache._data._channels.clear();
  cache._ch = 0;
  destroy_gui();
}
BENCHMARK(BM_radio_sweep_frame)->Unit(benchmark::kMicrosecond);
// The trade screen revealed with the player's four items and ACCEPTED on its five lines, a stack
// count and both marks shown, its cursor moving down a line a frame to ACCEPTED and up again.
void BM_trade_frame(benchmark::State& state) {
  screen_stage stage;
  if (!stage.session.ok) return state.SkipWithError("no video");
  plain("dialog/legs_screen.bmp", 160, 136);
  for (const char* mark : {"dialog/symbols/bowtie.bmp", "dialog/symbols/dot.bmp"}) plain(mark, 8, 8);
  trade_screen screen;
  std::vector<item> items(4);
  for (int i = 0; i < 4; ++i) std::snprintf(items[i]._name, sizeof items[i]._name, "ITEM%c", char('0' + i));
  items[1]._stack = 3;
  items[2]._mask = 0x08 | 0x01;
  screen.update_my_items(items, true);
  screen.set_status_strings("name1", 1, "name2", 0);
  for (int i = 0; i <= opening_updates; ++i) screen.update(1);
  int frame = 0;
  for (auto _ : state) {
    nvl::input::clear();
    press(frame++ % 8 < 4 ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP);
    screen.input();
    screen.update(1);
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    screen.draw();
  }
  nvl::input::clear();
  outgoing_packet().clear();
  my_items.clear();
}
BENCHMARK(BM_trade_frame)->Unit(benchmark::kMicrosecond);

// The contacts screen revealed over seven contacts, its action menu open on a named contact and the
// erase confirmation over it: the full-picture frame, the lower box, five rows with their symbols,
// the menu and the confirm box.
void BM_contact_screen_frame(benchmark::State& state) {
  screen_stage stage;
  if (!stage.session.ok) return state.SkipWithError("no video");
  write_new_character_images();
  plain("dialog/symbols/speaker.bmp", 8, 8);
  create_gui();
  const char* names[] = {"", "", "BOB", "DEE", "EVE", "FAY", "GUS"};
  for (int i = 0; i < 7; ++i) {
    contact c;
    c._usci = i < 2 ? 0 : i;
    c._friend_code = 123456789012LL + i;
    std::snprintf(c._name, sizeof c._name, "%s", names[i]);
    cache._data._contacts.push_back(c);
  }
  contact_screen screen(nullptr);
  for (int i = 0; i < 15; ++i) contact_screen::update(1);
  key_to<contact_screen>(SDL_SCANCODE_DOWN);
  key_to<contact_screen>(SDL_SCANCODE_DOWN);
  key_to<contact_screen>(SDL_SCANCODE_X);
  for (int i = 0; i < 2; ++i) key_to<contact_screen>(SDL_SCANCODE_DOWN);
  key_to<contact_screen>(SDL_SCANCODE_X);
  if (!contact_screen::_cfm_dialog) return state.SkipWithError("no confirmation");
  nvl::input::clear();
  standing_frames<contact_screen>(state);
  contact_screen::close_screen();
  cache._data._contacts.clear();
  destroy_gui();
}
BENCHMARK(BM_contact_screen_frame)->Unit(benchmark::kMicrosecond);

// The note screen's keyboard with a full row typed, standing while its selector and beam blink.
void BM_note_keyboard_frame(benchmark::State& state) {
  screen_stage stage;
  if (!stage.session.ok) return state.SkipWithError("no video");
  create_gui();
  note_screen screen;
  note_screen::_ost = on_screen_keyboard(on_screen_keyboard::COUNTER, note_screen::text_max, "MEET ME AT THE DOCK");
  standing_frames<note_screen>(state);
  note_screen::_ost = on_screen_keyboard();
  destroy_gui();
}
BENCHMARK(BM_note_keyboard_frame)->Unit(benchmark::kMicrosecond);
// The slot machine spinning with its list closed while every part flashes (again as soon as a flash
// ends), and the puzzle flashing with a piece held: their pictures at the sizes the content gives them.
void write_game_images() {
  plain("dialog/slot_machine/background.bmp", 160, 96);
  plain("dialog/slot_machine/banner.bmp", 96, 8);
  plain("dialog/slot_machine/signs.bmp", 48, 16);
  plain("dialog/slot_machine/border.bmp", 32, 64);
  plain("dialog/slot_machine/symbols.bmp", 48, 32);
  plain("dialog/slot_machine/num.bmp", 80, 8);
  plain("dialog/slot_machine/num_box.bmp", 24, 16);
  plain("dialog/slot_machine/button.bmp", 16, 16);
  plain("dialog/slot_machine/bulb.bmp", 8, 8);
  plain("font/arcade.bmp", 78, 24);
  plain("dialog/puzzle/background.bmp", 160, 144);
  plain("dialog/puzzle/interface.bmp", 96, 24);
  plain("dialog/puzzle/invasion_puzzle.bmp", 96, 96);
  plain("menu/puzzle/piece_mask.bmp", 24, 24);
}

void BM_slots_spinning_flash_frame(benchmark::State& state) {
  screen_stage stage;
  if (!stage.session.ok) return state.SkipWithError("no video");
  write_game_images();
  __FONT_ARCADE();
  slots_screen machine;
  machine.play(1);
  nvl::input::clear();
  for (auto _ : state) {
    if (!machine._graphics_blink) machine.start_graphics_blink();
    machine.input();
    machine.update(1);
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    machine.draw();
    machine.draw_dialog(0, 0);
  }
}
BENCHMARK(BM_slots_spinning_flash_frame)->Unit(benchmark::kMicrosecond);

void BM_puzzle_flash_frame(benchmark::State& state) {
  screen_stage stage;
  if (!stage.session.ok) return state.SkipWithError("no video");
  write_game_images();
  auto puzzle = std::make_unique<puzzle_screen>(nullptr);
  puzzle->pick_up_piece(0);
  puzzle->start_flash_to_white();
  nvl::input::clear();
  for (auto _ : state) {
    puzzle->input();
    puzzle->update(1);
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    puzzle->draw();
  }
}
BENCHMARK(BM_puzzle_flash_frame)->Unit(benchmark::kMicrosecond);
// A (3,11) inventory after its keyword: count items of type 2, each stackable and marked, the first
// their ids, so that the potion's use in the busiest frame finds it.
std::string item_fields(int count) {
  auto field = [](const std::string& payload) { return std::string(1, static_cast<char>(payload.size())) + payload; };
  auto i32 = [&](int v) { return field({static_cast<char>(v), static_cast<char>(v >> 8), 0, 0}); };
  std::string wire = field(std::string(1, static_cast<char>(count)));
  for (int i = 0; i < count; ++i) {
    const std::string name = "POTION" + std::to_string(i % 10) + '\0';
    wire += i32(100 + i) + i32(4) + field(name) + field(std::string("RESTORES\n20 HP", 15)) + i32(50) + i32(0) +
            field({2, 9, 3, 0x18, 0});
  }
  return wire;
}

// The item screen opened through the hub on the player's items (the test server's seven) and revealed.
struct item_stage {
  screen_stage stage;
  bool ok = false;

  item_stage() {
    if (!stage.session.ok) return;
    pixel_kit::write_item_screen_images();
    tcp_dispatch::init_dataset_ptrs();
    create_gui();
    const std::string wire = item_fields(7);
    char* fields[NVN_MAX_FRAGMENTS];
    const int count = break_packet(fields, wire.data(), static_cast<int>(wire.size()));
    packet_explorer pe(fields, count);
    unpack_client_inventory(&pe);
    free_packet(fields, count);
    _gui_::start_item_screen(false, nullptr);
    for (int i = 0; i < item_screen::opening_updates; ++i) item_screen::update(1);
    ok = _gui_::screen::_id == item_screen::id;
  }
  ~item_stage() {
    item_screen::close_cfm_dialog();
    item_screen::close_menu_dialog();
    destroy_gui();
  }
};

// The item screen standing revealed on pocket 0: five rows with their counts and marks, the
// description and the cursor.
void BM_item_screen_frame(benchmark::State& state) {
  item_stage stage;
  if (!stage.ok) return state.SkipWithError("no item screen");
  nvl::input::clear();
  standing_frames<item_screen>(state);
}
BENCHMARK(BM_item_screen_frame)->Unit(benchmark::kMicrosecond);

// Its busiest frame: a 127-item inventory arriving through the (3,11) handler, sorted into the
// pockets and drawn with the action menu and the yes/no box open over the rows.
void BM_item_screen_busiest_frame(benchmark::State& state) {
  item_stage stage;
  if (!stage.ok) return state.SkipWithError("no item screen");
  key_to<item_screen>(SDL_SCANCODE_X);
  key_to<item_screen>(SDL_SCANCODE_X);
  if (!item_screen::_cfm_dialog) return state.SkipWithError("no question");
  nvl::input::clear();
  const std::string wire = item_fields(item_screen::pocket_capacity);
  char* fields[NVN_MAX_FRAGMENTS];
  const int count = break_packet(fields, wire.data(), static_cast<int>(wire.size()));
  for (auto _ : state) {
    packet_explorer pe(fields, count);
    unpack_client_inventory(&pe);
    item_screen::input();
    item_screen::update(1);
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    item_screen::draw();
  }
  free_packet(fields, count);
  if (!item_screen::_cfm_dialog) state.SkipWithError("the box closed");
}
BENCHMARK(BM_item_screen_busiest_frame)->Unit(benchmark::kMicrosecond);
// The recycle screen's pictures at their sizes.
void write_recycle_images() {
  plain("dialog/coin_mask.bmp", 24, 128);
  plain("dialog/coin_symbol.bmp", 8, 8);
  plain("dialog/arrow_right.bmp", 8, 8);
  plain("dialog/symbols/bowtie.bmp", 8, 8);
}

// The recycle screen with a full list of wearables (the five rows, counts and equipped marks) and
// two coins falling, as the loop runs it while the screen is open: its input, its update (which
// steps the event player), the loop's own step of the event player, and the layers drawn.
void BM_recycle_frame(benchmark::State& state) {
  screen_stage stage;
  if (!stage.session.ok) return state.SkipWithError("no video");
  write_recycle_images();
  _core_controller_ core;
  core_controller = &core;
  create_gui();
  _gui_::screen::_z = 2;
  _gui_::start_recycle_screen(false, nullptr);
  std::vector<item> items(40);
  for (size_t i = 0; i < items.size(); ++i) {
    items[i]._usci = static_cast<long long>(i + 1);
    std::snprintf(items[i]._name, sizeof items[i]._name, "WEAR%02u", static_cast<unsigned>(i % 100));
    items[i]._type = static_cast<char>(6 + i % 2);
    items[i]._stack = static_cast<char>(1 + i % 3);
    items[i]._mask = static_cast<char>(i % 2 ? 0x08 : 0);
  }
  recycle_screen::load_item_vector(items);
  const unsigned short gold[4] = {0, 34400, 53840, 63640};
  for (auto _ : state) {
    if (core._effect_controller._video_effects.size() < 2) {
      state.PauseTiming();
      for (size_t n = core._effect_controller._video_effects.size(); n < 2; ++n) VFX_COIN_DROP(gold);
      core.update(1);
      state.ResumeTiming();
    }
    recycle_screen::input();
    recycle_screen::update(1);
    core.update(1);
    pixel_kit::fill(video::_color_surface, pixel_kit::black);
    core.draw(0, 0);
  }
  events.clear();
  core_controller = nullptr;
  destroy_gui();
}
BENCHMARK(BM_recycle_frame)->Unit(benchmark::kMicrosecond);

// The world map standing open with the player's figure: its map replaced by 40 x 40 tiles in two
// layers, each tile in the four location-palette entries, so that layer 0's sixteen passes over the
// 32 x 32-tile window, both layers, the cursor, the figure, the palette writes and the fader clear
// all run every frame.
void BM_world_map_frame(benchmark::State& state) {
  screen_stage stage;
  if (!stage.session.ok) return state.SkipWithError("no video");
  plain("dialog/map_cursor.bmp", 16, 16);
  plain("dialog/map/graphics.bmp", 40, 8);
  anim_content::init_animations();
  _world_ bench_world;
  _player_ bench_player;
  world = &bench_world;
  player = &bench_player;
  bench_player._entity = bench_world.add_entity(1, 190, "player", 32, 32);
  char loc[] = "3", map_id[] = "1";
  char* args[] = {map_id, loc};
  create_gui();
  _gui_::start_map_screen(false, args);
  map& m = *map_screen::_tilemap->_map;
  m._w = m._h = 40;
  m._mask = 5;
  nvl::nvq::alloc_tiles(m._layers[0], 40, 40);
  nvl::nvq::alloc_tiles(m._layers[1], 40, 40);
  nvl::nvq::add_tileset(&m, "bench/world_map.bmp", 4, 4);
  std::vector<unsigned char> pixels(32 * 32);
  for (int i = 0; i < 32 * 32; ++i) pixels[i] = static_cast<unsigned char>(1 + (i * 7 + i / 32) % 4);
  tile_screen::cut_tileset(m._tilesets[0], 32, 32, pixels);
  nvl::nvq::init_gids(&m);
  for (int x = 0; x < 40; ++x)
    for (int y = 0; y < 40; ++y) {
      m._layers[0][x][y]._id = 1 + (x + y) % 2;
      m._layers[1][x][y]._id = 3 + (x * 5 + y) % 14;
    }
  map_screen::_tilemap->make_source_tiles();
  map_screen::_loading_timer = 0;
  syncronizer::_20 = syncronizer::_60 = 1;
  nvl::input::clear();
  standing_frames<map_screen>(state);
  map_screen::free_and_exit();
  destroy_gui();
  world = nullptr;
  player = nullptr;
}
BENCHMARK(BM_world_map_frame)->Unit(benchmark::kMicrosecond);

// The trivia album with entry 1's card open over it, scrolled by a line: the card's diploma and
// texts every frame.
void BM_trivia_card_frame(benchmark::State& state) {
  screen_stage stage;
  if (!stage.session.ok) return state.SkipWithError("no video");
  plain("dialog/trivia_screen.bmp", 160, 152);
  plain("dialog/diploma.bmp", 72, 72);
  plain("dialog/trivia/trivia_log1.bmp", 56, 48);
  plain("dialog/trivia/trivia_log2.bmp", 56, 48);
  trivia_content::init_trivia();
  create_gui();
  cache._data._tokens = {{4, 1}};
  _gui_::start_trivia_screen(false, nullptr);
  trivia_screen::_timer = 0;
  key_to<trivia_screen>(SDL_SCANCODE_BACKSPACE);
  for (int i = 0; i < trivia_card::opening_frames; ++i) trivia_screen::update(1);
  key_to<trivia_screen>(SDL_SCANCODE_DOWN);
  nvl::input::clear();
  if (!trivia_screen::_trivia_card) return state.SkipWithError("no card");
  standing_frames<trivia_screen>(state);
  trivia_screen::free_and_exit();
  cache._data._tokens.clear();
  destroy_gui();
}
BENCHMARK(BM_trivia_card_frame)->Unit(benchmark::kMicrosecond);

void BM_bare_sdl_present(benchmark::State& state) { bare_blit_scaled(state); }
BENCHMARK(BM_bare_sdl_present)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace
