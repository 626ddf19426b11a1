#pragma once

#include "shared/item.h"

// The small records of the player's data sets that the server sends and the screens show.

// A friend or party member. A party member carries no friend code and no mask.
struct contact {
  long long _usci = 0;  // 0 when the server gives none
  long long _friend_code = 0;
  char _name[20] = {};  // empty when only the code is known
  char _mask = 0;       // 0x02 muted
};

// One radio station, in the order the server lists them.
struct channel {
  int _id = 0;
  unsigned char _hz = 0;  // tenths of a megahertz above 70.0
  int _population = 0;
};

// A held ticket (a badge).
struct ticket {
  int _idx = 0;  // 0..7
};

// A player's wallet card.
struct wallet_data {
  int _temp_id = 0;
  char _nickname[260] = {};
  int _money = 0;
  long long _product_key = 0;  // the friend code shown on the card
  char _mask = 0;              // 0x02 shows the divine spark
  int _product = 0;
  int _zav_color = 0;
  int _skin_color = 0;
  item _bow_item;
  item _chip_item;
  char _bow_item_name[11] = {};
  char _chip_item_name[11] = {};
  int _ticket_1 = 0;
  int _ticket_2 = 0;
  int _ticket_3 = 0;
  int _ticket_4 = 0;
  int _ticket_5 = 0;
  int _ticket_6 = 0;
  int _ticket_7 = 0;
  int _ticket_8 = 0;
};
