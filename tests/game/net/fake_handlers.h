#pragma once

#include <string>
#include <vector>

// Reading handlers standing in for the message handlers of later units: they read their value
// fields the way the real ones will (count checked first, typed reads) and record what they saw.
struct fake_handlers {
  static std::vector<int> money;          // (3,10): the first of its three integers
  static std::vector<std::string> chats;  // (14,5): "colour:name|message"
  static int bits;                        // (14,1) calls; code 1 logs in
  static int markers;                     // (2,18) calls, a row of the table that reads nothing

  // The default table with the fakes registered on top, and the records emptied.
  static void install();
};
