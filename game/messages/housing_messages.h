#pragma once

struct packet_explorer;

// The room's two answers. Each needs its one text field; without it nothing is applied.
// (13,7): the level data into housing_data, the map's id 0, then the room ordered (order_level),
// which reports its passage once entered. Refused before the world unless a loading screen holds
// for the first level.
void unpack_init_housing(packet_explorer* pe);
// (13,2): the furniture list into housing_items, each item's place and size rounded to the 8-pixel
// grid and its variation applied, and the room's entryway set. Only entering sets the room: a list
// arriving outside it leaves the world alone. Each list replaces the last, so the handler only
// notes its field and build_last_furniture_list builds the packet's last one.
void unpack_housing_items(packet_explorer* pe);
// After a packet's walk, while its fields live: its last furniture list is built.
void build_last_furniture_list();
// A session that ends inside the walk takes the list with it.
void forget_last_furniture_list();
