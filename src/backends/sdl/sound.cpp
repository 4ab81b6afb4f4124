// SPDX-License-Identifier: GPL-2.0-or-later
// The bell: the PC speaker's short square-wave tone, queued on an audio device that
// is opened at the first beep. Where there is no sound the bell is silent.
#include <SDL.h>

#include <vector>

#include "backend.h"
#include "sdl/window.h"
#include "time/bell.h"

namespace sdl {

namespace {

SDL_AudioDeviceID device = 0;
// Opening failed once: the host has no sound, and asking again would only cost time.
bool silent = false;

bool OpenDevice() {
  if (device != 0 || silent) return device != 0;
  SDL_AudioSpec wanted{};
  wanted.freq = machine::kBellSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  }
  silent = device == 0;
  if (device != 0) SDL_PauseAudioDevice(device, 0);
  return device != 0;
}

}  // namespace

void CloseSound() {
  if (device != 0) SDL_CloseAudioDevice(device);
  device = 0;
}

}  // namespace sdl

namespace sdl {

void Beep() {
  if (!sdl::OpenDevice()) return;
  // A tone still sounding is not lengthened, so a key held against a full buffer does
  // not pile up seconds of beeping.
  if (SDL_GetQueuedAudioSize(sdl::device) > 0) return;
  static const std::vector<int16_t> tone = machine::BellTone();
  SDL_QueueAudio(sdl::device, tone.data(), static_cast<Uint32>(tone.size() * sizeof(int16_t)));
}

}  // namespace sdl
