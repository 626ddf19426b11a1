/*
 * Builds product records on first request from two constant tables and hands out pointers to them.
 * get_prod brings the number into range and looks in p_data; on a miss, build searches rects, then
 * entities, and a make_ function copies the row into records through store, which also sets the
 * pointer. A number found in neither table gets the pointer of the fallback record, so later
 * requests for it skip the search. The rows themselves are constants, put together by the small
 * group builders.
 */
#include "shared/product.h"

#include "norvane/core/nvn_color_id.h"

namespace {

// Four colour slots in a struct, since a bare array can be neither returned from the constexpr
// builders nor passed by value. Entity rows leave slot 0 at 0 and put their colours in slots 1 to
// 3, while a rect or point fills slot 0 alone.
struct quad {
  unsigned short v[4];
};
// Four flag bytes, each a sum of powers of two. They are plain char, so where char is signed a
// value above 127 would be a narrowing error in these braces; the largest in use is 120.
struct mask4 {
  char b[4];
};

// ele_type only picks the maker in build, and the maker writes the type itself: 3 leads to
// make_rect_prod, anything else to make_point_prod, which stores 4.
struct rect_row {
  int id;
  int ele_type;
  const char* name;
  const char* folder;
  unsigned short color;
};

// The fields are filled by position, both in the builders and in the rows written out in full.
// name, folder, portrait and mini share one type, so two of them swapped would still compile and
// give wrong texts.
struct entity_row {
  int id;
  const char* name;
  const char* folder;
  const char* portrait;
  quad pc;
  const char* mini;
  quad mc;
  mask4 mask;
};

constexpr quad no_colors{0, 0, 0, 0};
// The five mini sets differ in slot 1 alone; slot 2 holds the skin colour in each, and slots 0 and
// 3 stay 0.
constexpr quad red_mini{0, NVN_COLOR_ENTITY_RED, NVN_COLOR_ENTITY_SKIN_COLOR, 0};
constexpr quad yellow_mini{0, NVN_COLOR_ENTITY_YELLOW, NVN_COLOR_ENTITY_SKIN_COLOR, 0};
constexpr quad blue_mini{0, NVN_COLOR_ENTITY_BLUE, NVN_COLOR_ENTITY_SKIN_COLOR, 0};
constexpr quad green_mini{0, NVN_COLOR_ENTITY_GREEN, NVN_COLOR_ENTITY_SKIN_COLOR, 0};
constexpr quad gray_mini{0, NVN_COLOR_ENTITY_GRAY, NVN_COLOR_ENTITY_SKIN_COLOR, 0};
// A row gives only slots 1 and 2: portrait_of(32732, 48884) is {0, 32732, 48884, NVN_COLOR_WHITE}.
// Rows that need another value in slot 3 write the quad out, as zav chip does.
constexpr quad portrait_of(unsigned short low, unsigned short high) { return {0, low, high, NVN_COLOR_WHITE}; }

constexpr mask4 no_flags{0, 0, 0, 0};
constexpr mask4 interactive{4, 0, 0, 0};
constexpr mask4 hidden_object{4, 2, 0, 0};
constexpr mask4 blocking{16, 0, 0, 0};
// 20 is 16 + 4, the bits of blocking and interactive together.
constexpr mask4 ridable{20, 0, 0, 0};  // blocks, and the action key facing it asks to ride it
constexpr mask4 floor_opening{0, 4, 0, 0};  // holes and doors: drawn first, and a boulder sinks into them
constexpr mask4 animated{0, 64, 2, 0};      // bugs and creatures
constexpr mask4 burrower{64, 0, 0, 0};      // moles and mice
// 88 is 64 + 16 + 8: the 64 of animated with two more bits in the same byte.
constexpr mask4 tall_creature{0, 88, 2, 0};
constexpr mask4 person{4, 88, 2, 0};        // pets and characters
// 120 is the 88 of person with 32 added, so a tall person keeps each flag a person has.
constexpr mask4 tall_person{4, 120, 2, 0};  // player looks and a few characters

// A number used here must not occur in entities as well: build searches this table first, so the
// entity row would never be reached. Row order has no effect, because the search compares numbers.
// 10 is absent and therefore gives the fallback record.
constexpr rect_row rects[] = {
    {1, 3, "area rect", "rect/zone/", NVN_COLOR_ENTITY_BROWN},
    {2, 3, "collision rect", "rect/collision/", NVN_COLOR_ENTITY_RED},
    {3, 3, "tall walking_in_wildgrass rect", "rect/terrain/tall_grass/", NVN_COLOR_ENTITY_GREEN},
    {4, 3, "water rect", "rect/terrain/water/", NVN_COLOR_ENTITY_BLUE},
    {5, 3, "lava rect", "rect/terrain/lava/", NVN_COLOR_ENTITY_ORANGE},
    {6, 3, "ice rect", "rect/terrain/ice/", NVN_COLOR_ENTITY_ORANGE},
    {7, 3, "ledge rect", "rect/function/ledge/", NVN_COLOR_ENTITY_PINK},
    {8, 3, "ai rect", "rect/ai/", NVN_COLOR_ENTITY_GRAY},
    {9, 3, "event rect", "rect/function/event/", NVN_COLOR_ENTITY_DARK},
    {11, 4, "point", "point/", NVN_COLOR_ENTITY_YELLOW},
};

// Group builders: each fills the values its group shares, the arguments are what a row changes.
constexpr entity_row static_object(int id, const char* name, quad mc = {0, 13, 63217, 0}) {
  // No miniature file is named, so get_named_miniature_path gives an empty text for these, though
  // they still carry miniature colours.
  return {id, name, "static/", "", no_colors, "", mc, hidden_object};
}
constexpr entity_row fruit_tree(int id, const char* name) {
  return {id, name, "fruit_tree/", "", no_colors, "cherry_tree.bmp", yellow_mini, no_flags};
}
// Defaults can be left out only from the end, so a row that wants a portrait must also write the
// colours and the mask: doll repeats the default interactive to reach its zav_doll.bmp.
constexpr entity_row thing(int id, const char* name, const char* mini, quad mc = red_mini, mask4 mask = interactive,
                           const char* portrait = "", quad pc = no_colors) {
  return {id, name, "item/", portrait, pc, mini, mc, mask};
}
constexpr entity_row trap(int id, const char* name, const char* mini = "", quad mc = red_mini, mask4 mask = no_flags) {
  return {id, name, "trap/", "", no_colors, mini, mc, mask};
}
// A bug whose row names no picture gets the tick's, as ant and beetle do.
constexpr entity_row bug(int id, const char* name, const char* mini = "bug/tick.bmp") {
  return {id, name, "bug/", "", no_colors, mini, yellow_mini, animated};
}
// mini comes before portrait here, the reverse of the field order in entity_row, and the body puts
// them in their places. Miniatures are shared between species while portraits differ: eel and
// trout both use fish.bmp, beside 4_eel.bmp and 13_trout.bmp.
constexpr entity_row creature(int id, const char* name, const char* mini, const char* portrait, quad pc,
                              mask4 mask = animated) {
  return {id, name, "creature/", portrait, pc, mini, red_mini, mask};
}
// One file name serves both pictures, as the path prefixes keep them apart: mk.bmp becomes
// portrait/player/mk.bmp and miniature/player/mk.bmp. The numbers 190 to 195 and the order of
// their files are repeated in product_paths.cpp, so a change to these rows must be made there too.
constexpr entity_row player_look(int id, const char* file) {
  return {id, "player", "player/", file, no_colors, file, red_mini, tall_person};
}
// Each pet built here shares one set of portrait colours, and one file name serves both pictures.
// The dog with number 207 has no portrait and its own colours and mask, which this builder cannot
// give, so its row is written out in full.
constexpr entity_row pet(int id, const char* name, const char* file) {
  return {id, name, "pet/", file, {0, 629, 798, 63999}, file, blue_mini, person};
}
constexpr entity_row character(int id, const char* name, const char* mini = "mk_1.bmp", quad mc = blue_mini,
                               mask4 mask = person, const char* portrait = "", quad pc = no_colors) {
  return {id, name, "character/", portrait, pc, mini, mc, mask};
}
// Repeats the first three defaults of character to reach its two portrait arguments. If those
// defaults change, the rows built here keep the values written below.
constexpr entity_row portrayed(int id, const char* name, const char* portrait, quad pc) {
  return character(id, name, "mk_1.bmp", blue_mini, person, portrait, pc);
}

// Each number must lie between 0 and fallback_product, since store uses it as an index without a
// check, and must occur once, since build stops at the first match. The last row has to stay:
// get_prod turns to it for missing numbers, and without it that call would go on calling itself. A
// new number above 285 means raising fallback_product, which moves this row along and enlarges
// both arrays.
constexpr entity_row entities[] = {
    {12, "entryway", "system/", "", no_colors, "", {0, 12, 63217, 0}, {0, 2, 0, 0}},

    static_object(15, "bed"), static_object(16, "document"), static_object(17, "device", {0, 45194, 63217, 0}),
    static_object(18, "pc"), static_object(19, "phone"), static_object(20, "sign"),
    static_object(21, "slots machine"), static_object(22, "taxi"), static_object(23, "trash can"),
    static_object(24, "puzzle"), static_object(25, "radio"), static_object(26, "clock"), static_object(27, "map"),
    static_object(28, "elevator"), static_object(29, "resthome doc"), static_object(30, "recycle machine"),

    fruit_tree(40, "apple tree"), fruit_tree(41, "cherry tree"), fruit_tree(42, "pear tree"),
    fruit_tree(43, "plum tree"), fruit_tree(44, "whiteheart tree"),

    thing(50, "hidden", "", red_mini, hidden_object),
    thing(51, "bag", "bag.bmp"),
    thing(52, "garbage", "garbage.bmp"),
    thing(53, "zav chip", "zav_chip.bmp", {0, 62480, 63217, 63999}, interactive, "zav_chip.bmp",
          {0, 46766, 53943, 63999}),
    thing(54, "document", "document.bmp"),
    thing(55, "food", "fika.bmp"),
    thing(56, "cup", "cup.bmp", yellow_mini),
    thing(57, "space ball", "space_ball.bmp", yellow_mini),
    thing(58, "doll", "", yellow_mini, interactive, "zav_doll.bmp"),
    thing(59, "trophy", "", yellow_mini, interactive, "zav_doll.bmp"),

    trap(60, "breakable rock", "breakable_rock.bmp", red_mini, interactive),
    trap(61, "cuttable plant", "cuttable_plant.bmp", {0, 11880, 26841, 0}, interactive),
    trap(62, "obscure hole", "obscure_hole.bmp", {0, 9080, 23, 0}, floor_opening),
    trap(63, "ice pillar", "ice_pillar.bmp", {0, 9080, 23, 0}),
    trap(64, "movable boulder", "movable_boulder.bmp"),
    trap(65, "secret door", "secret_door.bmp", red_mini, floor_opening),
    trap(66, "whirlpool", "whirlpool.bmp"),
    trap(67, "gravel", "gravel.bmp"),
    trap(68, "leaf", "leaf.bmp"),
    trap(69, "cart", "cart.bmp", red_mini, ridable),
    trap(70, "catapult", "whirlpool.bmp", red_mini, blocking),
    trap(71, "cannon ball", "bubble.bmp"),
    trap(72, "propel"),
    trap(73, "mousetrap"),
    trap(79, "walking_in_wildgrass"),

    bug(80, "ant"), bug(81, "bee", "bug/bee.bmp"), bug(82, "butterfly", "bug/butterfly.bmp"),
    bug(83, "ladybug", "bug/fly.bmp"), bug(84, "beetle"), bug(85, "caterpillar"),
    bug(86, "mosquito", "bug/fly.bmp"), bug(87, "mantis", "bug/bee.bmp"), bug(88, "grasshopper"),
    bug(89, "wasp", "bug/bee.bmp"), bug(90, "dragonfly", "bug/fly.bmp"), bug(91, "moth", "bug/fly.bmp"),
    bug(92, "fly", "bug/fly.bmp"), bug(93, "cockroach"), bug(94, "centipede"), bug(95, "flea"),
    bug(96, "stick insect"),

    creature(100, "eel", "fish.bmp", "4_eel.bmp", portrait_of(32732, 48884)),
    creature(101, "eel", "fish.bmp", "4_eel.bmp", portrait_of(10606, 53897)),
    creature(102, "mole", "duck.bmp", "2_mole.bmp", portrait_of(16422, 58301), burrower),
    creature(103, "mole", "duck.bmp", "2_mole.bmp", portrait_of(53492, 60094), burrower),
    creature(104, "mole", "duck.bmp", "2_mole.bmp", portrait_of(53492, 60094), burrower),
    creature(105, "char", "mad_duck.bmp", "14_char.bmp", portrait_of(43765, 50520)),
    creature(106, "hedgehog", "creature.bmp", "6_hedgehog.bmp", portrait_of(29329, 58495)),
    creature(107, "mouse", "creature.bmp", "1_mouse.bmp", portrait_of(38920, 55415), burrower),
    creature(108, "mouse", "creature.bmp", "1_mouse.bmp", portrait_of(32564, 60055), burrower),
    creature(109, "salamander", "creature.bmp", "5_salamander.bmp", portrait_of(43728, 45848)),
    creature(110, "mouse", "creature.bmp", "1_mouse.bmp", portrait_of(62941, 50374), burrower),
    creature(111, "trout", "fish.bmp", "13_trout.bmp", portrait_of(39211, 50491)),
    creature(112, "trout", "fish.bmp", "13_trout.bmp", portrait_of(51442, 63302)),
    creature(113, "walking_in_wildgrass snake", "snake.bmp", "3_grass_snake.bmp", portrait_of(24615, 45896)),
    creature(114, "walking_in_wildgrass snake", "snake.bmp", "3_grass_snake.bmp", portrait_of(55043, 61937)),
    creature(115, "walking_in_wildgrass snake", "snake.bmp", "3_grass_snake.bmp", portrait_of(10606, 53897)),
    creature(116, "bunny", "creature.bmp", "11_bunny.bmp", portrait_of(46974, 61859)),
    creature(117, "bunny", "creature.bmp", "11_bunny.bmp", portrait_of(19891, 63623)),
    creature(118, "bunny", "creature.bmp", "11_bunny.bmp", portrait_of(55129, 63749)),
    creature(119, "squirrel", "creature.bmp", "9_squirrel.bmp", portrait_of(39255, 63623)),
    creature(120, "squirrel", "creature.bmp", "9_squirrel.bmp", portrait_of(14735, 13541)),
    creature(121, "lobster", "fish.bmp", "17_lobster.bmp", portrait_of(46400, 62977)),
    creature(122, "magpie", "crow.bmp", "19_magpie.bmp", portrait_of(19621, 48901)),
    creature(123, "otter", "creature.bmp", "10_otter.bmp", portrait_of(35925, 48841)),
    creature(124, "water whole", "fish.bmp", "18_water_whole.bmp", portrait_of(47051, 63376)),
    creature(125, "woodpecker", "crow.bmp", "8_woodpecker.bmp", portrait_of(30851, 60098)),
    creature(126, "beaver", "hound.bmp", "31_beaver.bmp", portrait_of(35927, 48841)),
    creature(127, "crab", "creature.bmp", "34_crab.bmp", portrait_of(46400, 63259)),
    creature(128, "duck", "duck.bmp", "12_duck.bmp", portrait_of(53240, 60099)),
    creature(129, "duck", "duck.bmp", "12_duck.bmp", portrait_of(31002, 60084)),
    creature(130, "owl", "crow.bmp", "22_owl.bmp", portrait_of(42326, 63413)),
    creature(131, "prech", "fish.bmp", "20_perch.bmp", portrait_of(10291, 47377)),
    creature(132, "pine marten", "hound.bmp", "28_pine_marten.bmp", portrait_of(34009, 50603)),
    creature(133, "fox", "hound.bmp", "7_fox.bmp", portrait_of(31002, 60084)),
    creature(134, "toad", "creature.bmp", "26_toad.bmp", portrait_of(40880, 50937)),
    creature(135, "pike", "fish.bmp", "21_pike.bmp", portrait_of(10291, 47377)),
    creature(136, "bat", "bat.bmp", "27_bat.bmp", portrait_of(40500, 45746)),
    creature(137, "raccoon dog", "hound.bmp", "16_raccoon.bmp", portrait_of(19611, 32581)),
    creature(138, "snipe", "crow.bmp", "35_snipe.bmp", portrait_of(32457, 50567)),
    creature(139, "swan", "duck.bmp", "24_swan.bmp", portrait_of(42578, 50575)),
    creature(140, "zander", "creature.bmp", "15_zander.bmp", portrait_of(10600, 45937)),
    creature(141, "capercaillie", "crow.bmp", "30_capercaillie.bmp", no_colors),
    creature(142, "deer", "creature.bmp", "36_deer.bmp", no_colors),
    creature(143, "hare", "creature.bmp", "32_hare.bmp", no_colors),
    creature(144, "kestrel", "crow.bmp", "25_kestrel.bmp", no_colors),
    creature(145, "kestrel", "crow.bmp", "25_kestrel.bmp", no_colors),
    creature(146, "roach", "fish.bmp", "29_roach.bmp", no_colors),
    creature(147, "wolverine", "hound.bmp", "23_wolverine.bmp", no_colors),
    creature(148, "wolverine", "hound.bmp", "23_wolverine.bmp", no_colors),
    creature(149, "black stork", "crow.bmp", "46_black_stork.bmp", no_colors),
    creature(150, "boar", "bear.bmp", "37_boar.bmp", no_colors),
    creature(151, "cormorant", "crow.bmp", "40_cormorant.bmp", no_colors),
    creature(152, "peacock", "crow.bmp", "39_pearcock.bmp", no_colors),
    creature(153, "reindeer", "horse.bmp", "38_reindeer.bmp", no_colors),
    creature(154, "salmon", "fish.bmp", "33_salmon.bmp", no_colors),
    creature(155, "eagle", "crow.bmp", "42_golden_eagle.bmp", no_colors),
    creature(156, "lynx", "mt_lion.bmp", "41_lynx.bmp", no_colors, tall_creature),
    creature(157, "seal", "creature.bmp", "44_seal.bmp", no_colors, tall_creature),
    creature(158, "wolf", "hound.bmp", "43_wolf.bmp", no_colors, tall_creature),
    creature(159, "bear", "bear.bmp", "45_bear.bmp", no_colors, tall_creature),
    creature(160, "cow", "horse.bmp", "47_cow.bmp", no_colors, tall_creature),
    creature(161, "moose", "horse.bmp", "49_moose.bmp", no_colors, tall_creature),
    creature(162, "porpoise", "fish.bmp", "48_porpoise.bmp", no_colors, tall_creature),
    creature(163, "whale", "fish.bmp", "50_whale.bmp", no_colors, tall_creature),

    player_look(190, "mk.bmp"), player_look(191, "ma.bmp"), player_look(192, "ms.bmp"),
    player_look(193, "fk.bmp"), player_look(194, "fa.bmp"), player_look(195, "fs.bmp"),

    pet(196, "cat", "cat_1.bmp"), pet(197, "cat", "cat_2.bmp"), pet(198, "dog", "dog_1.bmp"),
    pet(199, "dog", "dog_2.bmp"), pet(200, "frog", "frog.bmp"), pet(201, "pig", "pig.bmp"),

    character(202, "picnic petra", "fk_1.bmp", blue_mini, tall_person, "picnic_petra.bmp"),
    character(203, "outdoor hendrik", "ma_1.bmp", blue_mini, person, "outdoor_hendrik.bmp"),
    character(204, "halvo", "mk_1.bmp", blue_mini, tall_person, "halvo.bmp"),
    character(205, "mirn", "mk_2.bmp", blue_mini, tall_person, "mirn.bmp"),
    character(206, "tovrek", "ma_big_2.bmp", {0, 27652, 63217, 0}, {4, 88, 2, 32}),
    {207, "dog", "pet/", "", no_colors, "dog_1.bmp", {0, 63080, 63217, 0}, {4, 80, 2, 32}},
    character(208, "varnel", "varnel.bmp", green_mini, person, "varnel.bmp", portrait_of(19852, 58492)),
    character(209, "scientist 1", "scientist_1.bmp", gray_mini),
    character(210, "scientist 2", "scientist_1.bmp", gray_mini),
    character(211, "scientist 3", "scientist_1.bmp", gray_mini),
    character(212, "orsela", "fs_2.bmp", green_mini),
    character(213, "grandpa", "ms_1.bmp", red_mini),
    character(214, "ilsane", "fa_1.bmp", green_mini),
    character(215, "vey", "fk_2.bmp", blue_mini, {4, 88, 2, 32}),
    character(216, "well neighbour", "mk_1.bmp", red_mini),
    character(217, "school teacher", "fa_3.bmp"),
    character(218, "school janitor", "janitor_1.bmp"),
    character(219, "classmate with yo yo", "fa_1.bmp"),
    character(220, "classmate 2", "ma_1.bmp"),
    character(221, "classmate with drum", "fa_1.bmp"),
    character(222, "butik cashier", "nerd_2.bmp"),
    character(223, "recycler guy", "ma_1.bmp"),
    character(224, "quina", "fa_1.bmp"),
    character(225, "oakridge sign guy", "ma_1.bmp"),
    character(226, "who dis", "ma_1.bmp"),
    character(227, "gate guard", "receptionist_1.bmp"),
    character(228, "gate bell", "", blue_mini, {4, 2, 2, 0}),
    character(229, "gate magazine guy", "ma_1.bmp", red_mini, {4, 8, 2, 32}),
    character(231, "pet trader", "receptionist_1.bmp"),
    portrayed(240, "brisa", "brisa.bmp", portrait_of(14678, 58457)),
    portrayed(241, "knapsack kid", "knapsack_kid.bmp", portrait_of(46770, 60101)),
    portrayed(242, "dreamy doris", "dreamy_doris.bmp", portrait_of(34053, 56892)),
    portrayed(243, "petal private", "petal_private.bmp", portrait_of(19892, 53657)),
    portrayed(244, "spotless steve", "spotless_steve.bmp", portrait_of(46846, 53695)),
    portrayed(245, "voicey", "voicey.bmp", portrait_of(59386, 63490)),
    portrayed(246, "diy doris", "diy_doris.bmp", portrait_of(34053, 56892)),
    portrayed(247, "bucko", "bucko.bmp", portrait_of(45162, 53693)),
    portrayed(248, "soup-er star", "soup_er_star.bmp", portrait_of(46770, 60101)),
    portrayed(249, "nutmeg nina", "nutmeg_nina.bmp", portrait_of(32218, 63257)),
    portrayed(250, "bakey belle", "bakey_belle.bmp", portrait_of(45400, 63256)),
    portrayed(251, "pedals mcgee", "pedals_mcgee.bmp", portrait_of(26063, 53657)),
    portrayed(252, "balloon buddy", "balloon_buddy.bmp", portrait_of(19892, 53657)),
    portrayed(253, "brain freeze bill", "brain_freeze_bill.bmp", portrait_of(21461, 52133)),
    portrayed(254, "stability steve", "stability_steve.bmp", portrait_of(28247, 56898)),
    portrayed(255, "bug catcher ben", "bug_catcher_ben.bmp", portrait_of(30772, 63297)),
    portrayed(256, "mr sleeping bag", "mr_sleeping_bag.bmp", portrait_of(19892, 53657)),
    portrayed(257, "teddy jo", "teddy_jo.bmp", portrait_of(21423, 63501)),
    portrayed(258, "sheet master", "sheet_master.bmp", portrait_of(21461, 52133)),
    character(259, "river bat watcher"),
    character(260, "easygoing guy"),
    character(261, "have an apple guy"),
    character(262, "forest bat watcher"),
    character(263, "guy12"),
    character(264, "guy13"),
    character(265, "north oakridge guy"),
    character(266, "nice day guy"),
    character(267, "guy14"),
    character(268, "guy15"),
    character(269, "ion water guy"),
    character(270, "forest guard"),
    character(271, "has seen things guy"),
    character(272, "move machine guy"),
    character(273, "seen things buddy"),
    character(274, "guy16"),
    character(275, "guy17"),
    character(276, "guy18"),
    character(277, "guy19"),
    character(278, "guy20"),
    portrayed(279, "bug catcher bill", "bug_catcher_ben.bmp", portrait_of(30772, 63297)),
    character(280, "zone guard", "cop.bmp"),
    character(281, "pedestrian 1", "ms_3.bmp", green_mini),
    character(282, "pedestrian 2", "ma_2.bmp", red_mini),
    character(283, "pedestrian 3"),

    {shared::fallback_product, "mannequin", "character/", "mannequin.bmp", portrait_of(21461, 52133), "error.bmp",
     blue_mini, no_flags},
};

// Records live in static storage for the whole run; p_data[n] points at the record of n once it
// has been asked for (at the fallback record for numbers the catalogue lacks).
product records[shared::fallback_product + 1];
// Null means not asked for yet. Static storage starts as zeros, so get_prod needs no set-up call
// before its first use. The + 1 gives 286 slots, 0 to 285.
product* p_data[shared::fallback_product + 1];

// The local product is copied into its slot before the pointer is set, so a non-null entry leads
// to a filled record. The slots never move, which keeps pointers already handed out valid. id must
// be in range when it gets here.
product* store(int id, const product& p) {
  records[id] = p;
  p_data[id] = &records[id];
  return p_data[id];
}

// Size, flags, pictures and the other three colour slots keep the defaults of product. Collision
// rect 2 thus has _w and _h of 0, empty picture names and its red in _mini_color[0].
product* make_rect_prod(int id, const char* name, const char* folder, unsigned short color) {
  product p;
  p._id = id;
  p._ele_type = 3;
  p._name = name;
  p._folder = folder;
  p._mini_color[0] = color;
  return store(id, p);
}

product* make_point_prod(int id, const char* name, const char* folder, unsigned short color) {
  // The record is already stored as type 3 when this returns. The pointer leads to the slot in
  // records, so the next line changes the stored type and not a copy.
  product* p = make_rect_prod(id, name, folder, color);
  p->_ele_type = 4;
  return p;
}

product* make_entity_prod(const entity_row& row) {
  product p;
  p._id = row.id;
  p._ele_type = 4;
  p._name = row.name;
  p._w = p._h = 16;
  p._folder = row.folder;
  p._portrait = row.portrait;
  p._miniature = row.mini;
  // Arrays cannot be assigned as a whole, so the three sets are copied slot by slot. The texts
  // above are copied as pointers, which stay valid because they lead to string literals.
  for (int i = 0; i < 4; ++i) {
    p._portrait_color[i] = row.pc.v[i];
    p._mini_color[i] = row.mc.v[i];
    p._mask[i] = row.mask.b[i];
  }
  return store(row.id, p);
}

product* build(int id) {
  // A plain search from the top is enough, because get_prod runs it once for a number and finds
  // the pointer in p_data after that.
  for (const rect_row& r : rects)
    if (r.id == id) return r.ele_type == 3 ? make_rect_prod(id, r.name, r.folder, r.color)
                                           : make_point_prod(id, r.name, r.folder, r.color);
  for (const entity_row& r : entities)
    if (r.id == id) return make_entity_prod(r);
  return nullptr;
}

}  // namespace

namespace shared {

// The pointer is not const and leads to the one shared record: a write through it is seen by later
// callers and lasts, since a number is not built again. For a number without a row the write lands
// on the fallback record, which all such numbers share. The _id of that record reads 285, not the
// number asked for.
product* get_prod(int id) {
  // -1 and 286 both become 285 here, before id is used as an index.
  if (id < 0 || id > fallback_product) id = fallback_product;
  // For 230, which has no row, the first call scans both tables, gets null and stores the pointer
  // of record 285; the second call finds that pointer and skips the search. The inner call goes
  // one level deep, since build finds a row for 285.
  if (!p_data[id] && !build(id)) p_data[id] = get_prod(fallback_product);
  return p_data[id];
}

}  // namespace shared
