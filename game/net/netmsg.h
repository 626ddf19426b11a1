/*
 * Names every message as a compile-time constant, so code on either side of a packet works from
 * the same bytes. A message goes out by appending its keyword and then its values; the keyword's
 * own type selects the appending operator that marks the start. Group and number identify a
 * message only together with its direction, since one pair can mean different things each way. The
 * one-character chat codes and the command texts at the end are plain characters and strings
 * outside that type, so appending one marks no message.
 */
#pragma once

// The protocol's vocabulary. A keyword is three bytes {group, number, 0}, appended to a packet as a
// text field, so it travels as 03 group number 00. _I_ names go from the client to the server, _O_
// names from the server to the client; the two directions share the numbers within a group. The
// prefix characters head their group and are read by nobody; names without a use in the client
// (marked "gap") take a free number inside the range where they are declared.

struct nvn_packet;

// A type of its own, so that appending one to the outgoing queue marks where a message begins: a
// value can look like a keyword, so the queue is cut only at the marks.
struct netmsg_keyword {
  // The member order is the byte order, and the constants below fill it by position, so reordering
  // the members changes the keywords on the wire. Group and number must both be non-zero: the
  // keyword is appended as text, and an earlier zero would end that text too soon.
  char group, number, zero;
};
// Overload resolution does the marking: the argument must have the type netmsg_keyword to land
// here. The same bytes passed as a char array, or a group's prefix character, do not, and the
// queue would not be cut there. Taking and returning the packet by reference lets appends be
// chained and needs no more than the forward declaration above.
nvn_packet& operator+=(nvn_packet& packet, const netmsg_keyword& keyword);

// Group 1
inline constexpr char NETMSG_PREFIX_LOGIN = 1;
// {1, 1, 0} travels as 03 01 01 00.
inline constexpr netmsg_keyword NETMSG_I_LOGIN_USING_SERIAL_NO = {1, 1, 0};
inline constexpr netmsg_keyword NETMSG_I_FILE_VERSION = {1, 2, 0};
inline constexpr netmsg_keyword NETMSG_I_LOGOUT = {1, 3, 0};
inline constexpr netmsg_keyword NETMSG_I_AUTHORIZATION_HASH_CODE = {1, 4, 0};
inline constexpr netmsg_keyword NETMSG_I_TITLE_SCREEN_INPUT = {1, 5, 0};
// Numbers 1 to 6 are all taken by client messages, so a further one in this group starts at 7.
inline constexpr netmsg_keyword NETMSG_I_CANCEL_CHANGE_LOGIN = {1, 6, 0};

// Group 2: the snapshot message and the tags of its records, then the entity requests.
inline constexpr char NETMSG_PREFIX_ENTITY = 2;
// The message and its record tags share one form and one group, so the number alone separates the
// opening of a snapshot from a tag inside it.
inline constexpr netmsg_keyword NETMSG_O_ENTITY_PACKET = {2, 1, 0};
inline constexpr netmsg_keyword NETMSG_O_ENTITY_USCI = {2, 2, 0};
inline constexpr netmsg_keyword NETMSG_O_ENTITY_FRIEND_CODE = {2, 3, 0};
inline constexpr netmsg_keyword NETMSG_O_ENTITY_NAME = {2, 4, 0};
inline constexpr netmsg_keyword NETMSG_O_ENTITY_PRODUCT = {2, 5, 0};
inline constexpr netmsg_keyword NETMSG_O_ENTITY_COLORS = {2, 6, 0};
inline constexpr netmsg_keyword NETMSG_O_ENTITY_WEAR = {2, 7, 0};
inline constexpr netmsg_keyword NETMSG_O_ENTITY_X = {2, 8, 0};
inline constexpr netmsg_keyword NETMSG_O_ENTITY_Y = {2, 9, 0};
// The number 10 is one byte with that value, not the characters 1 and 0, so the keyword keeps its
// length of three bytes.
inline constexpr netmsg_keyword NETMSG_O_ENTITY_EXPR = {2, 10, 0};
inline constexpr netmsg_keyword NETMSG_O_ENTITY_OPR = {2, 11, 0};
inline constexpr netmsg_keyword NETMSG_O_ENTITY_DIR = {2, 12, 0};
inline constexpr netmsg_keyword NETMSG_O_ENTITY_REMOVE = {2, 13, 0};
// The received numbers pass over 14 to 19, which belong to the client's requests below.
inline constexpr netmsg_keyword NETMSG_O_OVERRIDE_ENTITY_XY = {2, 20, 0};
inline constexpr netmsg_keyword NETMSG_O_ENTITY_MASK = {2, 23, 0};
// The requests take up where the record tags stop. Directions may share numbers, yet this group
// has no shared pair, so (2, n) is clear even without knowing the direction. Numbers 21, 22 and 25
// upwards are free and would keep it that way.
inline constexpr netmsg_keyword NETMSG_I_ENTITY_DO_INTERACTION = {2, 14, 0};
inline constexpr netmsg_keyword NETMSG_I_ENTITY_DO_INSECT_NET = {2, 15, 0};
inline constexpr netmsg_keyword NETMSG_I_ENTITY_DO_PLANT_SEED = {2, 16, 0};
inline constexpr netmsg_keyword NETMSG_I_ENTITY_DO_PLUCK_FRUIT = {2, 17, 0};
inline constexpr netmsg_keyword NETMSG_I_ENTITY_DO_CUT_WEED = {2, 18, 0};
inline constexpr netmsg_keyword NETMSG_I_ENTITY_DO_PICK_UP_ITEM = {2, 19, 0};
// The received override is (2, 20) and the sent one (2, 24). Mixing up the _I_ and _O_ names
// compiles without complaint, but puts a number on the wire that no client request has.
inline constexpr netmsg_keyword NETMSG_I_OVERRIDE_ENTITY_XY = {2, 24, 0};

// Group 3
inline constexpr char NETMSG_PREFIX_CLIENT = 3;
inline constexpr netmsg_keyword NETMSG_O_CLIENT_ENTITY = {3, 1, 0};
inline constexpr netmsg_keyword NETMSG_O_LEARN_MOVE_QUERY = {3, 2, 0};  // gap
// The received numbers resume at 10, after the client's 4 to 9; 3 has no constant in this group.
inline constexpr netmsg_keyword NETMSG_O_CURRENCIES = {3, 10, 0};
inline constexpr netmsg_keyword NETMSG_O_CLIENT_INVENTORY = {3, 11, 0};
inline constexpr netmsg_keyword NETMSG_I_LEARN_MOVE_QUERY_YES = {3, 4, 0};
inline constexpr netmsg_keyword NETMSG_I_CLIENT_WROTE_RESTROOM_NOTE = {3, 5, 0};
inline constexpr netmsg_keyword NETMSG_I_REQUEST_CLIENT_CONTEXT = {3, 6, 0};
inline constexpr netmsg_keyword NETMSG_I_CHANGE_CHARACTER_NAME = {3, 7, 0};
inline constexpr netmsg_keyword NETMSG_I_CHANGE_RADIO_CHANNEL = {3, 8, 0};
inline constexpr netmsg_keyword NETMSG_I_TRIGGER_WORLD_TOKEN = {3, 9, 0};

// Group 4
inline constexpr char NETMSG_PREFIX_DATA_SET = 4;
inline constexpr netmsg_keyword NETMSG_O_BOXER = {4, 1, 0};
// NETMSG_I_GET_INVENTORY is (4, 2) as well: the same bytes are a request one way and a data set
// the other.
inline constexpr netmsg_keyword NETMSG_O_INVENTORY = {4, 2, 0};
// Received, (4, 3) is this data set; sent, it is NETMSG_I_GET_CONTACTS. Code that handles a
// keyword must know which way it travelled before the numbers mean anything.
inline constexpr netmsg_keyword NETMSG_O_MOVES = {4, 3, 0};
inline constexpr netmsg_keyword NETMSG_O_WORLD_TOKENS = {4, 8, 0};
inline constexpr netmsg_keyword NETMSG_O_MOPTS = {4, 9, 0};
inline constexpr netmsg_keyword NETMSG_O_CONTACTS = {4, 10, 0};
inline constexpr netmsg_keyword NETMSG_O_PARTY = {4, 11, 0};
inline constexpr netmsg_keyword NETMSG_O_MAILS = {4, 12, 0};
inline constexpr netmsg_keyword NETMSG_O_WALLET = {4, 15, 0};
inline constexpr netmsg_keyword NETMSG_O_CHANNELS = {4, 16, 0};
inline constexpr netmsg_keyword NETMSG_I_GET_INVENTORY = {4, 2, 0};
// From here request and data set numbers part: contacts are 3 as a request and 10 as a data set,
// moves 4 and 3, the wallet 8 and 15, the channels 17 and 16. The number of one cannot be worked
// out from the other.
inline constexpr netmsg_keyword NETMSG_I_GET_CONTACTS = {4, 3, 0};
inline constexpr netmsg_keyword NETMSG_I_GET_MOVES = {4, 4, 0};
inline constexpr netmsg_keyword NETMSG_I_GET_PARTY_LIST = {4, 5, 0};
inline constexpr netmsg_keyword NETMSG_I_GET_PLAYER_DATA_SET = {4, 6, 0};
inline constexpr netmsg_keyword NETMSG_I_GET_TRIVIA = {4, 7, 0};
inline constexpr netmsg_keyword NETMSG_I_GET_WALLET = {4, 8, 0};
// In the other direction (4, 11) is NETMSG_O_PARTY, just as the wallet request's (4, 8) is
// NETMSG_O_WORLD_TOKENS.
inline constexpr netmsg_keyword NETMSG_I_GET_NPC_ITEMS = {4, 11, 0};
inline constexpr netmsg_keyword NETMSG_I_GET_CHANNELS = {4, 17, 0};

// Group 6
inline constexpr char NETMSG_PREFIX_GAME_MENU = 6;
// The group value is written out in each constant and not counted, so the step from 4 to 6 shifts
// nothing. This group holds client messages alone, numbered 1 to 10 without a break.
inline constexpr netmsg_keyword NETMSG_I_ADD_FRIEND_CODE = {6, 1, 0};
inline constexpr netmsg_keyword NETMSG_I_CLIENT_ADD_FRIEND_USCI = {6, 2, 0};
inline constexpr netmsg_keyword NETMSG_I_ERASE_FRIEND_CODE = {6, 3, 0};
inline constexpr netmsg_keyword NETMSG_I_MUTE_FRIEND_CODE = {6, 4, 0};
inline constexpr netmsg_keyword NETMSG_I_UNMUTE_FRIEND_CODE = {6, 5, 0};
inline constexpr netmsg_keyword NETMSG_I_GROUP_INVITE = {6, 6, 0};
inline constexpr netmsg_keyword NETMSG_I_LEARN_NEW_MOVE = {6, 7, 0};
inline constexpr netmsg_keyword NETMSG_I_CLIENT_OPEN_BOOSTER = {6, 8, 0};
inline constexpr netmsg_keyword NETMSG_I_CLIENT_REPLACE_NEW_MOVE = {6, 9, 0};
inline constexpr netmsg_keyword NETMSG_I_ERASE_FRIEND_CODE_POS = {6, 10, 0};

// Group 7
inline constexpr char NETMSG_PREFIX_P2P = 7;
inline constexpr netmsg_keyword NETMSG_I_TRADE_INVITATION = {7, 1, 0};
inline constexpr netmsg_keyword NETMSG_I_TRADE_ACCEPTED = {7, 2, 0};
inline constexpr netmsg_keyword NETMSG_I_TRADE_CANCELLED = {7, 3, 0};
inline constexpr netmsg_keyword NETMSG_I_TRADE_SELECT_ITEM = {7, 4, 0};
inline constexpr netmsg_keyword NETMSG_I_SPAR_INVITATION = {7, 5, 0};

// Group 8; the confirmation answer (8,10) is sent by the client despite its name.
inline constexpr char NETMSG_PREFIX_ENTITY_DIALOG = 8;
inline constexpr netmsg_keyword NETMSG_O_SPECIAL_DIALOG = {8, 1, 0};
inline constexpr netmsg_keyword NETMSG_O_FALLBACK_DIALOG = {8, 2, 0};
inline constexpr netmsg_keyword NETMSG_O_BUTIK_DIALOG = {8, 3, 0};
inline constexpr netmsg_keyword NETMSG_O_BREEDER_DIALOG = {8, 4, 0};
inline constexpr netmsg_keyword NETMSG_O_DAY_CARE_DIALOG = {8, 5, 0};
inline constexpr netmsg_keyword NETMSG_O_RECYCLE_DIALOG = {8, 6, 0};
inline constexpr netmsg_keyword NETMSG_O_RECYCLE_REWARD = {8, 7, 0};
inline constexpr netmsg_keyword NETMSG_O_CHALLENGE_MATCH_DIALOG = {8, 8, 0};
inline constexpr netmsg_keyword NETMSG_O_PET_DATA = {8, 9, 0};
// Since the client sends it, it begins a message in the outgoing queue just as an _I_ keyword
// does; a search for sent messages by the _I_ names overlooks it.
inline constexpr netmsg_keyword NETMSG_O_SPECIAL_DIALOG_CFM_RESPONSE = {8, 10, 0};

// Group 9 (no prefix): the client's side of the entity dialogues.
inline constexpr netmsg_keyword NETMSG_I_BUY_PET = {9, 10, 0};
// The numbers start at 10 and leave out 16, 20 and 21. (9, 10) and the confirmation answer (8, 10)
// are both sent and differ in the group byte alone, so both bytes have to be compared.
inline constexpr netmsg_keyword NETMSG_I_TURN_IN_PET = {9, 11, 0};
inline constexpr netmsg_keyword NETMSG_I_RETRIEVE_PET = {9, 12, 0};
inline constexpr netmsg_keyword NETMSG_I_RELEASE_PET = {9, 13, 0};
inline constexpr netmsg_keyword NETMSG_I_RECYCLE_ITEM = {9, 14, 0};
inline constexpr netmsg_keyword NETMSG_I_GET_CURRENCY = {9, 15, 0};
inline constexpr netmsg_keyword NETMSG_I_BUY_ITEM = {9, 17, 0};
inline constexpr netmsg_keyword NETMSG_I_SELL_ITEM = {9, 18, 0};
inline constexpr netmsg_keyword NETMSG_I_GET_MAIL = {9, 19, 0};  // gap
inline constexpr netmsg_keyword NETMSG_I_PLAY_SLOT_MACHINE = {9, 22, 0};

// Group 10
inline constexpr char NETMSG_PREFIX_MATCH = 10;
inline constexpr netmsg_keyword NETMSG_O_START_MATCH = {10, 1, 0};
// Received, 3 and 4 are the two updates; sent, they are NETMSG_I_USE_MOPT and NETMSG_I_USE_MOVE.
// Number 1 is received only, 2 and 5 are sent only.
inline constexpr netmsg_keyword NETMSG_O_MATCH_UPDATE = {10, 3, 0};
inline constexpr netmsg_keyword NETMSG_O_SIDES_UPDATE = {10, 4, 0};
inline constexpr netmsg_keyword NETMSG_I_MATCH_CONCLUDED = {10, 2, 0};
inline constexpr netmsg_keyword NETMSG_I_USE_MOPT = {10, 3, 0};
inline constexpr netmsg_keyword NETMSG_I_USE_MOVE = {10, 4, 0};
inline constexpr netmsg_keyword NETMSG_I_USE_ITEM = {10, 5, 0};

// Group 11
inline constexpr char NETMSG_PREFIX_WORLD = 11;
inline constexpr netmsg_keyword NETMSG_O_NEW_MAP = {11, 1, 0};

// Group 12
inline constexpr char NETMSG_PREFIX_ITEM = 12;
inline constexpr netmsg_keyword NETMSG_O_RECEIVE_ITEM = {12, 1, 0};
// Byte for byte equal to NETMSG_O_RECEIVE_ITEM, so comparing values cannot tell the two apart; the
// direction has to.
inline constexpr netmsg_keyword NETMSG_I_INVENTORY_TOSS_ITEM = {12, 1, 0};
inline constexpr netmsg_keyword NETMSG_I_INVENTORY_USE_ITEM = {12, 2, 0};
inline constexpr netmsg_keyword NETMSG_I_INVENTORY_EQUIP_ITEM = {12, 3, 0};
inline constexpr netmsg_keyword NETMSG_I_INVENTORY_BIND_ITEM = {12, 4, 0};       // gap
inline constexpr netmsg_keyword NETMSG_I_INVENTORY_SWAP_ITEM_POS = {12, 5, 0};   // gap
inline constexpr netmsg_keyword NETMSG_I_INVENTORY_LEARN_FROM_MM = {12, 6, 0};   // gap
inline constexpr netmsg_keyword NETMSG_I_INVENTORY_MOVE_LEARN = {12, 7, 0};      // gap

// Group 13; the server answers (13,2) under the request's own keyword, and (13,7) is only received.
inline constexpr char NETMSG_PREFIX_HOUSING = 13;
inline constexpr netmsg_keyword NETMSG_I_GET_HOUSING_LEVEL = {13, 1, 0};
inline constexpr netmsg_keyword NETMSG_I_GET_HOUSING_ITEMS = {13, 2, 0};
inline constexpr netmsg_keyword NETMSG_I_HOUSING_CHANGE_COLOR = {13, 3, 0};
inline constexpr netmsg_keyword NETMSG_I_HOUSING_MOVE_OBJECT = {13, 4, 0};
inline constexpr netmsg_keyword NETMSG_I_EXIT_HOUSING = {13, 5, 0};
inline constexpr netmsg_keyword NETMSG_I_SET_EQUIP = {13, 6, 0};
// The type does not record a direction, so the compiler accepts this received keyword in an
// outgoing packet.
inline constexpr netmsg_keyword NETMSG_I_START_HOUSING = {13, 7, 0};

// Group 14; received bit and quick messages carry their sub-code in the keyword's third byte.
inline constexpr char NETMSG_PREFIX_SPECIAL = 14;
inline constexpr netmsg_keyword NETMSG_O_BIT_MSG = {14, 1, 0};
// Match bit and quick messages on the first two bytes. A quick message with sub-code 5 arrives as
// 14, 2, 5, which a comparison of all three bytes with this constant would miss; the zero here
// fits sub-code 0 alone.
inline constexpr netmsg_keyword NETMSG_O_QUICK_MSG = {14, 2, 0};
inline constexpr netmsg_keyword NETMSG_I_ACTION_TOKEN = {14, 3, 0};
inline constexpr netmsg_keyword NETMSG_I_CHAT_MESSAGE = {14, 4, 0};
// Chat has a number for each direction, 4 sent and 5 received, so the two constants are not
// interchangeable.
inline constexpr netmsg_keyword NETMSG_O_CHAT_MESSAGE = {14, 5, 0};

// Chat commands, one character each; chat senders put NETMSG_CMD_CHAT_MSG before the typed text.
inline constexpr char NETMSG_CMD_ADMIN_COLOR = 1;
// The codes run from 1 to 25 without a gap, all below the space character (32), so a code cannot
// be mistaken for a printable typed character. Zero is no use as a code, because it would end the
// text it stands in.
inline constexpr char NETMSG_CMD_ADMIN_LEVEL = 2;
inline constexpr char NETMSG_CMD_ADMIN_MAP = 3;
inline constexpr char NETMSG_CMD_ADMIN_NAME = 4;
inline constexpr char NETMSG_CMD_ADMIN_POCKET_TMPLT = 5;
inline constexpr char NETMSG_CMD_ADMIN_PROD = 6;
inline constexpr char NETMSG_CMD_ADMIN_ZAV_CHIP = 7;
inline constexpr char NETMSG_CMD_ADMIN_RESTORE = 8;
inline constexpr char NETMSG_CMD_ADMIN_SPAWN = 9;
inline constexpr char NETMSG_CMD_ADMIN_TOD = 10;
inline constexpr char NETMSG_CMD_ADMIN_TOGGLE_MOPT = 11;
inline constexpr char NETMSG_CMD_ADMIN_TOGGLE_ITEM = 12;
inline constexpr char NETMSG_CMD_ADMIN_TOGGLE_MOVE = 13;
inline constexpr char NETMSG_CMD_ADMIN_TOGGLE_TICKET = 14;
inline constexpr char NETMSG_CMD_ADMIN_TOGGLE_TRIGGER = 15;
inline constexpr char NETMSG_CMD_ADMIN_TOGGLE_TRIVIA = 16;
inline constexpr char NETMSG_CMD_MATE_ADD = 17;
inline constexpr char NETMSG_CMD_MATE_REMOVE = 18;
inline constexpr char NETMSG_CMD_BLOCK_ADD = 19;
inline constexpr char NETMSG_CMD_BLOCK_REMOVE = 20;
// 0x15 is 21, the place between NETMSG_CMD_BLOCK_REMOVE at 20 and NETMSG_CMD_PARTY_INVITE at 22.
// The next free code is 26.
inline constexpr char NETMSG_CMD_CHAT_MSG = 0x15;
inline constexpr char NETMSG_CMD_PARTY_INVITE = 22;
inline constexpr char NETMSG_CMD_PARTY_KICK = 23;
inline constexpr char NETMSG_CMD_PARTY_LEAVE = 24;
inline constexpr char NETMSG_CMD_DIRECT_MESSAGE = 25;

// Chat command texts (the server's; the client sends none of them).
inline constexpr char NETMSG_CMD_STR_LOC[] = "/loc";
// The texts are arrays, not pointers, so sizeof counts the closing zero: 7 here for 6 characters.
inline constexpr char NETMSG_CMD_STR_LEVEL[] = "/level";
// A text's place in this list does not give its code: there are 27 texts and 25 codes, and
// "/color" comes fifth while NETMSG_CMD_ADMIN_COLOR is 1.
inline constexpr char NETMSG_CMD_STR_TIME_OF_DAY[] = "/tod";
inline constexpr char NETMSG_CMD_STR_PRODUCT[] = "/product";
inline constexpr char NETMSG_CMD_STR_COLOR[] = "/color";
inline constexpr char NETMSG_CMD_STR_PARTY_INVITE[] = "/invite";
inline constexpr char NETMSG_CMD_STR_PARTY_KICK[] = "/kick";
inline constexpr char NETMSG_CMD_STR_PARTY_LEAVE[] = "/leave";
inline constexpr char NETMSG_CMD_STR_MATE_ADD[] = "/add";
inline constexpr char NETMSG_CMD_STR_MATE_REMOVE[] = "/remove";
inline constexpr char NETMSG_CMD_STR_NICKNAME[] = "/nickname";
inline constexpr char NETMSG_CMD_STR_BLOCK_ADD[] = "/block";
inline constexpr char NETMSG_CMD_STR_BLOCK_REMOVE[] = "/unblock";
inline constexpr char NETMSG_CMD_STR_RESTORE[] = "/restoreparty";
inline constexpr char NETMSG_CMD_STR_SPAWN[] = "/spawnat";
inline constexpr char NETMSG_CMD_STR_POCKET[] = "/pocket";
inline constexpr char NETMSG_CMD_STR_CHIP[] = "/chip";
inline constexpr char NETMSG_CMD_STR_RESET[] = "/reset_world_token";
inline constexpr char NETMSG_CMD_STR_TOGGLE_TRIVIA[] = "/trivia_all";
inline constexpr char NETMSG_CMD_STR_TOGGLE_BADGE[] = "/badge";
inline constexpr char NETMSG_CMD_STR_TOGGLE_TROPHY[] = "/trophy";
inline constexpr char NETMSG_CMD_STR_TOGGLE_OPTION[] = "/option";
inline constexpr char NETMSG_CMD_STR_TOGGLE_MOVE[] = "/move";
inline constexpr char NETMSG_CMD_STR_TOGGLE_ITEM[] = "/item";
inline constexpr char NETMSG_CMD_STR_TOGGLE_TASK[] = "/task";
inline constexpr char NETMSG_CMD_STR_LOADOUT1[] = "/loadout1";
// No text here is the beginning of another, so matching the start of a typed line finds one
// command at most. A plain "/loadout" would break that, as it begins both loadout texts.
inline constexpr char NETMSG_CMD_STR_LOADOUT2[] = "/loadout2";
