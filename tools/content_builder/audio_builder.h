#pragma once
#include <vector>

#include "tools/content_builder/content_set.h"

// Short music and sounds, one for each file of the program's audio id table.
struct audio_builder {
  // A standard MIDI file (format 0): a motif of its own for seed, looped by the player.
  static std::vector<char> midi_motif(int seed);
  // A standard MIDI file of one silent bar: the piece that stands for no music.
  static std::vector<char> midi_silence();
  // A 16-bit mono PCM WAV file: a blip, tone, noise burst or sweep chosen by seed.
  static std::vector<char> wav_effect(int seed);
  // Every music and sound file the id table names.
  static void build(content_set& out);
};
