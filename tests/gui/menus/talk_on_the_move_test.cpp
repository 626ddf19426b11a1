// X while someone walks, as the frame loop runs it: the keys to their owner, then the world step
// with the event player and the hub; the server's positions come as datagrams after the step, as
// the loop polls the network after its update. The player's step under way, and the step of a
// character he talks to, end on their own line; nothing queued after them is walked under the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>

#include "game/messages/entity_messages.h"
#include "tests/gui/menus/menu_scene.h"
#include "tests/kit/world_kit.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;

class TalkOnTheMove : public toolkit::menu_scene {
 protected:
  int tick_no = 0;

  // One turn of the loop without its drawing: the keys go down, the input, the world step; then
  // what the server sends after it.
  void step(std::initializer_list<SDL_Scancode> down = {}, const std::function<void()>& server = {}) {
    world_kit::step_frames(tick_no, tick_no + 1, [&](int) {
      nvl::input::clear();
      for (SDL_Scancode k : down) press(k);
      ::input();
      ::update_world_step(1);
      if (server) server();
    });
    ++tick_no;
  }
  // The player and what he faces, afresh: he stands at (32, 32) facing right.
  void stand() {
    _gui_::game_dialog::close_gui();
    gui->_speech_dialog = speech_dialog();
    core = std::make_unique<_core_controller_>();
    core_controller = core.get();
    events.clear();
    world_kit::keyboard::reset();
    world->_entities = {own};
    own->_locomotion.clear();
    own->set_rect_xy(32, 32);
    own->update_dir(nvn_dir::RIGHT);
  }
  // One UDP position record for the entity, as the server sends it.
  static void position(int id, int x, int y) {
    std::string datagram = field(std::string{static_cast<char>(id), 0, 0, 0, 0, static_cast<char>(x % 254),
                                             static_cast<char>(x / 254), static_cast<char>(y % 254),
                                             static_cast<char>(y / 254)});
    udp_event_loop(datagram.data(), static_cast<int>(datagram.size()));
  }
};

// X on another player or a chip two cells ahead while the player walks towards it: the step under
// way ends on its cell and the one he had queued after it is dropped, so he stands in front of what
// he spoke to while its menu holds the keys. Before, the queued step was walked under the menu,
// onto the other player's or the chip's cell.
TEST_F(TalkOnTheMove, XWhileWalkingEndsTheStepUnderWayAndWalksNoFurther) {
  const struct {
    const char* name;
    int prod;
  } rows[] = {{"another player", 191}, {"a chip", 53}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    stand();
    fixture->place(50, r.prod, 64, 32);
    step({SDL_SCANCODE_RIGHT});
    for (int f = 0; f < 200 && own->_target_rect._x < 41; ++f) step();
    ASSERT_GE(own->_target_rect._x, 41) << "mid-step";
    ASSERT_EQ(own->_locomotion.size(), 2u) << "the step under way and the next";
    step({SDL_SCANCODE_X});
    ASSERT_NE(_gui_::game_dialog::_id, 0) << "a menu opened";
    release(SDL_SCANCODE_RIGHT);
    for (int f = 0; f < 60; ++f) step();
    EXPECT_EQ(own->get_rect(), (__nvn_rect<int>{48, 32, 16, 16}));
    EXPECT_TRUE(own->_locomotion.empty());
    EXPECT_NE(_gui_::game_dialog::_id, 0) << "the menu is still open";
  }
}

// X on a character the server walks, as it walks the test server's lanes (a position every third
// frame): the talk holds it for a while, it never enters the player's cell or passes him, moves no
// faster than a walk, and ends where the server puts it. A step leading away from the player ends
// on its cell; one leading towards him ends in front of him; one queued but not begun is dropped.
// Before, the stopping cell came from the way the character walked: walking away, or with a step
// not begun, it jumped through the player to the cell behind him.
TEST_F(TalkOnTheMove, ATalkedToWalkerStopsOnItsOwnLineAndNeverPassesThePlayer) {
  constexpr int walker_id = 202, walker_product = 203;
  const struct {
    const char* name;
    int from_x, to_x;
    std::function<bool(const entity& walker, int frame)> talk_now;
  } rows[] = {
      {"walking away from him", 48, 96, [](const entity& w, int) { return w._target_rect._x > 52; }},
      {"walking towards him", 96, 48, [](const entity& w, int) { return w._target_rect._x < 60; }},
      {"a step queued, not begun", 48, 96, [](const entity&, int f) { return f == 1; }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    stand();
    const std::shared_ptr<entity> walker = fixture->place(walker_id, walker_product, r.from_x, 32);
    const auto send = [&, f = 0]() mutable {
      if (f++ % 3 == 0) position(walker_id, r.to_x, 32);
    };
    bool talked = false;
    int lowest = walker->_target_rect._x, widest_move = 0;
    for (int f = 0; f < 400; ++f) {
      const int x = walker->_target_rect._x;
      const bool now = !talked && r.talk_now(*walker, f);
      if (now) {
        ASSERT_FALSE(walker->_locomotion.empty()) << "walking when spoken to";
      }
      step(now ? std::initializer_list<SDL_Scancode>{SDL_SCANCODE_X} : std::initializer_list<SDL_Scancode>{}, send);
      if (now) {
        ASSERT_NE(_gui_::game_dialog::_id, 0) << "the talk opened";
      }
      talked = talked || now;
      lowest = std::min(lowest, walker->_target_rect._x);
      widest_move = std::max(widest_move, std::abs(walker->_target_rect._x - x));
    }
    ASSERT_TRUE(talked);
    EXPECT_GE(lowest, 48) << "never in the player's cell or behind him";
    EXPECT_LE(widest_move, 2) << "no jump";
    EXPECT_EQ(walker->get_rect(), (__nvn_rect<int>{r.to_x, 32, 16, 16}));
    EXPECT_EQ(own->get_rect(), (__nvn_rect<int>{32, 32, 16, 16}));
  }
}

}  // namespace GLIMMERKIN_TEST_FILE
