/*
 * Replaces five entries of the receive table with small handlers that record what arrives in
 * static members, or set the id and log-in state in cache. Tests call install first, then compare
 * the records after packets have been walked.
 */
#include "tests/game/net/fake_handlers.h"

#include "game/messages/receive_table.h"
#include "platform/globals.h"
#include "norvane/core/packet_explorer.h"

std::vector<int> fake_handlers::money;
std::vector<std::string> fake_handlers::chats;
int fake_handlers::bits = 0;
int fake_handlers::markers = 0;

namespace {

void currencies(packet_explorer* pe) {
  // The argument is one less than the number of fields read: 2 for three. A shorter message leaves
  // no record.
  if (pe->check_overflow(2)) return;
  int money = pe->next_i();
  pe->next_i();
  pe->next_i();
  fake_handlers::money.push_back(money);
}

void chat(packet_explorer* pe) {
  if (pe->check_overflow(2)) return;
  // Colour and name get statements of their own because the operands of + have no fixed evaluation
  // order.
  std::string colour = std::to_string(pe->next_i());
  std::string name = pe->next();
  fake_handlers::chats.push_back(colour + ":" + name + "|" + pe->next());
}

// The sub-code rides in the keyword's third byte; a bit message needs some field after it.
void bit(packet_explorer* pe) {
  if (pe->check_overflow(0)) return;
  ++fake_handlers::bits;
  if (pe->prev()[2] == 1) cache._logged_in = true;
}

void quick(packet_explorer* pe) {
  if (pe->check_overflow(0)) return;
  char sub = pe->prev()[2];
  char value = pe->next_c();
  // Sign-extends the byte: 7 stays 7, while 0xFF becomes -1 and then the largest unsigned value.
  if (sub == 2) cache._cid = static_cast<unsigned int>(static_cast<int>(static_cast<signed char>(value)));
}

void count_marker(packet_explorer*) { ++fake_handlers::markers; }

}  // namespace

void fake_handlers::install() {
  money.clear();
  chats.clear();
  bits = 0;
  markers = 0;
  // The default table goes in first; filling it after the assignments below would overwrite the
  // fakes.
  tcp_dispatch::init_dataset_ptrs();
  func_ptr[3][10] = currencies;
  func_ptr[14][5] = chat;
  func_ptr[14][1] = bit;
  func_ptr[14][2] = quick;
  func_ptr[2][18] = count_marker;
}
