/*
 * Computes small MIDI and WAV files from integer seeds and hands them to a content_set, so the
 * same id table gives the same music and sounds on each run. The build step walks the table, turns
 * each disk path back into its logical name and picks a motif, the silent bar or an effect, with
 * the table id as seed. The MIDI makers only produce track events; a shared wrapper adds the
 * header, tempo and end marker. The WAV maker writes its header first, because the sample count is
 * fixed before synthesis starts.
 */
#include "tools/content_builder/audio_builder.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <set>
#include <string>

#include "platform/audio.h"
#include "norvane/file_formats/ciphers.h"
#include "norvane/core/nvl_path.h"
#include "norvane/os/storage.h"

namespace {

void put_be(std::vector<char>& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// RIFF fields are low byte first, unlike MIDI's: the rate 22050 (0x5622) goes out as 22 56 00 00.
void put_le(std::vector<char>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// MIDI's variable-length number: groups of seven bits are collected lowest first and written
// highest first, with bit 7 set on all but the last. 960 is 7 * 128 + 64, so it becomes 87 40.
// Zero still gives one byte, and four groups limit the value to 28 bits.
void put_varlen(std::vector<char>& out, uint32_t v) {
  char bytes[4];
  int n = 0;
  do {
    bytes[n++] = static_cast<char>(v & 0x7F);
    v >>= 7;
  } while (v && n < 4);
  for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<char>(bytes[i] | (i ? 0x80 : 0)));
}

uint32_t next_random(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  // The lowest bit of state simply alternates from call to call, so the low eight bits are dropped
  // before callers take small remainders.
  return state >> 8;
}

// A format-0 file around one track's events, tempo 500,000 us a quarter note, 240 ticks a quarter.
std::vector<char> midi_file(const std::vector<char>& events) {
  // The track is assembled apart because its chunk header needs the finished length.
  std::vector<char> track;
  put_varlen(track, 0);
  for (int b : {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) track.push_back(static_cast<char>(b));
  track.insert(track.end(), events.begin(), events.end());
  // The end marker brings no delta time of its own: events must finish with one, as both callers
  // make it do.
  for (int b : {0xFF, 0x2F, 0x00}) track.push_back(static_cast<char>(b));
  std::vector<char> out;
  for (char c : std::string("MThd")) out.push_back(c);
  put_be(out, 6, 4);
  put_be(out, 0, 2);    // format 0
  put_be(out, 1, 2);    // one track
  put_be(out, 240, 2);  // ticks a quarter note
  for (char c : std::string("MTrk")) out.push_back(c);
  put_be(out, static_cast<uint32_t>(track.size()), 4);
  out.insert(out.end(), track.begin(), track.end());
  return out;
}

}  // namespace

std::vector<char> audio_builder::midi_motif(int seed) {
  static constexpr int scale[] = {0, 2, 4, 7, 9, 12, 14, 16};  // pentatonic, so every motif sounds tuneful
  static constexpr int programs[] = {0, 4, 11, 19, 24, 40, 56, 73, 80};
  uint32_t state = static_cast<uint32_t>(seed) * 2654435761u + 1;
  std::vector<char> events;
  put_varlen(events, 0);
  events.push_back(static_cast<char>(0xC0));
  events.push_back(static_cast<char>(programs[seed % 9]));
  // Root runs from 55 to 66 and the scale adds at most 16, so notes stay at or below 82, within
  // MIDI's seven-bit data bytes. Seed 14 gives root 57 and program 40.
  const int root = 55 + seed % 12, notes = 8;
  for (int i = 0; i < notes; ++i) {
    const int note = root + scale[next_random(state) % 8];
    // Either 120 or 240 ticks, an eighth or a quarter note.
    const int length = 120 * (1 + next_random(state) % 2);
    put_varlen(events, 0);
    for (int b : {0x90, note, 96}) events.push_back(static_cast<char>(b));
    // The wait before the note-off is the note's length; the next note-on waits 0, so notes follow
    // without a gap.
    put_varlen(events, static_cast<uint32_t>(length));
    for (int b : {0x80, note, 0}) events.push_back(static_cast<char>(b));
  }
  put_varlen(events, 0);
  return midi_file(events);
}

std::vector<char> audio_builder::midi_silence() {
  std::vector<char> events;
  put_varlen(events, 960);  // the end of track after one bar
  return midi_file(events);
}

std::vector<char> audio_builder::wav_effect(int seed) {
  constexpr int rate = 22050;
  const int kind = seed % 4;
  // Tones last 25 hundredths of a second (5512 samples), the other kinds 12 (2646).
  const int samples = rate * (kind == 1 ? 25 : 12) / 100;
  const double base = 330.0 * std::pow(2.0, (seed % 12) / 12.0);
  uint32_t state = static_cast<uint32_t>(seed) + 7;
  std::vector<char> out;
  for (char c : std::string("RIFF")) out.push_back(c);
  // The RIFF size leaves out its own eight leading bytes: 36 more of header plus the data, so 2646
  // samples give 5328.
  put_le(out, static_cast<uint32_t>(36 + samples * 2), 4);
  for (char c : std::string("WAVEfmt ")) out.push_back(c);
  put_le(out, 16, 4);
  put_le(out, 1, 2);  // PCM
  put_le(out, 1, 2);  // mono
  put_le(out, rate, 4);
  put_le(out, rate * 2, 4);
  put_le(out, 2, 2);
  put_le(out, 16, 2);
  for (char c : std::string("data")) out.push_back(c);
  put_le(out, static_cast<uint32_t>(samples * 2), 4);
  double phase = 0;
  for (int i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / samples;
    // Fades linearly to the end, and ramps up over the first 64 samples so the sound starts from
    // zero without a click.
    const double envelope = (1.0 - t) * (i < 64 ? i / 64.0 : 1.0);
    double v = 0;
    switch (kind) {
      case 0:
        v = std::fmod(phase, 1.0) < 0.5 ? 1 : -1;
        phase += base / rate;
        break;  // blip
      case 1:
        v = std::sin(2 * std::numbers::pi * phase);
        phase += base / rate;
        break;  // tone
      case 2:
        v = (next_random(state) % 2000) / 1000.0 - 1.0;
        break;  // noise burst
      default:
        v = std::sin(2 * std::numbers::pi * phase);
        // Phase counts cycles and is accumulated, which keeps the wave continuous while the pitch
        // climbs from base towards three times base.
        phase += base * (1.0 + 2.0 * t) / rate;
        break;  // sweep
    }
    // Integer rounding of a fixed expression keeps the bytes the same on every build.
    const int sample = static_cast<int>(std::lround(v * envelope * 9000.0));
    put_le(out, static_cast<uint32_t>(static_cast<int16_t>(sample)) & 0xFFFF, 2);
  }
  return out;
}

void audio_builder::build(content_set& out) {
  // The id table gives disk paths under the content folder; the builder takes the logical name
  // back from the disk name so the manifest shows both.
  init_sound_library();
  std::set<std::string> done;
  const std::string content = system_storage::get_content_directory();
  for (int id = 0; id < audio_id_count; ++id) {
    const char* path = audio_file_paths[id];
    if (!path || std::strncmp(path, content.c_str(), content.size()) != 0) continue;
    std::string below = path + content.size();
    // Ids that share a file produce it once, seeded by the first of them.
    if (!done.insert(below).second) continue;
    const bool music = below.size() > 4 && below.compare(below.size() - 4, 4, ".dif") == 0;
    char logical[nvl::path::capacity];
    if (nvl::path::copy(logical, below.c_str()) < 0) continue;
    static_xor_decrypt_path_safe(logical, static_cast<int>(below.size()));
    nvl::path::fix_extension(logical, music ? ".mid" : ".wav");
    // This one name must stay silent, so it is matched before a motif is chosen.
    const bool silence = std::string(logical) == "music/null.mid";
    if (music)
      out.add(logical, content_kind::music, silence ? midi_silence() : midi_motif(id));
    else
      out.add(logical, content_kind::sound, wav_effect(id));
  }
}
