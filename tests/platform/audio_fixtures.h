#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include <SDL.h>

#include "platform/audio.h"
#include "platform/globals.h"
#include "norvane/file_formats/ciphers.h"

// Small music and sound files made on the spot, written where the audio table looks for them.

// A format-0 MIDI file: one note of a quarter beat, then the end of the track.
inline std::vector<char> midi_file() {
  const unsigned char track[] = {0x00, 0xC0, 0x00,              // program change
                                 0x00, 0x90, 0x3C, 0x60,        // note on
                                 0x60, 0x80, 0x3C, 0x40,        // note off after 96 ticks
                                 0x00, 0xFF, 0x2F, 0x00};       // end of track
  std::vector<char> bytes = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                             'M', 'T', 'r', 'k', 0, 0, 0, static_cast<char>(sizeof track)};
  for (unsigned char b : track) bytes.push_back(static_cast<char>(b));
  return bytes;
}

inline void put32(std::vector<char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
inline void put16(std::vector<char>& out, uint16_t v) {
  for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// A mono 16-bit WAV file of the given length, a square wave.
inline std::vector<char> wav_file(int milliseconds) {
  const uint32_t rate = 22050, samples = rate * milliseconds / 1000;
  std::vector<char> out = {'R', 'I', 'F', 'F'};
  put32(out, 36 + samples * 2);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(out, 16);
  put16(out, 1);
  put16(out, 1);
  put32(out, rate);
  put32(out, rate * 2);
  put16(out, 2);
  put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32(out, samples * 2);
  for (uint32_t i = 0; i < samples; ++i) put16(out, (i / 50) % 2 ? 0x2000 : 0xE000);
  return out;
}

inline void write_file(const char* path, const std::vector<char>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void write_music(int id) {
  std::vector<char> bytes = midi_file();
  advanced_xor_encrypt_decrypt(bytes.data(), static_cast<int>(bytes.size()));
  write_file(audio_file_paths[id], bytes);
}


// The mixer open on SDL's dummy audio driver for the length of a test, at settings volume 100.
struct audio_session {
  bool ok = false;

  explicit audio_session(int channels = 2) {
    ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    cache._volume = 100;
    audio::init_audio(channels);
  }
  ~audio_session() {
    audio::destroy();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  audio_session(const audio_session&) = delete;
  audio_session& operator=(const audio_session&) = delete;
};

// Runs audio updates, without moving the volume, until no piece loads: the piece asked for has then
// started, or failed.
inline void load_asked_piece() {
  while (music_load_running()) {
    SDL_Delay(1);
    audio::update(0);
  }
}

// After audio::destroy: the channels hold no sound, so the next test starts from silence.
inline void forget_sound_channels() {
  for (int c = 0; c < sound_channel_count; ++c) {
    audio::_chunk[c] = nullptr;
    audio::_sound_id[c] = 0;
    audio::_sound_mask[c] = 0;
  }
}
