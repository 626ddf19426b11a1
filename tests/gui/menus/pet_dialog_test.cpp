// The pet box: X facing a cat above the player opens it; its frame and portrait by pixels, each of
// the six pet pictures marked by one lit pixel in its own column; the pulse that alternates them,
// the keys that close it, walking, expressions, and boxes made and replaced without an entity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/entities/balloon.h"
#include "game/entities/entity_hold.h"
#include "game/events/event_packer.h"
#include "gui/menus/pet_dialog.h"
#include "tests/gui/menus/game_menu_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace server_bytes;

constexpr int cat_usci = 500;
const char* const pictures[] = {"portrait/pet/cat_0.bmp",  "portrait/pet/cat_1.bmp", "portrait/pet/dog_0.bmp",
                                "portrait/pet/dog_1.bmp",  "portrait/pet/frog_0.bmp", "portrait/pet/frog_1.bmp"};

class PetBox : public toolkit::game_menu_scene {
 protected:
  std::shared_ptr<entity> cat;

  void SetUp() override {
    game_menu_scene::SetUp();
    // Picture i lights the pixel (i, 0) of its 40 x 40 square in the fourth colour.
    for (int i = 0; i < 6; ++i) {
      std::vector<unsigned char> pixels(40 * 40, 0);
      pixels[i] = 4;
      pixel_kit::write_image(pictures[i], 40, 40, pixels);
    }
    open_hub();
    cat = fixture->place(cat_usci, 196, 32, 16);
    cat->_mask[0] |= 0x04;  // can be talked to
    own->update_dir(nvn_dir::UP);
  }
  void TearDown() override {
    cat.reset();
    game_menu_scene::TearDown();
  }
  static pet_dialog* box() { return static_cast<pet_dialog*>(gui->_pet_dialog.get()); }
  // The picture the portrait shows, by its marked column; -1 for none.
  static int shown_picture() {
    int found = -1;
    for (int i = 0; i < 6; ++i)
      if (at(58 + i, 56) == drawing::colour_of(63958)) found = found == -1 ? i : -2;
    return found;
  }
  // A holder's end queued for the entity.
  static bool override_off_queued(int usci) {
    for (const __event& e : events._q)
      if (e._group == event_packer::ENTITY && e._id == entity_ev::let_go_entity && static_cast<int>(e._value[0]) == usci)
        return true;
    return false;
  }
};

TEST_F(PetBox, XFacingACatShowsItsFrameAndPortrait) {
  frame({SDL_SCANCODE_X});
  ASSERT_TRUE(box());
  EXPECT_EQ(box()->_prod, 196);
  EXPECT_EQ(box()->_usci, cat_usci);
  EXPECT_EQ(drawing::lit_box(), (__nvn_rect<int>{52, 52, 52, 52}));
  EXPECT_EQ(shown_picture(), 1);
  EXPECT_FALSE(override_off_queued(cat_usci));
}

TEST_F(PetBox, CatPicturesAlternateFromTheSecondPulseAndNoDogShows) {
  frame({SDL_SCANCODE_X});
  std::vector<int> changes = {shown_picture()};
  std::vector<int> at_frame = {frame_no};
  for (int i = 0; i < 24 * 5; ++i) {
    frame();
    ASSERT_GE(shown_picture(), 0) << frame_no;
    ASSERT_LE(shown_picture(), 1) << frame_no;  // a cat picture, never a dog's
    if (shown_picture() != changes.back()) {
      changes.push_back(shown_picture());
      at_frame.push_back(frame_no);
    }
  }
  EXPECT_EQ(changes, (std::vector<int>{1, 0, 1, 0, 1}));
  // The first change on the second pulse, then one each pulse.
  EXPECT_EQ(at_frame[1] % 24, 0);
  EXPECT_GT(at_frame[1] - at_frame[0], 24);
  for (size_t i = 2; i < at_frame.size(); ++i) EXPECT_EQ(at_frame[i] - at_frame[i - 1], 24);
  EXPECT_EQ(box()->_animation_timer, frame_no % 24);
}

// The box took no hold of the pet, so its close ends none: another's pet keeps its look's marks, his
// own pet its follow, and a pet a story holds the story's hold.
TEST_F(PetBox, TheNextKeyClosesItAndEndsNoHoldItNeverTook) {
  enum pet_kind { anothers, his_own, a_storys };
  const char* const names[] = {"another's pet", "his own pet", "a pet a story holds"};
  for (const pet_kind kind : {anothers, his_own, a_storys}) {
    SCOPED_TRACE(names[kind]);
    cat = fixture->place(cat_usci, 196, 32, 16);
    cat->_mask[0] |= 0x04;
    cache._data._pet_temp_id = kind == his_own ? cat_usci : 0;
    update_pet();
    if (kind == a_storys) hold_entity(cat_usci);
    const unsigned char before = cat->_mask[2];
    frame({SDL_SCANCODE_X});
    frames(3);
    ASSERT_TRUE(box());
    frame({SDL_SCANCODE_Z});
    EXPECT_FALSE(box());
    EXPECT_FALSE(override_off_queued(cat_usci));
    EXPECT_EQ(drawing::lit_box(), (__nvn_rect<int>{0, 0, 0, 0}));
    frame();
    update_pet();
    EXPECT_EQ(cat->_mask[2], before) << "mask[2] " << int(cat->_mask[2]);
    EXPECT_EQ(cat->_mask[2] & entity::M2_LOCAL, 0) << "the local bit is the player's own";
    EXPECT_EQ(cat->get_master(), kind == his_own ? own.get() : nullptr);
    cache._data._pet_temp_id = 0;
    update_pet();
  }
}

TEST_F(PetBox, WalkingHidesItAndALaterKeyClosesIt) {
  frame({SDL_SCANCODE_X});
  own->_locomotion.emplace_back(nvn_dir::UP, locomotion::movement());
  frame();
  ASSERT_TRUE(box());
  EXPECT_FALSE(box()->_running);
  EXPECT_EQ(drawing::lit_box(), (__nvn_rect<int>{0, 0, 0, 0}));
  own->_locomotion.clear();
  frame();
  EXPECT_EQ(drawing::lit_box(), (__nvn_rect<int>{0, 0, 0, 0}));  // hidden until it closes
  frame({SDL_SCANCODE_DOWN});
  EXPECT_FALSE(box());
}

TEST_F(PetBox, WithoutAnEntityTheKindIsTheNumberAndNothingIsQueued) {
  struct kind_case {
    int kind, first;
  };
  for (const kind_case c : {kind_case{196, 1}, kind_case{200, 5}, kind_case{198, 3}, kind_case{207, 3}}) {
    gui->start_pet_dialog(nullptr, c.kind);
    frame();
    EXPECT_EQ(shown_picture(), c.first) << c.kind;
    frame({SDL_SCANCODE_X});
    EXPECT_FALSE(box());
    EXPECT_TRUE(events.empty());
  }
}

TEST_F(PetBox, ExpressionsReachOnlyTheShownPet) {
  const std::shared_ptr<entity> other = fixture->place(501, 196, 64, 64);
  frame({SDL_SCANCODE_X});
  cat->set_expr(entity::EXPR_HEART, 120);
  ASSERT_TRUE(cat->_balloon);
  EXPECT_EQ(cat->_balloon->_timer, pet_dialog::expression_frames);
  other->set_expr(entity::EXPR_HEART, 120);
  ASSERT_TRUE(other->_balloon);
  EXPECT_EQ(other->_balloon->_timer, 120);
  box()->set_expression(entity::EXPR_SAD);
  EXPECT_EQ(cat->_expr, entity::EXPR_SAD);
  EXPECT_EQ(cat->_balloon->_timer, pet_dialog::expression_frames);
}

TEST_F(PetBox, APetRemovedOrReplacedLeavesNothingBehind) {
  frame({SDL_SCANCODE_X});
  receive(keyword(2, 13) + i32(cat_usci));
  world->_entities.clear();
  cat.reset();
  frame();
  gui_hooks.pet_dialog_expression(cat_usci, entity::EXPR_HEART);
  gui->start_pet_dialog(nullptr, 198);
  gui->start_pet_dialog(nullptr, 200);
  frame();
  EXPECT_EQ(shown_picture(), 5);
  frame({SDL_SCANCODE_X});
  EXPECT_FALSE(box());
}

}  // namespace GLIMMERKIN_TEST_FILE
