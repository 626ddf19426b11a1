/*
 * Keeps short interface words as constant language pairs and lets label() pick one by reading
 * cache._language at each call. A pointer fetched before a language change goes on showing the old
 * language until label() is called again.
 */
#pragma once
#include "platform/globals.h"

// The interface's short labels, one text a language (0 English, 1 Swedish, as cache._language).
using dialog_labels = const char[2][32];

// Each text has room for 31 bytes and its terminator; a letter such as Ä may take more than one
// byte, and a text that is too long does not compile.
inline constexpr dialog_labels continue_label = {"CONTINUE", "FORTSÄTT"};
inline constexpr dialog_labels new_player_label = {"NEW PLAYER", "NY SPELARE"};
inline constexpr dialog_labels option_label = {"OPTION", "VAL"};
inline constexpr dialog_labels start_over_label = {"STAR OVER", "BÖRJA OM"};
inline constexpr dialog_labels logout_label = {"LOGOUT", "LOGGA UT"};
inline constexpr dialog_labels buy_label = {"BUY", "KÖP"};
inline constexpr dialog_labels sell_label = {"SELL", "SÄLJ"};
inline constexpr dialog_labels recycle_label = {"RECYCLE", "ÅTERVINN"};
inline constexpr dialog_labels back_label = {"BACK", "ÅTER"};
inline constexpr dialog_labels use_label = {"USE", "BRUKA"};
inline constexpr dialog_labels sport_label = {"SPORT", "HA PÅ"};
inline constexpr dialog_labels toss_label = {"TOSS", "HIVA"};
inline constexpr dialog_labels cancel_label = {"CANCEL", "AVBRYT"};
inline constexpr dialog_labels go_up_label = {"GO UP", "GÅ UP"};
inline constexpr dialog_labels trade_label = {"TRADE", "BYTA"};
inline constexpr dialog_labels spar_label = {"SPAR", "SPARR"};
// Not interchangeable with back_label: both read BACK in English, but in Swedish this one gives
// AVBRYT, as cancel_label does, and back_label gives ÅTER.
inline constexpr dialog_labels back_label2 = {"BACK", "AVBRYT"};
inline constexpr dialog_labels trivia_label = {"TRIVIA", "KURIOSA"};
inline constexpr dialog_labels contact_label = {"CONTACT", "KONTAKT"};
inline constexpr dialog_labels item_label = {"ITEM", "GREJ"};

// The label in the language the player chose (cache._language); any other setting reads English.
inline const char* label(const dialog_labels& l) { return l[cache._language == 1 ? 1 : 0]; }
