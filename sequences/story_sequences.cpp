#include "sequences/story_sequences.h"

namespace {
void none() {}
void none_for(int) {}
}  // namespace

const story_table default_story_sequences = {
    none, none, none, none, none, none,
    none_for, none, none, none, none, none, none,
    none_for, none, none,
    none, none, none, none, none, none, none, none, none, none, none, none, none,
};

story_table story_sequences = default_story_sequences;

int _do_once = 0;
