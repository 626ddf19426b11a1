// One whole frame of the world as the frame loop runs it (the world step with the camera, then the
// world drawn, the overlay, the post-processing and the present) at pixel size 6, beside a bare SDL
// present of the same picture to the same window; the same frame with the event player playing a
// script of two more walkers with sleeps while the dialogue box types a line for each leg; the
// busiest world frame: that script with 5 video effects, 4 pictures and a two-pair split of the
// shown picture; the frame with the walkers driven by position datagrams, as the server moves
// other players; the carried-objects frame: every walker casting its shadow, a player driving a
// car with its dust, another swinging a bug net over and over, and 30 particles in the air; the
// walkers among busy traps: a crumbling rock, a driving cart, three cannon balls and a fish school;
// and the busiest frame again with the whole interface in place: the hub, a chat line raising its
// notifier, the dialogue box and the top prompt open; the world with the computer-entity menu
// open on a shopkeeper: a buy list of 19 goods, its amounts box and an action box over it; the
// busy traps with the rock's question typing in the dialogue box over its YES/NO list under id 44;
// and the world with the game menu open and a cat's pet box animating beside it, the player standing;
// the room: a 20 x 20 floor with 30 pieces of furniture and the player walking across it; the
// room with its editor holding a hatched bed over four pieces, ten icons in its bar; and a hostile
// server's 40,000-byte packet of one message kind walked with its screen open, then one world frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench/tile_screen.h"
#include "bench/two_walkers.h"
#include "content/anim_content.h"
#include "platform/fonts.h"
#include "program/frame_loop.h"
#include "game/world/camera.h"
#include "game/events/core_controller.h"
#include "game/entities/entity.h"
#include "game/entities/entity_lookup.h"
#include "game/entities/entity_trap.h"
#include "game/messages/entity_messages.h"
#include "game/events/epq.h"
#include "game/events/event_packer.h"
#include "game/gui_hooks.h"
#include "game/house/housing.h"
#include "game/house/housing_data.h"
#include "game/house/meta.h"
#include "game/housing_hooks.h"
#include "game/draw/icon.h"
#include "game/world/player.h"
#include "game/draw/post_processing.h"
#include "game/draw/video_effect.h"
#include "game/world/world.h"
#include "game/world/world_effects.h"
#include "gui/components/prompt_dialog.h"
#include "gui/components/speech_dialog.h"
#include "gui/gui.h"
#include "gui/menus/cpu_entity_menu.h"
#include "gui/menus/trap_entity_menu.h"
#include "gui/menus/game_menu.h"
#include "gui/menus/interaction_menu.h"
#include "gui/screens/item_screen.h"
#include "gui/toolkit.h"
#include "game/messages/receive_table.h"
#include "norvane/hd_timer.h"
#include "norvane/core/packet.h"
#include "norvane/file_formats/tileset.h"
#include "norvane/core/map.h"
#include "norvane/core/nvn_color_id.h"
#include "norvane/core/palette.h"
#include "shared/product.h"
#include "shared/product_paths.h"
#include "tests/gui/screens/screen_hub.h"
#include "tests/gui/server_bytes.h"
#include "tests/kit/box_images.h"
#include "tests/kit/pixel_kit.h"
#include "tests/platform/program_folder.h"
#include "platform/video.h"

namespace {

constexpr int pixel_size = 6;
constexpr int map_cells = 40;
constexpr int walker_product = 203;
constexpr size_t flood_packet_bytes = 40000;

// A tile set of columns x rows tiles, every pixel one of four location-palette indexes.
void cut_set(tileset* ts, int columns, int rows, int first_index) {
  const int w = columns * 8, h = rows * 8;
  std::vector<unsigned char> pixels(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[y * w + x] = static_cast<unsigned char>(1 + first_index + (x * 3 + y) % 4);
  tile_screen::cut_tileset(ts, w, h, pixels);
}

// 40 x 40 cells: ground everywhere, a second layer of details, a lake of animated water and
// patches of tall grass the walkers cross.
std::unique_ptr<map> make_map() {
  auto m = std::make_unique<map>();
  m->_w = m->_h = map_cells;
  m->_mask = 5;
  nvl::nvq::alloc_tiles(m->_layers[0], map_cells, map_cells);
  nvl::nvq::alloc_tiles(m->_layers[1], map_cells, map_cells);
  nvl::nvq::add_tileset(m.get(), "bench/ground.bmp", 4, 4);
  nvl::nvq::add_tileset(m.get(), "bench/seawater.bmp", 8, 1);
  nvl::nvq::add_tileset(m.get(), "bench/tall_grass_3.bmp", 1, 1);
  cut_set(m->_tilesets[0], 4, 4, 10);
  cut_set(m->_tilesets[1], 8, 1, 40);
  cut_set(m->_tilesets[2], 1, 1, 30);
  nvl::nvq::init_gids(m.get());
  const int water = 17, grass = 25;
  for (int x = 0; x < map_cells; ++x)
    for (int y = 0; y < map_cells; ++y) {
      m->_layers[0][x][y]._id = (x >= 24 && y < 12) ? water : 1 + (x + y * 3) % 16;
      m->_layers[1][x][y]._id = (x * 7 + y * 5) % 11 == 0 ? 1 + (x * 5 + y) % 16 : ((y / 2) % 3 == 1 ? grass : 0);
    }
  return m;
}

// A product's miniature: six 16 x 16 frames in diagonal stripes of the four slots.
void write_sheet(int prod) {
  std::vector<unsigned char> sheet(96 * 16);
  for (int i = 0; i < 96 * 16; ++i) sheet[i] = static_cast<unsigned char>(1 + (i % 96 + i / 96) % 4);
  pixel_kit::write_image(get_miniature_path(shared::get_prod(prod)).c_str(), 96, 16, sheet);
}

void write_images() {
  write_sheet(walker_product);
  pixel_kit::write_image("miniature/balloon/balloon.bmp", 16, 16, std::vector<unsigned char>(256, 1));
  pixel_kit::write_image("miniature/balloon/happy.bmp", 24, 9, std::vector<unsigned char>(24 * 9, 2));
  pixel_kit::write_image("pixels.bmp", 16, 16, std::vector<unsigned char>(256, 1));
  std::vector<unsigned char> portrait(56 * 56);
  for (int i = 0; i < 56 * 56; ++i) portrait[i] = static_cast<unsigned char>(i % 7 == 0 ? 0 : 1 + i % 4);
  pixel_kit::write_image("bench/portrait.bmp", 56, 56, portrait);
}

// What a busy scene puts over the world: 4 pictures (two bobbing, one blinking), 5 video effects
// that move and swap colours for good, and the top and bottom halves of the picture shown shifted
// apart.
void start_scene_layers() {
  const unsigned short colors[4] = {62400, 1560, 39, 63999};
  for (int i = 0; i < 4; ++i) {
    icon* ic = make_icon("bench/portrait.bmp", 0, colors, {0, 0, 56, 56}, {8 + i * 36, 8 + (i % 2) * 40, 56, 56},
                         i % 3 - 1, false);
    ic->_bob = i % 2 == 0;
    if (i == 3) ic->add_image_effect(icon::BLINK);
    epq::add_icon(i, ic);
  }
  for (int i = 0; i < 5; ++i) {
    video_effect* fx = make_video_effect("pixels.bmp", 0, colors, {0, 0, 16, 16}, {16 + i * 24, 90, 16, 16}, i % 3);
    fx->_mask = video_effect::LOOPS;
    fx->push_back(vfx_event(VEE_DST_RECT_ADDITIVE, 1, 0, 0, 0))
        ->push_back(vfx_event(VEE_COLOR_SWAP, 1 + i % 3))
        ->push_back(vfx_event(VEE_SLEEP, 2))
        ->push_back(vfx_event(VEE_DST_RECT_ADDITIVE, -1, 0, 0, 0))
        ->push_back(vfx_event(VEE_COLOR_SWAP, 0))
        ->push_back(vfx_event(VEE_SLEEP, 2));
    epq::add_video_effect(fx);
  }
  post_processing_effect split({0, 0, 160, 72}, {1, 0, 160, 72}, false);
  split.add({0, 72, 160, 72}, {-1, 72, 160, 72});
  epq::post_processing_frame(split);
}

// The shopkeeper's talk as it stands once the goods have come and one is chosen: the buy list of 19
// goods with BACK, the amounts box and the action box, drawn on the layer the title screen leaves.
void open_shop_menu() {
  std::shared_ptr<entity> keeper = world->add_entity(1001, 222, "shop", 32, 32);
  gui->start_cpu_entity_dialog(keeper.get());
  cpu_entity_menu* menu = _gui_::d.as<cpu_entity_menu>();
  menu->open_butik_dialog();
  std::vector<item> goods(19);
  for (int i = 0; i < 19; ++i) {
    std::snprintf(goods[i]._name, sizeof goods[i]._name, "GOOD %d", i);
    goods[i]._price = 50 * (i + 1);
  }
  menu->open_buy_dialog(goods);
  menu->_cfm.reset(make_cfm_dialog("BUY", cpu_entity_menu::BUY_ACTION, "BACK", cpu_entity_menu::CLOSE_ACTION,
                                   {104, 64, 56, 32}));
  _gui_::game_dialog::_z = 2;
  events.clear();
}

// The trap menu on the rock as dialogue event 10 leaves it: its YES/NO list shown under id 44.
void open_rock_menu(entity* rock) {
  gui->start_flexible_entity_dialog(rock);
  events.clear();
  _gui_::game_dialog::take_queued_id(trap_entity_menu::obstruction_id);
}

// The game menu in the hub's slot and, beside it, the pet box of a cat standing above the player,
// its two pictures taking turns on the pulse.
void open_game_menu_and_pet(entity* own) {
  write_sheet(196);
  // The box starts from the dog's first picture before it loads the cat's.
  pixel_kit::write_image("portrait/pet/dog_0.bmp", 40, 40, std::vector<unsigned char>(1600, 2));
  pixel_kit::write_image("portrait/pet/cat_0.bmp", 40, 40, std::vector<unsigned char>(1600, 1));
  pixel_kit::write_image("portrait/pet/cat_1.bmp", 40, 40, std::vector<unsigned char>(1600, 3));
  const __nvn_rect<int> at = own->get_rect();
  std::shared_ptr<entity> cat = world->add_entity(1002, 196, "cat", at._x, at._y - 16);
  cache._data._client_items.assign(1, item());
  cache._data._client_items[0]._id = 76;  // the trivia album: the longest menu
  gui->open_game_menu_dialog();
  gui->start_pet_dialog(cat.get(), 0);
  events.clear();
}

// Walkers go back and forth along their rows between two columns.
struct walker {
  std::shared_ptr<entity> e;
  int left, right;
  void keep_walking() const {
    if (!e->_locomotion.empty()) return;
    const int x = e->_target_rect._x;
    e->set_dest_coord(x >= right ? x - 16 : x <= left ? x + 16 : (e->_dir == nvn_dir::LEFT ? x - 16 : x + 16),
                      e->_target_rect._y);
  }
};

// The world's map, its tiles and the camera, and 20 walkers pacing their rows, half of them without
// halves and every fourth smiling; the first is the player's own entity.
std::vector<walker> start_walker_world() {
  world->_map = make_map();
  loaded_source_tiles.build(world->_map.get());
  camera = _camera_();
  camera.init_mode(3);
  std::vector<walker> walkers;
  for (int i = 0; i < 20; ++i) {
    const int row = 32 + (i % 10) * 16 * 3, column = 16 + (i / 10) * 160;
    std::shared_ptr<entity> e = world->add_entity(i + 1, walker_product, "walker", column, row);
    if (i >= 10) e->_mask[1] &= static_cast<unsigned char>(~entity::M1_HALVES);
    if (i % 4 == 0) e->set_expr(entity::EXPR_HAPPY, 1 << 30);
    walkers.push_back({e, column, column + 160});
  }
  player->_entity = walkers[0].e;
  player->_entity->_mask[2] |= entity::M2_LOCAL;
  return walkers;
}

// One 9-byte position record a walker, for its next cell, as a datagram of fields.
std::vector<char> positions(const std::vector<walker>& walkers) {
  std::vector<char> datagram;
  for (const walker& w : walkers) {
    const int x = w.e->_target_rect._x, y = w.e->_target_rect._y;
    const bool left = x >= w.right || (x > w.left && w.e->_dir == nvn_dir::LEFT);
    const int to = left ? x - 16 : x + 16;
    const char record[] = {9, static_cast<char>(w.e->_usci), 0, 0, 0, left ? nvn_dir::LEFT : nvn_dir::RIGHT,
                           static_cast<char>(to % 254), static_cast<char>(to / 254), static_cast<char>(y % 254),
                           static_cast<char>(y / 254)};
    datagram.insert(datagram.end(), record, record + sizeof record);
  }
  return datagram;
}

// The carried objects' pictures: the player look, both shadows, the car, the bug net, the dust and
// the particles.
void write_carried_images(int look) {
  const struct {
    const char* path;
    int w, h;
  } images[] = {{"miniature/effect/shadow.bmp", 16, 8},     {"miniature/effect/shadow_large.bmp", 24, 16},
                {"miniature/vehicle/car0.bmp", 48, 56},     {"miniature/effect/net.bmp", 32, 8},
                {"miniature/effect/smoke.bmp", 16, 16},     {"miniature/effect/particle.bmp", 8, 8}};
  for (const auto& image : images) {
    std::vector<unsigned char> pixels(image.w * image.h);
    for (int i = 0; i < image.w * image.h; ++i) pixels[i] = static_cast<unsigned char>(i % 5 == 0 ? 0 : 1 + i % 4);
    pixel_kit::write_image(image.path, image.w, image.h, pixels);
  }
  write_sheet(look);
}

// A car driven along a row and a bug net swung again whenever the swing has ended, both by player
// looks; every walker carries the ice bit, so each casts its shadow.
struct carried_objects {
  static constexpr int look = 190, particle_count = 30;
  walker driver;
  std::shared_ptr<entity> netter;

  explicit carried_objects(std::vector<walker>& walkers) {
    write_carried_images(look);
    std::shared_ptr<entity> d = world->add_entity(40, look, "driver", 48, 112);
    d->set_opr(entity::OPR_CAR);
    driver = {d, 48, 112};
    netter = world->add_entity(41, look, "netter", 96, 80);
    for (walker& w : walkers) w.e->_effect |= 0x02;
  }
  void step() const {
    driver.keep_walking();
    if (netter->_opr != entity::OPR_CATCHING) netter->set_opr(entity::OPR_CATCHING);
    world_effects& fx = world->_world_effects;
    for (int i = static_cast<int>(fx._other.size()); i < particle_count; ++i)
      fx.particles(40 + i * 3, 60 + i % 7 * 4, i % 3 - 1, i % 2 ? 1 : -1, 2, 62400);
  }
};

// Traps kept busy in the first view: a rock crumbling again as soon as its pieces are gone, a cart
// driving its track back and forth, three cannon balls rolling and bursting, a leaf on the lake as a
// fish school.
struct trap_scene {
  enum : int { rock_id = 30, cart_id = 31, leaf_id = 32, first_ball = -30, balls = 3 };
  std::shared_ptr<entity_trap> rock, cart;

  trap_scene() {
    std::vector<unsigned char> sheet(96 * 16);
    for (int i = 0; i < 96 * 16; ++i) sheet[i] = static_cast<unsigned char>(1 + (i % 96 + i / 96) % 4);
    for (int prod : {60, 69, 71})
      pixel_kit::write_image(get_miniature_path(shared::get_prod(prod)).c_str(), 96, 16, sheet);
    pixel_kit::write_image("sprite/room/obstruction/vm/fish_school.bmp", 32, 32, std::vector<unsigned char>(1024, 2));
    pixel_kit::write_image("miniature/effect/bubble.bmp", 24, 16, std::vector<unsigned char>(24 * 16, 3));
    map* m = world->_map.get();
    int id = 100;
    for (const auto& [text, x, y] : {std::tuple{"t000", 48, 96}, {"t1", 128, 96}, {"t2", 128, 128}, {"c000", 96, 16},
                                     {"c1", 96, 80}, {"c2", 144, 80}})
      nvl::nvq::add_element(m, id++, 11, text, __nvn_rect<int>(x, y, 1, 1));
    cart = std::static_pointer_cast<entity_trap>(world->add_entity(cart_id, 69, "cart", 48, 96));
    world->add_entity(leaf_id, 68, "leaf", 208, 16);
    new_rock();
  }
  void new_rock() {
    rock = std::static_pointer_cast<entity_trap>(world->add_entity(rock_id, 60, "rock", 32, 48));
    rock->special(0);
  }
  void keep_busy() const {
    if (cart->_points.empty() && cart->_locomotion.empty()) cart->special(0);
    for (int i = 0; i < balls; ++i)
      if (!get_entity(first_ball - i)) world->add_entity(first_ball - i, 71, "cannon_ball", 96, 16);
  }
};

// state.range(0): 0 the walkers walk by themselves; 1 the event player also runs its script of two
// walkers; 2 that script over pictures, video effects and a split picture; 3 the walkers follow
// position datagrams every third frame; 4 the walkers with shadows, a car, a net swing and particles;
// 5 the walkers among busy traps; 6 the busiest frame of 2 with the interface hub in place, a chat
// line in its log and the top prompt open over the typing dialogue box; 7 the walkers with the
// computer-entity menu open on its buy list of 19 goods, its amounts box and an action box; 8 the
// busy traps of 5 with the rock's YES/NO list under id 44 and its question typing again and again;
// 9 the walkers with the game menu open and the pet box animating, the player standing still.
void BM_world_frame(benchmark::State& state) {
  const bool with_interface = state.range(0) == 6;
  const bool with_shop = state.range(0) == 7;
  const bool with_game_menu = state.range(0) == 9;
  const bool scripted = state.range(0) == 1 || state.range(0) == 2 || with_interface;
  const bool busiest = state.range(0) == 2 || with_interface;
  const bool by_datagram = state.range(0) == 3;
  const bool carrying = state.range(0) == 4;
  const bool with_rock_menu = state.range(0) == 8;
  const bool with_traps = state.range(0) == 5 || with_rock_menu;
  const bool with_menu = with_shop || with_game_menu || with_rock_menu;
  program_folder folder;
  pixel_kit::video_session session(pixel_size);
  if (!session.ok) return state.SkipWithError("no video");
  write_images();
  anim_content::init_animations();
  _world_ bench_world;
  _player_ bench_player;
  world = &bench_world;
  player = &bench_player;
  std::vector<walker> walkers = start_walker_world();
  std::unique_ptr<carried_objects> carried;
  if (carrying) carried = std::make_unique<carried_objects>(walkers);
  constexpr int scripted_id = 21, scripted_row = 64;
  if (scripted || with_menu) {
    __FONT_NORMAL();
    pixel_kit::write_box_images();
    hub_speech_dialog() = speech_dialog();  // the box outlives a run's pictures: its lines take this run's font
  }
  if (with_interface) {
    prepare_prompt();
    create_gui();  // before the toolkit's hooks, as at start-up
    gui->_chat_dialog.add_message("KIM", "SEE YOU BY THE HOUSES", NVN_COLOR_DIALOG_RED);
    prompt_dialog.open_instant_prompt("\x11" "LEVEL UP!\nATK+ 2");
  }
  if (scripted) {
    connect_toolkit_hooks();
    world->add_entity(scripted_id, walker_product, "scripted", 32, scripted_row);
    world->add_entity(scripted_id + 1, walker_product, "scripted", 32, scripted_row + 32);
  }
  if (with_menu) {
    create_gui();
    connect_toolkit_hooks();
  }
  events.clear();
  _core_controller_ core;
  core_controller = &core;
  if (with_shop) open_shop_menu();
  if (with_game_menu) open_game_menu_and_pet(walkers[0].e.get());
  if (busiest) {
    start_scene_layers();
    core.update(1);
  }

  std::unique_ptr<trap_scene> traps;
  if (with_traps) traps = std::make_unique<trap_scene>();
  if (with_rock_menu) open_rock_menu(traps->rock.get());

  hd_timer timer;
  int frame = 0, legs = 0, crumbles = 0;
  for (auto _ : state) {
    hd_timer::_ms = frame++;
    timer.update_syncronizer(0);
    if (!by_datagram) {
      // A walking player would hide the pet box.
      for (size_t i = with_game_menu ? 1 : 0; i < walkers.size(); ++i) walkers[i].keep_walking();
    } else if (frame % 3 == 0) {
      std::vector<char> datagram = positions(walkers);
      udp_event_loop(datagram.data(), static_cast<int>(datagram.size()));
    }
    if (carried) carried->step();
    if (scripted && events.empty() && core._entity_controller.empty()) {
      epq::dialog_speech("THE TWO OF THEM WALK ON,\nSIDE BY SIDE.");
      two_walkers::queue_leg(scripted_id, scripted_row, legs++);
    }
    if (traps) {
      if (traps->rock->_effects1.empty()) traps->new_rock(), ++crumbles;
      traps->keep_busy();
    }
    if (with_interface) gui->_chat_dialog.update(1);  // the frame loop's own step of the chat log
    if (with_rock_menu && !hub_speech_dialog().printing()) open_speech(2, "Break rock?\nIt looks brittle.", 0);
    if (with_shop || with_rock_menu) gui->update(1);
    update_world(1);
    if (core.running()) core.update(1);
    draw();
  }
  state.counters["entities"] = static_cast<double>(world->_entities.size());
  state.counters["legs"] = legs;
  state.counters["effects"] = static_cast<double>(core._effect_controller._video_effects.size());
  if (carried) {
    const world_effects& fx = world->_world_effects;
    state.counters["world_effects"] = static_cast<double>(fx._other.size() + fx._back.size());
  }
  if (traps) state.counters["crumbles"] = crumbles;
  if (with_shop) state.counters["menu_open"] = _gui_::game_dialog::_id == cpu_entity_menu::buy_id;
  if (with_rock_menu) {
    const trap_entity_menu* menu = _gui_::d.as<trap_entity_menu>();
    state.counters["list_open"] = _gui_::game_dialog::_id == trap_entity_menu::obstruction_id && menu &&
                                  menu->_matrix.running();
  }
  if (with_game_menu) {
    state.counters["menu_open"] = _gui_::game_dialog::_id == game_menu::id;
    state.counters["pet_box_open"] = gui->_pet_dialog.get() != nullptr;
  }
  if (with_interface) {
    state.counters["prompt_open"] = prompt_dialog._running;
    state.counters["chat_log_running"] = gui->chat_dialog_running();
    state.counters["box_running"] = gui_hooks.speech_running();
  }
  traps.reset();
  events.clear();
  core_controller = nullptr;
  prompt_dialog.exit();
  destroy_gui();
  gui_hooks = default_interface_hooks;
  cache._data._client_items.clear();
  world->_map.reset();
  world = nullptr;
  player = nullptr;
}
BENCHMARK(BM_world_frame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Arg(6)->Arg(7)->Arg(8)->Arg(9)->Unit(benchmark::kMicrosecond);

// One packet of a message kind in its cheapest hostile form, as a hostile server fills one receive
// (40,000 bytes) with it: 0 received items; 1 over-long chat lines; 2 trade and spar invitations
// from a walker; 3 full furniture lists; 4 one-item inventories, each replacing the last.
std::string flood_packet(int kind) {
  using namespace server_bytes;
  std::string unit;
  if (kind == 0) unit = keyword(12, 1) + text("FLOOD POTION") + field({1, 0});
  if (kind == 1) unit = keyword(14, 5) + i32(62400) + text("FLOODERXYZ") + text(std::string(199, 'M'));
  if (kind == 2) unit = keyword(14, 2, 10) + text("2") + keyword(14, 2, 14) + text("2");
  if (kind == 3) {
    std::string list;
    for (int k = 1; k <= 28; ++k)
      list += {static_cast<char>(k), 7, 0, static_cast<char>(8 * (k % 12) + 8), static_cast<char>(8 * (k % 16) + 8),
               16, 16, 0, 2};
    unit = keyword(13, 2) + field(list + std::string(1, '\0'));
  }
  if (kind == 4)
    unit = keyword(3, 11) + byte(1) + i32(1) + i32(1) + text("POTION") + text("") + i32(0) + i32(0) +
           field({1, 9, 3, 0, 0});
  std::string packet;
  while (packet.size() + unit.size() <= flood_packet_bytes) packet += unit;
  return packet;
}

// The packet of a kind (see flood_packet) walked through the dispatcher with its screen open (the
// world with the hub and its chat log, the item screen for the inventories), then one world frame:
// the walkers step, the world and the screen are drawn and presented. Set beside the busiest world
// frame (BM_world_frame/2) of the same run, it tells how long such a packet holds a frame.
void BM_flood_packet_frame(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  program_folder folder;
  pixel_kit::video_session session(pixel_size);
  if (!session.ok) return state.SkipWithError("no video");
  write_images();
  anim_content::init_animations();
  __FONT_NORMAL();
  pixel_kit::write_box_images();
  hub_speech_dialog() = speech_dialog();
  _world_ bench_world;
  _player_ bench_player;
  world = &bench_world;
  player = &bench_player;
  std::vector<walker> walkers = start_walker_world();
  screen_hub::clear_slots();
  tcp_dispatch::init_dataset_ptrs();
  screen_hub::start();
  auto core = std::make_unique<_core_controller_>();
  core_controller = core.get();
  if (kind == 4) {
    _gui_::start_item_screen(false, cache._scratch_pad);
    for (int i = 0; i < item_screen::opening_updates; ++i) _gui_::screen::update(1);
  }
  const std::string bytes = flood_packet(kind);
  auto fields = std::make_unique<char*[]>(NVN_MAX_FRAGMENTS);
  const int count = break_packet(fields.get(), bytes.data(), static_cast<int>(bytes.size()));

  hd_timer timer;
  int frame = 0;
  for (auto _ : state) {
    hd_timer::_ms = frame++;
    timer.update_syncronizer(0);
    tcp_dispatch::handle_packets(fields.get(), count);
    for (walker& w : walkers) w.keep_walking();
    gui->update(1);
    update_world(1);
    if (core->running()) core->update(1);
    draw();
    events.clear();
  }
  free_packet(fields.get(), count);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  state.counters["fields"] = count;
  if (kind == 4) state.counters["item_screen_open"] = _gui_::screen::_id == item_screen::id;
  if (kind == 2) state.counters["menu_open"] = _gui_::d.as<interaction_menu>() != nullptr;
  events.clear();
  core.reset();  // its confirmation box goes while the hub's hooks that made it are in place
  core_controller = nullptr;
  destroy_gui();
  gui_hooks = default_interface_hooks;
  cache._data._client_items.clear();
  housing_items.clear();
  world->_map.reset();
  world = nullptr;
  player = nullptr;
}
BENCHMARK(BM_flood_packet_frame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

struct piece {
  int id, w, h;
};
constexpr piece pieces[] = {{7, 16, 16}, {9, 16, 16}, {25, 16, 16}, {13, 16, 16},
                            {10, 32, 16}, {2, 16, 32}, {6, 24, 16}, {16, 8, 8}};
constexpr piece double_bed = {4, 32, 32};

// A 20 x 20 room entered as its order is carried out, with the furniture made once the pictures are written,
// the player standing in it.
struct room_scene {
  program_folder folder;
  pixel_kit::video_session session{pixel_size};
  _world_ bench_world;
  _player_ bench_player;
  std::shared_ptr<entity> own;

  explicit room_scene(std::vector<housing_item> (*furnish)()) {
    if (!session.ok) return;
    write_images();
    std::vector<unsigned char> tiles(16 * 32), furniture(32 * 32);
    for (int i = 0; i < 16 * 32; ++i) tiles[i] = static_cast<unsigned char>(1 + (i % 16 + i / 16) % 4);
    for (int i = 0; i < 32 * 32; ++i) furniture[i] = static_cast<unsigned char>(i % 5 == 0 ? 0 : 1 + i % 4);
    pixel_kit::write_image("meta/tileset/tileset_0.bmp", 16, 32, tiles);
    anim_content::init_animations();
    housing_content::init_housing_items();
    for (const piece& p : pieces) write_furniture(p.id, furniture);
    write_furniture(double_bed.id, furniture);
    world = &bench_world;
    player = &bench_player;
    connect_housing_hooks();
    own = world->add_entity(1, walker_product, "player", 64, 64);
    own->_mask[2] |= entity::M2_LOCAL;
    player->_entity = own;
    housing_data = _housing_data_();
    housing_data._w = housing_data._h = 20;
    for (int c = 0; c < 20; ++c)
      for (int r = 0; r < 20; ++r) housing_data._tile_color_palette[c][r] = (c + r) % 3;
    write_editor_images();
    housing_items = furnish();
    events.clear();
    start_housing();
  }
  ~room_scene() {
    housing_hooks = default_house_hooks;
    meta = _meta_();
    housing_items.clear();
    housing_data = _housing_data_();
    if (world) world->_map.reset();
    world = nullptr;
    player = nullptr;
  }
  // The editor's pointer, bars, selector and hatch.
  static void write_editor_images() {
    pixel_kit::write_image("pixels.bmp", 1, 1, {2});
    pixel_kit::write_image("dialog/meta_cursor.bmp", 16, 16, std::vector<unsigned char>(256, 3));
    pixel_kit::write_image("dialog/meta_hotkeys.bmp", 136, 8, std::vector<unsigned char>(136 * 8, 2));
    pixel_kit::write_image("dialog/meta/meta_selector.bmp", 8, 8, std::vector<unsigned char>(64, 4));
    std::vector<unsigned char> lines(64);
    for (int i = 0; i < 64; ++i) lines[i] = i % 8 == i / 8 ? 4 : 0;
    pixel_kit::write_image("match/mask/diagonal_lines.bmp", 8, 8, lines);
  }
  static void write_furniture(int id, const std::vector<unsigned char>& furniture) {
    const std::string path = std::string(housing_content::find(id)->_filepath) + ".bmp";
    pixel_kit::write_image(path.c_str(), 32, 32, furniture);
  }
};

// The room as its order leaves it: a 20 x 20 floor with 30 placed pieces of furniture of eight
// templates and sizes, among them a carpet nine-slice, each redrawing the floor beneath its tiles,
// and the player walking back and forth along a row of them; the world step, the world drawn, the
// overlay and the present.
void BM_room_frame(benchmark::State& state) {
  room_scene room([] {
    std::vector<housing_item> items;
    for (int i = 0; i < 30; ++i) {
      const piece& p = pieces[i % 8];
      items.emplace_back(i + 1, p.id, 2, 8 + (i % 6) * 24, 16 + (i / 6) * 32, p.w, p.h);
    }
    return items;
  });
  if (!room.session.ok) return state.SkipWithError("no video");
  player->set_pos(16, 32);
  const walker walking{room.own, 16, 128};

  hd_timer timer;
  int frame = 0;
  for (auto _ : state) {
    hd_timer::_ms = frame++;
    timer.update_syncronizer(0);
    walking.keep_walking();
    update_world(1);
    draw();
  }
  state.counters["items"] = static_cast<double>(meta._items.size());
  state.counters["room_set"] = meta._set;
  state.counters["player_x"] = room.own->_target_rect._x;
}
BENCHMARK(BM_room_frame)->Unit(benchmark::kMicrosecond);

// The room with the editor running: it holds a 32 x 32 bed over four placed 16 x 16 pieces, so all
// 16 of its tiles are hatched, with ten icons in the bar and the selector breathing; the world step
// with the editor's update, the world, the editor's cursor, bars and hatch drawn, the overlay and
// the present.
void BM_room_editor_frame(benchmark::State& state) {
  room_scene room([] {
    std::vector<housing_item> items;
    for (int i = 0; i < 4; ++i) items.emplace_back(i + 1, pieces[i].id, 1, 64 + 16 * (i % 2), 64 + 16 * (i / 2), 16, 16);
    items.emplace_back(5, double_bed.id, 2, 120, 120, double_bed.w, double_bed.h);
    for (int i = 0; i < 10; ++i) items.emplace_back(10 + i, pieces[i % 4].id, 2, 0, 0, 16, 16);
    return items;
  });
  if (!room.session.ok) return state.SkipWithError("no video");
  player->set_pos(16, 32);
  _housing_ editor;
  housing = &editor;
  editor.start();
  editor._interface_cursor_index = 3;
  editor._cursor_rect[0] = 120;
  editor._cursor_rect[1] = 120;
  editor.select_item_cursor_collision();
  editor._interface_cursor_index = 3;
  editor._cursor_rect[0] = editor._cursor_rect[1] = 64;

  hd_timer timer;
  int frame = 0;
  for (auto _ : state) {
    hd_timer::_ms = frame++;
    timer.update_syncronizer(0);
    update_world_step(1);
    draw();
  }
  state.counters["icons"] = editor.icon_count();
  state.counters["held"] = editor.held_item() ? editor.held_item()->tile_count() : 0;
  state.counters["pieces_under"] = static_cast<double>(meta.get_meta_struct_collision({64, 64, 32, 32}).size());
  housing = nullptr;
}
BENCHMARK(BM_room_editor_frame)->Unit(benchmark::kMicrosecond);

// The reference: the picture scaled into the window and shown, nothing drawn.
void BM_bare_present(benchmark::State& state) {
  pixel_kit::video_session session(pixel_size);
  if (!session.ok) return state.SkipWithError("no video");
  SDL_Surface* screen = SDL_GetWindowSurface(video::_window);
  Uint32 n = 0;
  for (auto _ : state) {
    put_pixel32(video::_color_surface, 0, 0, ++n);
    SDL_Rect src{0, 0, picture_width, picture_height}, dst{0, 0, screen->w, screen->h};
    SDL_BlitScaled(video::_color_surface, &src, screen, &dst);
    SDL_UpdateWindowSurface(video::_window);
  }
}
BENCHMARK(BM_bare_present)->Unit(benchmark::kMicrosecond);

}  // namespace
