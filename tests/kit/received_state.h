#pragma once
// What the server's messages may change, as text: the player's data sets, the world's entities and
// his position, the match and the events queued for it, the event player's queue and the bytes
// queued for the server. Two states compared say whether a message applied anything; the lists a
// cut message keeps whole entries of (the channels and the entities) may be left out.
#include <sstream>
#include <string>

#include "game/events/event_packer.h"
#include "game/match/match_controller.h"
#include "game/net/exchange.h"
#include "game/world/player.h"
#include "game/world/world.h"
#include "platform/globals.h"

namespace received_state {

inline std::string of(bool with_kept_lists = true) {
  std::ostringstream o;
  const auto& d = cache._data;
  o << d._money << ' ' << d._gold << ' ' << d._blue << ' ' << d._pet_type << ' ' << d._pet_status << ' '
    << d._pet_temp_id << " prof " << d._client_prof._name << ' ' << d._client_prof._level << ' '
    << d._client_prof._prod << ' ' << d._client_prof._usci << '\n';
  for (const auto* list : {&d._client_items, &d._buffer_items}) {
    o << "items";
    for (const item& it : *list) o << ' ' << it._id << ':' << it._name << ':' << int{it._type};
    o << '\n';
  }
  o << "moves";
  for (const move& m : d._client_moves) o << ' ' << int{m._id} << ':' << m._name;
  o << "\ntokens";
  for (const world_token& t : d._tokens) o << ' ' << t._id << ':' << int{t._status};
  o << ' ' << d._token_triggers.size() << "\noptions";
  for (const dialog_item& x : d._option) o << ' ' << int{x._id} << ':' << x._name;
  for (const auto* list : {&d._contacts, &d._party}) {
    o << "\ncontacts";
    for (const contact& c : *list) o << ' ' << c._usci << ':' << c._name;
  }
  o << "\nchannels";
  if (with_kept_lists)
    for (const channel& c : d._channels) o << ' ' << c._id << ':' << int{c._hz};
  o << "\nmatch on " << !battle_controller.empty() << " events";
  for (const match_event& e : battle_controller.incoming()._queued_events) o << ' ' << e._id << ':' << int{e._type};
  o << "\nch " << int{cache._ch} << " cid " << cache._cid
    << " logged in " << cache._logged_in << "\nworld " << world->_remote_level << ' ' << world->_block_entryway << ' '
    << world->_remote_x << ' ' << world->_remote_y;
  if (with_kept_lists)
    for (const auto& e : world->_entities)
      o << ' ' << e->_usci << ':' << e->_prod << '@' << e->_target_rect._x << ',' << e->_target_rect._y;
  o << "\nown " << (player->_entity ? player->_entity->_usci : -1) << " mask " << int{player->_mask} << "\nclock";
  for (const unsigned char c : world->_clock._ymdhm) o << ' ' << int{c};
  o << "\nevents";
  for (int i = 0; i < events.size(); ++i) o << ' ' << int{events.at(i)._group} << ':' << events.at(i)._id;
  const nvn_packet& sent = outgoing_packet();
  o << "\nsent " << std::string(sent._str, sent._str + sent._len);
  return o.str();
}

}  // namespace received_state
