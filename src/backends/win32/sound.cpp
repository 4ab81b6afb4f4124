// SPDX-License-Identifier: GPL-2.0-or-later
// The bell, played from memory as a wave file.
#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <cstring>
#include <vector>

#include "backend.h"
#include "time/bell.h"

namespace win32 {

namespace {

constexpr size_t kHeaderBytes = 44;

// Writes the bytes of a tag, or of a little-endian number n bytes long, and moves on.
void Put(uint8_t*& at, const char* tag) {
  std::memcpy(at, tag, std::strlen(tag));
  at += std::strlen(tag);
}

void Put(uint8_t*& at, uint32_t value, size_t n) {
  for (size_t i = 0; i < n; ++i) *at++ = static_cast<uint8_t>(value >> (8 * i));
}

// The tone as a RIFF file of 16-bit mono samples.
std::vector<uint8_t> ToneFile() {
  const std::vector<int16_t> samples = machine::BellTone();
  const auto data = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
  std::vector<uint8_t> file(kHeaderBytes + data);
  uint8_t* at = file.data();
  Put(at, "RIFF");
  Put(at, 36 + data, 4);
  Put(at, "WAVEfmt ");
  Put(at, 16, 4);  // the format chunk's size
  Put(at, WAVE_FORMAT_PCM, 2);
  Put(at, 1, 2);  // channels
  Put(at, machine::kBellSampleRate, 4);
  Put(at, machine::kBellSampleRate * sizeof(int16_t), 4);   // bytes per second
  Put(at, sizeof(int16_t), 2);                              // bytes per sample
  Put(at, 16, 2);                                           // bits per sample
  Put(at, "data");
  Put(at, data, 4);
  for (const int16_t sample : samples) Put(at, static_cast<uint16_t>(sample), 2);
  return file;
}

}  // namespace

}  // namespace win32

namespace win32 {

void Beep() {
  static const std::vector<uint8_t> tone = win32::ToneFile();
  // A tone still sounding is not lengthened (SND_NOSTOP), so a key held against a full
  // buffer does not pile up seconds of beeping. Where there is no sound it is silent.
  PlaySoundW(reinterpret_cast<LPCWSTR>(tone.data()), nullptr,
             SND_MEMORY | SND_ASYNC | SND_NOSTOP | SND_NODEFAULT);
}

}  // namespace win32
