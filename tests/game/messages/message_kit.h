#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/item.h"
#include "shared/player_records.h"

// Server bytes for the message tests, written from the wire tables and kept apart from the client's
// packet code, plus recording stand-ins for the message hooks.
namespace server_bytes {

std::string field(const std::string& payload);  // one length byte and the payload
std::string keyword(int group, int number, int sub = 0);
std::string byte(int v);
std::string i32(long long v);  // four bytes, little-endian, of the low 32 bits
std::string i64(long long v);
std::string text(const std::string& s);  // the text and its zero byte
std::string colors(int c0, int c1, int c2, int c3);  // four base-254 pairs, low digit first
// Bytes from hex pairs, blanks and bars ignored: "04 C8 FF FF FF | 03 01 03 00".
std::string hex(const std::string& pairs);
// A pet-data message (8,9) whose pet type is the number: a marker that shows whether the walk went
// on; marked() reads it back.
std::string marker(int n);
int marked();

}  // namespace server_bytes

// Splits the bytes into fields and walks them through the receive table, as an exchange does (only a
// packet of more than one field is walked).
void receive(const std::string& bytes);

// What the hooks were asked to do, one line a call, e.g. "team_roster 1 3".
struct hook_calls {
  static std::vector<std::string> calls;
  static int screen;       // what the interface hub reports as the active screen
  static int game_dialog;  // and as the open game dialogue
  static std::vector<item> items;  // the last list a screen or menu was given
  static wallet_data wallet;  // the last card the wallet screen was given

  // Records one call a hook received.
  static void note(const std::string& call);

  // Points msg_hooks, the interface's answers in gui_hooks and the termination hook at the recorders
  // and empties them.
  static void install();
  // The interface's answers every room asks for (gui_hooks' open screen and game dialogue, loading
  // screen and learn-move menu) to the recorders again, over a fixture that fakes the interface.
  static void record_interface_answers();
  // The defaults again.
  static void remove();
};

// The description of a stored fault-log record holding text, if there is one.
bool fault_recorded(const std::string& text);

// A fresh settings record and the recorders, for each test; the defaults again after it.
class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
