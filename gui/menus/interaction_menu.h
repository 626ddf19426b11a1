#pragma once
#include <memory>

#include "gui/components/dialog_matrix.h"

class entity;

// The player menu: what the player can do with another player faced (its wallet, or back; trading
// and sparring are listed but not offered), and the question an invitation from another player
// asks. The invitation's answer comes back from the event player's confirm box.
//
// The other player is held weakly: one gone from the world is asked for nothing.
class interaction_menu {
 public:
  static constexpr int menu_id = 99;
  static constexpr int name_letters = 7;

  enum : int { TRADE = 56, SPAR = 57, NAME = 58, BACK = 113 };
  enum class invitation { none, trade, spar };

  std::weak_ptr<entity> _entity;
  dialog_matrix _matrix;
  invitation _invitation = invitation::none;

  explicit interaction_menu(entity* other);

  void open_menu();
  void draw();
  void input();
  void update(int frames);
  void close_dialog();

  // The entries' actions.
  void open_trade_screen() const;
  void invite_to_spar() const;
  void open_wallet_screen() const;

  // The server's invitations, shown over the closed list with a yes/no question that names the
  // inviter.
  void trade_invitation_received(const entity* from);
  void spar_invitation_received(const entity* from);
  void invitation_answered(bool yes);

 private:
  void show_invitation(const entity* from, const char* what, invitation kind);
};

// Registers the menu with the hub: its builder, its route and what invitations reach.
void register_interaction_menu();
