// The window: the screen scaled by a whole factor, letterboxed when resized, and
// presented only when what it shows has changed.
#include "platform/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/backend.h"
#include "platform/mouse.h"
#include "platform/render.h"
#include "platform/screen.h"
#include "platform/sdl/sdl.h"

namespace sdl {

namespace {

// Every mode fills the 4:3 area of the 640 x 480 mode, as on a VGA monitor.
constexpr int kAreaHeight = platform::kMaxScreenHeight;
constexpr int kMaxScale = 3;

// The VGA blinks off its 70 Hz vertical retrace: blinking characters change phase every
// 32 frames, the cursor every 16.
constexpr int64_t kFramesPerSecond = 70;
constexpr int64_t kCharacterBlinkFrames = 32;
constexpr int64_t kCursorBlinkFrames = 16;
constexpr int64_t kMicrosPerSecond = 1'000'000;
constexpr uint8_t kBlinkBit = 0x80;

// The window and its renderer, from Open to Close.
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
// The screen as a picture, uploaded whole at each present.
SDL_Texture* texture = nullptr;
// The picture of the latest present, with the pointer drawn on it.
platform::Picture picture;

// What a presented frame shows; a present with the same content is skipped.
struct Frame {
  uint64_t changes = 0;
  bool pointer = false;
  int x = 0;
  int y = 0;
  bool typing = false;
  bool blinkOn = true;
  bool operator==(const Frame&) const = default;
};
Frame shown;
// The window needs the picture again whatever the frame: exposed, resized, shown.
bool invalid = true;

bool CharactersBlink() {
  static uint64_t scanned = ~uint64_t{0};
  static bool blinking = false;
  if (scanned != platform::screen.changes) {
    scanned = platform::screen.changes;
    blinking = platform::screen.mode == platform::ScreenMode::C &&
               std::ranges::any_of(platform::screen.cells, [](const platform::TextCell& cell) {
                 return (cell.attribute & kBlinkBit) != 0;
               });
  }
  return blinking;
}

int64_t RetraceFrame() {
  return backend::Now() * kFramesPerSecond / kMicrosPerSecond;
}

// The renderer shows blinking cells and the typing cursor in one phase: the cursor's
// while the line editor waits, otherwise the characters'. Only the text mode with a
// blinking cell and the editor at once would need both.
int64_t BlinkFrames() {
  if (platform::screen.typingCursor) return kCursorBlinkFrames;
  return CharactersBlink() ? kCharacterBlinkFrames : 0;
}

Frame Current() {
  const platform::Mouse& mouse = platform::mouse;
  Frame now{.changes = platform::screen.changes, .typing = platform::screen.typingCursor};
  if (mouse.visible) {
    now.pointer = true;
    now.x = mouse.x;
    now.y = mouse.y;
  }
  if (const int64_t period = BlinkFrames(); period > 0) {
    now.blinkOn = RetraceFrame() / period % 2 == 0;
  }
  return now;
}

int DefaultScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  const int fits = std::min(usable.w / platform::kScreenWidth, usable.h / kAreaHeight);
  return std::clamp(fits, 1, kMaxScale);
}

// Without a display SDL falls back to a driver that shows nothing; that counts as a
// display only when asked for by name.
bool HasDisplay() {
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  const bool blind = driver == "offscreen" || driver == "dummy";
  return !blind || SDL_getenv("SDL_VIDEODRIVER") != nullptr;
}

bool MakeWindow() {
  const int scale = DefaultScale();
  window =
      SDL_CreateWindow("TomeRack", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       platform::kScreenWidth * scale, kAreaHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window != nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer != nullptr) {
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                platform::kScreenWidth, kAreaHeight);
  }
  return texture != nullptr;
}

}  // namespace

bool Open() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || !HasDisplay()) {
    std::fprintf(stderr, "TomeRack: no display to open the window on\n");
    Close();
    return false;
  }
  // Nearest-neighbour scaling keeps the pixels crisp.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (!MakeWindow()) {
    std::fprintf(stderr, "TomeRack: cannot open the window: %s\n", SDL_GetError());
    Close();
    return false;
  }
  SDL_RenderSetLogicalSize(renderer, platform::kScreenWidth, kAreaHeight);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
  // The program draws its own pointer; a launcher left waiting should let the host blank.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_EnableScreenSaver();
  SDL_StartTextInput();
  return true;
}

void Close() {
  CloseSound();
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  SDL_Quit();
}

void Invalidate() {
  invalid = true;
}

void ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Invalidate();
}

void PointerAt(int x, int y, int& screenX, int& screenY) {
  screenX = std::clamp(x, 0, platform::kScreenWidth - 1);
  screenY = std::clamp(y, 0, kAreaHeight - 1) * platform::ScreenHeight() / kAreaHeight;
}

int64_t NextBlinkChange() {
  const int64_t period = BlinkFrames();
  if (period == 0) return -1;
  const int64_t frame = (RetraceFrame() / period + 1) * period;
  return (frame * kMicrosPerSecond + kFramesPerSecond - 1) / kFramesPerSecond;
}

}  // namespace sdl

namespace backend {

void Present() {
  if ((SDL_GetWindowFlags(sdl::window) & SDL_WINDOW_HIDDEN) != 0) return;
  const sdl::Frame now = sdl::Current();
  if (now == sdl::shown && !sdl::invalid) return;
  sdl::shown = now;
  sdl::invalid = false;
  platform::RenderScreen(platform::screen, now.blinkOn, sdl::picture);
  if (now.pointer) platform::DrawPointer(sdl::picture, now.x, now.y);
  const SDL_Rect area{0, 0, sdl::picture.width, sdl::picture.height};
  SDL_UpdateTexture(sdl::texture, &area, sdl::picture.pixels.data(),
                    sdl::picture.width * static_cast<int>(sizeof(uint32_t)));
  SDL_RenderClear(sdl::renderer);
  SDL_RenderCopy(sdl::renderer, sdl::texture, &area, nullptr);
  SDL_RenderPresent(sdl::renderer);
}

void ShowWindow(bool shown) {
  if (shown) {
    SDL_ShowWindow(sdl::window);
    sdl::Invalidate();
  } else {
    SDL_HideWindow(sdl::window);
  }
}

// The window shows the session; it has nothing to say about it in words.
void Report(std::string_view) {}

}  // namespace backend
