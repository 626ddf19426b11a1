#pragma once
#include <deque>
#include <memory>

#include "game/draw/animatron.h"
#include "game/entities/locomotion.h"
#include "norvane/core/geometry.h"
#include "norvane/core/nvn_dir.h"

class map;
struct balloon;
struct wear;
// Attachments made by the activities; machines come with their own motions.
struct car;
struct rod;
struct bait;
struct bug_catcher;
struct bed_sheet;
struct entity_machine;

using int2 = __TEMPLATE_O2<int>;

// What has taken a figure over (entity_hold.h): a machine, a sleep, a master it follows, a story's
// hold or a talk's.
enum class holder : unsigned char { none, machine, sleep, master, story, talk };

// The one holder of a figure and what it changed: the mask bits and the colour swap, with their
// values before it, so that its end gives back those alone.
struct hold_record {
  holder _by = holder::none;
  bool _keeps = false;  // kept until its own end or a map change: it refuses a newcomer
  unsigned char _changed[5] = {};
  unsigned char _before[5] = {};
  bool _swapped = false;
  char _swap_before = 0;
};

// Positions from the server and scripts are held within the range event values carry exactly, so
// that no sum of a position and an offset leaves int.
inline constexpr int position_limit = 1 << 24;
int clamp_position(int v);

// Every object on the world map: a sprite player with the server's identity, a product, an
// operation, a queue of 16-pixel steps and its attachments.
//
// Entities and attachments are shared: the world list, the player record, the entryway snapshot,
// queued events and sequences each hold a share, so taking an entity out of a list never destroys
// it under another holder, and a copy made with operator= shares its attachments until it drops
// them. _master and _other are weak links: they keep nothing alive and read as none once no holder
// keeps the entity.
class entity : public animatron, public std::enable_shared_from_this<entity> {
 public:
  static constexpr int name_size = 10;  // 9 characters and the terminator
  static constexpr int key_size = 80;

  // Operation codes the entity code itself starts or tests.
  enum : char {
    OPR_NONE = 0, OPR_IDLE = 1, OPR_WALK = 2, OPR_RUN = 3, OPR_FAST_RUN = 4, OPR_SWIM = 5, OPR_BIKE = 6,
    OPR_CAR = 7, OPR_FISHING = 10, OPR_CART_SEAT = 11, OPR_PROPELLED = 13, OPR_CATCHING = 16,
    OPR_REPELLED = 22, OPR_ELECTRIC_BIKE = 31, OPR_ZAV_CHIP = 34, OPR_ASLEEP = 35, OPR_FISH_HOOKED = 36,
    OPR_FROZEN = 39,
  };
  // Codes above this fall back to walking at the next start.
  static constexpr char highest_opr = 40;

  // Expression codes; each shows a balloon picture. 3 has none of its own.
  enum : char {
    EXPR_NONE = 0, EXPR_HAPPY = 1, EXPR_SAD = 2, EXPR_EXCLAMATION = 4, EXPR_CURSE = 5, EXPR_SWEAT = 6,
    EXPR_FAINT = 7, EXPR_QUESTION = 8, EXPR_HEART = 9, EXPR_FISH = 10, EXPR_SLEEPY = 11,
    EXPR_UPDATE_INTERMISSION = 12, EXPR_MATCH = 13, EXPR_DUEL = 14,
  };

  // Mask bits by byte.
  enum : unsigned char {
    M0_STATIC_NO_OFFSET = 0x08, M0_SOLID = 0x10, M0_WALKED_INTO = 0x20,
    M1_HIDDEN = 0x02, M1_FIRST_GROUP = 0x04, M1_HALVES = 0x08, M1_UPPER_UNMIRRORED = 0x10, M1_LOW_SPLIT = 0x20,
    M1_ANIMATE_STANDING = 0x40,
    M2_SERVER_CANNON_BALL = 0x04, M2_HELD = 0x08, M2_FRUIT_TREE = 0x10, M2_LOCAL = 0x20,
    M2_STAND_IN = 0x40,  // a story's stand-in: the server's other copies of its product give way to it
    M4_COMMUNICATES = 0x10,
  };

  int _static_id = 0;  // what the server's record carries: a friend code, or the entryway's id
  int _usci = 0;
  int _prod = 0;
  char _name[name_size] = "noname";
  signed char _expr = EXPR_NONE;
  signed char _opr = OPR_RUN;
  unsigned char _mask[5] = {1, 1, 1, 1, 0};
  bool _garbage = false;
  unsigned char _effect = 0;  // 0x02 on ice (casts a shadow), 0x04 slowed by gravel or leaves
  signed char _mood = 0;
  nvn_dir _dir = nvn_dir::DOWN;
  std::deque<locomotion> _locomotion;
  std::weak_ptr<entity> _master;
  std::weak_ptr<entity> _other;
  bool _walk_flip = false;
  int _z = 0;  // height above the position; negative is up
  std::shared_ptr<wear> _bow;
  std::shared_ptr<balloon> _balloon;
  std::shared_ptr<car> _car;
  std::shared_ptr<rod> _rod;
  std::shared_ptr<bait> _bait;
  std::shared_ptr<bug_catcher> _bug_catcher;
  std::shared_ptr<bed_sheet> _bed_sheet;
  std::shared_ptr<entity_machine> _machine;
  hold_record _hold;
  struct {
    int2 _coord;
    char _dir = 0;
  } svr;
  struct {
    char _root[key_size] = {};
    char _path[key_size] = {};
    int2 _offset{0, -4};
  } anim;
  union {
    struct {
      unsigned short _old_color, _new_color;
      int _timer, _stage;
    } _level_up;
  } self = {};
  bool _pinged = false;

  entity() = default;
  entity(int temp_id, int prod, int x, int y);
  // A member-wise copy: the same attachments and weak links; the copy's own share is separate.
  entity(const entity&) = default;
  entity& operator=(const entity&) = default;
  virtual ~entity() = default;

  // Slot order of the operations the kinds replace.
  virtual void draw(int x, int y);
  virtual void draw_upper_half(int x, int y);
  virtual void update(map* m, int frames);
  virtual void interact(entity* other);
  // An object's special action for the code: SPECIAL_DECLINED (the player said NO), the bush's
  // two actions, else a direction code. A declined action does nothing.
  virtual void special(char) {}
  static constexpr char SPECIAL_DECLINED = 0;
  virtual void collide(nvn_dir) {}
  virtual void effect(entity*) {}
  virtual void set_opr(char opr) { _opr = opr; }
  // Loads the product's miniature.
  virtual void set_product(int prod);
  // A new sheet, as the animatron's, at the swap level the figure had: whatever changes a figure's
  // picture (a record's product, a tree's state, a trap's operation) leaves a fade's or a story's
  // swap on it. It hides the animatron's, so that no road to an entity's picture passes beside it.
  void load_texture(const char* path);

  // Identity and looks.
  void set_name(const char* name);
  void set_color(const unsigned short* colors);
  void set_friend_code(int code) { _static_id = code; }
  void set_comm_mask(char mask) { _mask[4] = static_cast<unsigned char>(mask); }
  void ping() { _pinged = true; }
  __nvn_rect<int> get_rect() const { return _target_rect; }
  bool walking_in_wildgrass() const { return true; }
  // A code whose worn-item entry is a picture puts the item on; any other takes it off.
  void set_wear(char id);
  // What the weak links name while a holder keeps it; null otherwise.
  entity* get_master() const { return _master.lock().get(); }
  entity* get_other() const { return _other.lock().get(); }

  // Operation and facing.
  void start_opr(char opr, nvn_dir dir);
  void start_run() { start_opr(OPR_RUN, _dir); }
  void start_swim() { start_opr(OPR_SWIM, _dir); }
  void start_bike() { start_opr(OPR_BIKE, _dir); }
  char start_idle() const;
  void set_dir(nvn_dir dir);
  void update_dir(nvn_dir dir);
  void set_svr_dir(nvn_dir dir);

  // Movement.
  // Puts the entity at (x, y) as the server or a script places it: the steps queued from where it
  // stood and a jump's height go, since a step ends only on its own cell.
  void place_at(int x, int y);
  void set_dest_coord(int x, int y);
  int update_locomotion(map* m, int power);
  void halt(__nvn_rect<int> dest);
  void reduce_to_final_locomation();
  void clear_movement();
  void check_for_water(map* m);
  void update_animation(int frames);
  void sprite_flip();

  // Drawing at the map's screen offset.
  void draw_bottom_half(int x, int y);
  void draw_upper_half_flipped(int x, int y, int h);
  void draw_upper_half_non_flipped(int x, int y, int h);
  void draw_bow_item(int x, int y);

  // Expressions and reset.
  void set_expr(char expr, int frames);
  void clear_expr();
  void delete_balloon() { _balloon.reset(); }
  // The balloon follows the entity and goes once its frames are out.
  void update_balloon(int frames);
  void clear();

  // Activities: each lands with its own steps; until then they leave the entity as it is.
  void update_sleep(int frames);
  void start_sleep(entity* bed);
  void end_sleep();
  // The sleep ended at once, as a match start ends the story under it: the local player's rest is
  // queued first if it was not yet, for the story's end to give it back; he gets up beside the bed.
  void wake();
  void start_fishing();
  void start_catching();
  void update_catching(int frames);
  void fishing_baited();
  void update_bait(int frames);
  // A dust puff behind a car on each new step, in the car's colours.
  void car_dust();
  void draw_net(int x, int y);
  void draw_bait(int x, int y);

 private:
  // A step of `cells` cells in dir, with the movement kind given, in place of whatever was queued.
  void queue_cells(nvn_dir dir, int cells, char kind);

 public:
  void set_car(bool on);
  void start_ledge_jump();
  void move_one_forward(nvn_dir dir);
  void update_slave();
  // Moves this follower up to n pixels after master this frame; the facing it should take.
  nvn_dir slave_pathing(entity* master, int n);
  void master_is_vehicle();
  void start_zav_chip_transformation(unsigned short color);
  void update_zav_chip_transform();

 private:
  // Queues one step towards svr._coord; false when the entity stands on it.
  bool queue_step_to_server_coord();
  void override_position_message(__nvn_rect<int> dest) const;
  void draw_upper_crop(int x, int y, int h);
};
