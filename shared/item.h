#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// What the server tells about a thing a player owns or can choose. Texts are fixed arrays so
// that lists and menus can copy whole records by value.
struct item {
  long long _usci = 0;
  int _id = 0;
  char _graphic_id = 0;
  char _name[11] = {};
  char _summary[37] = {};
  char _type = 0;        // 4 goes to the other pocket
  unsigned char _stack_max = 0;  // counts are whole bytes, 0 to 255
  unsigned char _stack = 0;
  int _price = 0;
  int _coin = 0;
  char _coin_type = 0;
  char _mask = 0;        // 0x02 key item
  char _bonus_size = 0;
  char _bonus[80][80] = {};
};

// The pocket an item is sorted into: 1 items, 2 key items, 3 other.
int get_pocket_type(const item* it);

// The one item a slot may hold (a boxer's bow or chip): owned, copied deeply with its holder.
class owned_item {
 public:
  owned_item() = default;
  explicit owned_item(const item& it) : _item(std::make_unique<item>(it)) {}
  owned_item(const owned_item& other) : _item(other ? std::make_unique<item>(*other) : nullptr) {}
  owned_item(owned_item&&) noexcept = default;
  owned_item& operator=(const owned_item& other) {
    if (this != &other) _item = other ? std::make_unique<item>(*other) : nullptr;
    return *this;
  }
  owned_item& operator=(owned_item&&) noexcept = default;

  void set(const item& it) { _item = std::make_unique<item>(it); }
  void reset() { _item.reset(); }
  item* get() const { return _item.get(); }
  item* operator->() const { return _item.get(); }
  item& operator*() const { return *_item; }
  explicit operator bool() const { return _item != nullptr; }

 private:
  std::unique_ptr<item> _item;
};

// The items of a boxer, each an owned copy. At most 127, so the count fits its byte.
struct inventory {
  static constexpr int capacity = 127;

  std::vector<item> _item;
  signed char _size = 0;

  // Stores a copy; refused (0) when the inventory is full or it is null.
  int add(const item* it);
  // Removes the entry at pos; an index outside the list changes nothing (0).
  int erase(char pos);
  void clear();
};

// A move a boxer knows. The moves message fills names of up to 19 characters and summaries of
// up to 199 characters.
struct move {
  char _id = 0;  // 0 marks an empty slot
  char _function_code = 0;
  char _name[20] = {};
  char _summary[200] = {};
  char _type_str[20] = {};
  char _type = 0;  // first letter of the type text
  char _cat = 0;
  char _power = 0;
  char _max_mp = 0;
  char _mp = 0;
  char _acc = 0;
  char _range = 0;  // 1 everyone, 4 one ally, 8 one of the other side
  int _effect = 0;
  char _effect_chance = 0;
  char _priority = 0;
};

// An option of the boxer menu.
struct dialog_item {
  char _id = 0;
  char _type = 0;
  char _name[20] = {};
  char _summary[200] = {};
  char _priority = 0;
};
