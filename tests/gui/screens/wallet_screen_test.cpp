// The wallet card through the hub's starter: the card as the server's bytes through the real
// dispatcher (or handed to update_wd where the wire cannot carry it), keys one frame each, and the
// card read back from the picture and its parts.
#include "gui/screens/wallet_screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "game/gui_hooks.h"
#include "tests/gui/screens/record_screen_scene.h"

namespace GLIMMERKIN_TEST_FILE {

using namespace profile_bytes;

// The card: clear above y 144; its strip below in the fourth colour; tickets in the second.
void write_card() {
  std::vector<unsigned char> px(160 * 176, 0);
  for (int y = 144; y < 176; ++y)
    for (int x = 0; x < 160; ++x) px[static_cast<size_t>(y * 160 + x)] = 4;
  pixel_kit::write_image("dialog/wallet_screen.bmp", 160, 176, px);
  pixel_kit::write_image("dialog/tickets.bmp", 64, 32, std::vector<unsigned char>(64 * 32, 2));
  pixel_kit::write_image("portrait/player/mk.bmp", 56, 56, std::vector<unsigned char>(56 * 56, 4));
  pixel_kit::write_image("portrait/item/null.bmp", 16, 16, std::vector<unsigned char>(16 * 16, 2));
  pixel_kit::write_image("portrait/item/yoyo.bmp", 16, 16, std::vector<unsigned char>(16 * 16, 2));
  pixel_kit::write_image("portrait/item/chip_01.bmp", 16, 16, std::vector<unsigned char>(16 * 16, 2));
  pixel_kit::write_image("effects/item_glitter.bmp", 40, 40, std::vector<unsigned char>(40 * 40, 4));
}

class WalletScreen : public record_screen_scene<wallet_screen, _gui_::start_wallet_screen> {
 protected:
  void write_images() override { write_card(); }

  static std::string code() { return shown(wallet_screen::_friend_code_text); }
  static std::vector<unsigned short> ticket_colors(int k) {
    const unsigned short* c = wallet_screen::_ticket_figs[k]._swapped_colors;
    return {c[0], c[1], c[2], c[3]};
  }
};

TEST_F(WalletScreen, FriendCodeReadsInGroupsOfFour) {
  struct code_case {
    long long code;
    const char* shown;
  };
  open();
  for (const code_case c : {code_case{123456789012, "1234<5678<9012"}, code_case{0, "0<<"}, code_case{-5, "-5<<"},
                            code_case{12345, "1234<5<"}, code_case{LLONG_MIN, "-922<3372<036854775808"}}) {
    wallet_fields w;
    w.code = c.code;
    receive(wallet(w));
    EXPECT_EQ(code(), c.shown) << c.code;
    EXPECT_EQ(wallet_screen::_friend_code_text._font, 4);
    EXPECT_EQ(wallet_screen::_friend_code_text._rect._x, 24);
    EXPECT_EQ(wallet_screen::_friend_code_text._rect._y, 49);
  }
}

TEST_F(WalletScreen, NameAndMoneyLinesEndInOneColumn) {
  struct line_case {
    std::string nickname;
    int money;
    const char *name_line, *money_line;
  };
  open();
  for (const line_case& c : {line_case{"BOB", 5, "NAME/   BOB", "MONEY/   $5"},
                             line_case{"BERTA", 42, "NAME/ BERTA", "MONEY/  $42"},
                             line_case{"BERTHA", 999, "NAME/ BERTHA", "MONEY/ $999"},
                             line_case{"BERTHOL", 1000, "NAME/BERTHOL", "MONEY/$1000"},
                             // Left of the portrait: a name's first seven letters, an amount in
                             // thousands or more where its digits would not fit.
                             line_case{"BERTHOLD", 99999, "NAME/BERTHOL", "MONEY/$99999"},
                             line_case{"BERTHOLD1", 123456, "NAME/BERTHOL", "MONEY/$123K"},
                             line_case{"BERTHOLD12", INT_MAX, "NAME/BERTHOL", "MONEY/$2147M"},
                             // The minus takes a letter of the column: one blank fewer.
                             line_case{"BOB", -5, "NAME/   BOB", "MONEY/  $-5"},
                             line_case{"BERTHOLD1", INT_MIN, "NAME/BERTHOL", "MONEY/ $-2G"}}) {
    wallet_fields w;
    w.nickname = c.nickname;
    w.money = c.money;
    receive(wallet(w));
    frame();
    EXPECT_EQ(shown(wallet_screen::_upper_box_text[2]), c.name_line);
    EXPECT_EQ(shown(wallet_screen::_upper_box_text[3]), c.money_line);
    EXPECT_EQ(text_at(16, 16, 11), std::string(c.name_line).substr(0, 11));  // the portrait covers the rest
    EXPECT_EQ(text_at(16, 32, 6), "MONEY/");
  }
}

TEST_F(WalletScreen, CardBuildsUpAndItemsShowTheirNames) {
  _gui_::start_wallet_screen(false, nullptr);
  EXPECT_EQ(_gui_::screen::_z, 2);
  receive(wallet({}));
  frames(9);
  EXPECT_EQ(line_at(16, 16), "");
  EXPECT_TRUE(white(152, 128));  // the page-turn mark
  frame();
  EXPECT_EQ(text_at(16, 16, 11), "NAME/BERTHO");
  EXPECT_EQ(line_at(48, 96), "--");
  EXPECT_FALSE(white(104, 8));
  frames(5);
  EXPECT_TRUE(white(104, 8));  // the portrait
  EXPECT_EQ(wallet_screen::_item_sprite[1]._sprite._swapped_colors[1], 11487);
  EXPECT_EQ(at(24, 120), drawing::colour_of(11487));
}

TEST_F(WalletScreen, LeftAndRightWrapBetweenThePages) {
  open();
  for (const SDL_Scancode k : {SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT}) {
    const int before = wallet_screen::_page;
    frame({k});
    EXPECT_EQ(wallet_screen::_page, 1 - before);
    EXPECT_EQ(wallet_screen::_page_label_text._src_rect,
              (wallet_screen::_page == 1 ? __nvn_rect<int>{40, 144, 40, 8} : __nvn_rect<int>{80, 144, 24, 8}));
    EXPECT_EQ(white(48, 88), wallet_screen::_page == 1);  // the second ticket's frame
  }
  EXPECT_EQ(sent(), "");
}

// The portrait is asked for only where the record names a player look: the pages turned before any
// record comes (the empty record's product 0), or a record naming another product, show none and
// print no line, as an entity naming no miniature asks for no picture.
TEST_F(WalletScreen, APortraitOnlyForAPlayersLook) {
  struct look_case {
    bool record;
    int product;
    bool drawn;
  };
  for (const look_case c : {look_case{false, 0, false}, look_case{true, 12, false}, look_case{true, 189, false},
                            look_case{true, 196, false}, look_case{true, 190, true}}) {
    SCOPED_TRACE(c.record ? "product " + std::to_string(c.product) : "no record");
    testing::internal::CaptureStdout();
    open();
    frame({SDL_SCANCODE_RIGHT});
    frame({SDL_SCANCODE_RIGHT});
    if (c.record) {
      wallet_fields w;
      w.product = c.product;
      receive(wallet(w));
    }
    frame();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("(portrait/player/"), std::string::npos) << out;
    EXPECT_EQ(wallet_screen::_portrait._sprite._iif != nullptr, c.drawn);
    EXPECT_EQ(white(104, 8), c.drawn);
  }
}

TEST_F(WalletScreen, TicketsFollowTheBadgeList) {
  struct badge_case {
    std::vector<int> held;
    int lit;
  };
  const std::vector<unsigned short> dark = {0, 0, 0, 64001}, third = {0, 837, 33277, 64001};
  for (const badge_case& c : {badge_case{{}, -1}, badge_case{{2}, 2}, badge_case{{9, -1}, -1},
                              badge_case{{-1, 2, 9}, 2}}) {
    cache._data._badges.clear();
    for (int idx : c.held) cache._data._badges.push_back({idx});
    open();
    frame({SDL_SCANCODE_RIGHT});
    for (int k = 0; k < wallet_screen::ticket_count; ++k)
      EXPECT_EQ(ticket_colors(k), k == c.lit ? third : dark) << "ticket " << k;
    EXPECT_EQ(at(88, 96) == drawing::colour_of(837), c.lit == 2);
  }
}

TEST_F(WalletScreen, RecordOnTheTicketsPageChangesOnlyTicketsAndCode) {
  open();
  receive(wallet({}));
  frame({SDL_SCANCODE_LEFT});
  cache._data._badges = {{0}};
  wallet_fields w;
  w.code = 7;
  w.nickname = "EVE";
  w.money = 3;
  receive(wallet(w));
  frame();
  EXPECT_EQ(code(), "7<<");
  EXPECT_EQ(ticket_colors(0), (std::vector<unsigned short>{0, 62406, 63101, 64001}));
  EXPECT_EQ(shown(wallet_screen::_upper_box_text[2]), "NAME/BERTHOL");
  EXPECT_EQ(shown(wallet_screen::_upper_box_text[3]), "MONEY/   $5");
  frame({SDL_SCANCODE_LEFT});
  EXPECT_EQ(text_at(16, 16, 11), "NAME/   EVE");
  EXPECT_EQ(shown(wallet_screen::_upper_box_text[3]), "MONEY/   $3");
}

TEST_F(WalletScreen, ReopensEmptyOnTheItemsPageAndZFadesIn) {
  open();
  receive(wallet({}));
  frame({SDL_SCANCODE_RIGHT});
  frame({SDL_SCANCODE_Z});
  EXPECT_EQ(_gui_::screen::_id, 0);
  EXPECT_TRUE(screen_fader->_running);
  EXPECT_EQ(screen_fader->_velocity, -_screen_fader_::step);
  EXPECT_FALSE(loading_screen->_running);
  screen_fader->_running = false;
  open();
  EXPECT_EQ(wallet_screen::_page, 0);
  EXPECT_EQ(wallet_screen::_wallet_data._money, 0);
  EXPECT_EQ(wallet_screen::_wallet_data._nickname[0], 0);
  EXPECT_EQ(sent(), "");
}

// General event 12 may set the id by hand: a card then arrives for a screen that never opened.
TEST_F(WalletScreen, CardForAnIdSetByHandAndOverlongNickname) {
  gui_hooks.set_screen_id(wallet_screen::id);
  receive(wallet({}));
  EXPECT_EQ(code(), "1234<5678<9012");
  wallet_data wd;
  std::memset(wd._nickname, 'W', sizeof wd._nickname - 1);
  wd._product_key = LLONG_MIN;
  wd._money = INT_MIN;
  std::memset(wd._chip_item._name, 'C', sizeof wd._chip_item._name);
  wallet_screen::update_wd(wd);
  EXPECT_EQ(shown(wallet_screen::_upper_box_text[2]), "NAME/" + std::string(7, 'W'));
  EXPECT_EQ(shown(wallet_screen::_item_page_text[0]), std::string(11, 'C'));
}

TEST_F(WalletScreen, GlitterFollowsTheCardThatReplacesTheItems) {
  open();
  wallet_data wd;
  wd._bow_item._mask = 0x40;
  wallet_screen::update_wd(wd);
  EXPECT_TRUE(wallet_screen::_bow_item_shiny_graphics.running());
  frames(30);
  receive(wallet({}));
  EXPECT_FALSE(wallet_screen::_bow_item_shiny_graphics.running());
  EXPECT_FALSE(wallet_screen::_chip_item_shiny_graphics.running());
}

}  // namespace GLIMMERKIN_TEST_FILE
