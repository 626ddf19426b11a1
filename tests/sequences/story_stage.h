#pragma once
// Story tests: a world with a map and the local player, the real core controller over the recording
// fakes, the real world tokens and level hooks, and an empty outgoing packet. A story's queue reads
// as queue_record's lines; play() runs it frame by frame with every entity stepping and each speech
// closed as soon as it opens.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/world_tokens_content.h"
#include "game/events/core_controller.h"
#include "game/entities/entity.h"
#include "game/net/exchange.h"
#include "game/world/level.h"
#include "game/world/world.h"
#include "platform/globals.h"
#include "game/world/world_tokens.h"
#include "sequences/story_sequences.h"
#include "tests/kit/entity_kit.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/queue_record.h"

namespace story_stage {

// Whether a line of the fakes' log holds the text (a speech opened with it, for instance).
inline bool logged(const std::string& text) {
  for (const std::string& x : event_kit::fakes::log)
    if (x.find(text) != std::string::npos) return true;
  return false;
}

// The bytes a message puts in the outgoing packet: a keyword {group, number, 0} as a text field,
// a 32-bit field, a text field with its terminator.
inline std::string keyword(char group, char number) { return std::string{'\x03', group, number, '\0'}; }
inline std::string int_field(int v) {
  std::string s{'\x04'};
  for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
  return s;
}
inline std::string text_field(const std::string& t) { return static_cast<char>(t.size() + 1) + t + std::string(1, '\0'); }
inline std::string action_token(int token, const std::string& bytes) {
  return keyword(14, 3) + int_field(token) + text_field(bytes);
}
inline std::string token_completed(int token) { return keyword(3, 9) + int_field(token); }

class stage : public ::testing::Test {
 protected:
  static constexpr int look = 190;
  entity_kit::entity_world fixture;
  world_kit::lent_map lent{fixture.layout};
  event_kit::event_session session;
  std::shared_ptr<entity> own;

  void SetUp() override {
    world_tokens_content::init_tokens();
    story_sequences = default_story_sequences;
    outgoing_packet().clear();
  }
  void TearDown() override {
    for (const auto& t : world_tokens_content::_tokens) t->_status = 0;
    cache = _cache_();
    fixture.own._entity.reset();
  }

  std::shared_ptr<entity> player_at(int x, int y) {
    own = fixture.place(1, look, x, y);
    fixture.own._entity = own;
    return own;
  }
  // The server's list: every condition of each token at status 0.
  void tokens(std::initializer_list<int> ids) {
    for (int id : ids) add_world_token_for_testing(id);
  }
  // Frames of the world's entities and the core controller; a speech is closed the frame after it
  // opened. Stops early once nothing is left to play.
  void play(int frames) {
    world_kit::step_frames(1, frames + 1, [&](int) {
      if (event_kit::fakes::speech_state != 0) event_kit::fakes::speech_state = 0;
      for (const std::shared_ptr<entity>& w : world->_entities) w->update(fixture.m(), 1);
      session.core->update(1);
    });
  }
  static std::pair<int, int> at(const entity& e) { return {e._target_rect._x, e._target_rect._y}; }
};

}  // namespace story_stage
