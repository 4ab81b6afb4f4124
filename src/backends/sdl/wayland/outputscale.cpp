// SPDX-License-Identifier: GPL-2.0-or-later
// The outputs of a Wayland compositor and their scales, as each compositor tells them.
// Where it offers the fractional-scale protocol, it tells the surface its scale itself
// (kwin). Else wl_output tells a whole scale, which a compositor scaling by a fraction
// rounds up, and the output's mode over its logical size (xdg-output) tells the fraction
// itself (sway) — unless the logical size is the mode's: such a compositor lays its
// outputs out in their pixels and scales each surface by the whole scale (mutter, at
// whole scales). The objects are made on the caller's event queue, by its registry.
#include "sdl/wayland/outputscale.h"

#include <wayland-client.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "sdl/fractional-scale-v1-client-protocol.h"
#include "sdl/xdg-output-unstable-v1-client-protocol.h"

namespace sdl {

namespace {

// Compositors scale by multiples of 1/120; the logical size, a whole number, is the
// mode's divided by the scale and rounded, so the ratio of the two is near it only.
constexpr double kScaleSteps = 120;

struct Output {
  uint32_t name = 0;
  wl_output* output = nullptr;
  zxdg_output_v1* logical = nullptr;
  int transform = WL_OUTPUT_TRANSFORM_NORMAL;
  int width = 0;  // the current mode, in pixels, before the transform
  int height = 0;
  int logicalWidth = 0;
  int logicalHeight = 0;
  int scale = 1;
  bool entered = false;  // the surface shows on it
};

// Each output at a fixed address: its listeners are handed it.
std::vector<std::unique_ptr<Output>> outputs;
// The compositor tells each surface of the program, SDL's window too, the outputs it
// enters by every binding the program holds, ours included, and SDL's listener reads the
// output it is given without asking whether it is still there: an event still queued for
// SDL names a binding destroyed since as no output at all, and SDL would crash on it.
// So no binding of ours is destroyed before SDL's window: a withdrawn output waits here.
std::vector<std::unique_ptr<Output>> withdrawn;
zxdg_output_manager_v1* manager = nullptr;
// The surface followed, and the scale the compositor tells it, in steps; 0 until told.
wl_surface* followed = nullptr;
wp_fractional_scale_manager_v1* fractions = nullptr;
wp_fractional_scale_v1* fraction = nullptr;
uint32_t toldSteps = 0;
bool changed = false;

Output* Find(wl_output* output) {
  for (auto& known : outputs) {
    if (known->output == output) return known.get();
  }
  return nullptr;
}

void Geometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
              const char*, int32_t transform) {
  static_cast<Output*>(data)->transform = transform;
}
void Mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  auto* output = static_cast<Output*>(data);
  output->width = width;
  output->height = height;
}
void Done(void*, wl_output*) {
  changed = true;
}
void Scale(void* data, wl_output*, int32_t factor) {
  static_cast<Output*>(data)->scale = std::max(factor, 1);
}
void Named(void*, wl_output*, const char*) {}
const wl_output_listener kOutput{Geometry, Mode, Done, Scale, Named, Named};

void LogicalPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
void LogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
  auto* output = static_cast<Output*>(data);
  output->logicalWidth = width;
  output->logicalHeight = height;
}
void LogicalDone(void*, zxdg_output_v1*) {
  changed = true;
}
void LogicalNamed(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kLogical{LogicalPosition, LogicalSize, LogicalDone, LogicalNamed,
                                       LogicalNamed};

void Describe(Output& output) {
  if (manager == nullptr || output.logical != nullptr) return;
  output.logical = zxdg_output_manager_v1_get_xdg_output(manager, output.output);
  zxdg_output_v1_add_listener(output.logical, &kLogical, &output);
}

void Entered(void*, wl_surface*, wl_output* output) {
  if (Output* known = Find(output)) known->entered = true;
  changed = true;
}
void Left(void*, wl_surface*, wl_output* output) {
  if (Output* known = Find(output)) known->entered = false;
  changed = true;
}
const wl_surface_listener kSurface{Entered, Left};

void Told(void*, wp_fractional_scale_v1*, uint32_t steps) {
  toldSteps = steps;
  changed = true;
}
const wp_fractional_scale_v1_listener kFraction{Told};

void AskScale() {
  if (fractions == nullptr || followed == nullptr || fraction != nullptr) return;
  fraction = wp_fractional_scale_manager_v1_get_fractional_scale(fractions, followed);
  wp_fractional_scale_v1_add_listener(fraction, &kFraction, nullptr);
}

void Free(Output& output) {
  if (output.logical != nullptr) zxdg_output_v1_destroy(output.logical);
  wl_output_destroy(output.output);
}

// The mode's pixels to a unit of the layout, in steps; 0 where xdg-output tells nothing.
double LayoutSteps(const Output& output) {
  const bool turned = (output.transform & 1) != 0;  // by 90 or 270 degrees
  const int width = turned ? output.height : output.width;
  return output.logicalWidth > 0 ? std::round(width * kScaleSteps / output.logicalWidth) : 0;
}

// The layout is in the output's pixels while the surfaces on it are scaled.
bool LaidOutInPixels(const Output& output) {
  return LayoutSteps(output) == kScaleSteps && output.scale > 1;
}

double ExactScale(const Output& output) {
  const double steps = LayoutSteps(output);
  if (steps <= 0 || LaidOutInPixels(output)) return output.scale;
  return steps / kScaleSteps;
}

// The largest of `of` over the outputs the surface is on, or the only output.
template <typename Scale>
Scale Largest(Scale (*of)(const Output&)) {
  Scale largest = 0;
  for (const auto& output : outputs) {
    if (output->entered) largest = std::max(largest, of(*output));
  }
  if (largest > 0) return largest;
  return outputs.size() == 1 ? of(*outputs.front()) : 1;
}

int WholeScale(const Output& output) {
  return output.scale;
}

// The output the surface is on, or the only output; none where it is on none of several.
const Output* Showing() {
  for (const auto& output : outputs) {
    if (output->entered) return output.get();
  }
  return outputs.size() == 1 ? outputs.front().get() : nullptr;
}

}  // namespace

bool BindOutputGlobal(wl_registry* registry, uint32_t name, const char* interface,
                      uint32_t version) {
  if (std::strcmp(interface, wl_output_interface.name) == 0) {
    auto output = std::make_unique<Output>();
    output->name = name;
    output->output = static_cast<wl_output*>(
        wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 2U)));
    wl_output_add_listener(output->output, &kOutput, output.get());
    Describe(*output);
    outputs.push_back(std::move(output));
    return true;
  }
  if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
    manager = static_cast<zxdg_output_manager_v1*>(
        wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, std::min(version, 3U)));
    for (auto& output : outputs) Describe(*output);
    return true;
  }
  if (std::strcmp(interface, wp_fractional_scale_manager_v1_interface.name) == 0) {
    fractions = static_cast<wp_fractional_scale_manager_v1*>(
        wl_registry_bind(registry, name, &wp_fractional_scale_manager_v1_interface, 1));
    AskScale();
    return true;
  }
  return false;
}

void WithdrawOutputGlobal(uint32_t name) {
  auto gone = std::find_if(outputs.begin(), outputs.end(),
                           [name](const auto& output) { return output->name == name; });
  if (gone == outputs.end()) return;
  withdrawn.push_back(std::move(*gone));
  outputs.erase(gone);
  changed = true;
}

void FollowOutputsOf(wl_surface* surface) {
  wl_surface_add_listener(surface, &kSurface, nullptr);
  followed = surface;
  AskScale();
}

void CloseOutputs() {
  if (fraction != nullptr) wp_fractional_scale_v1_destroy(fraction);
  if (fractions != nullptr) wp_fractional_scale_manager_v1_destroy(fractions);
  fraction = nullptr;
  fractions = nullptr;
  followed = nullptr;
  toldSteps = 0;
  for (auto& output : outputs) Free(*output);
  for (auto& output : withdrawn) Free(*output);
  outputs.clear();
  withdrawn.clear();
  if (manager != nullptr) zxdg_output_manager_v1_destroy(manager);
  manager = nullptr;
  changed = false;
}

double OutputScale() {
  if (toldSteps > 0) return toldSteps / kScaleSteps;
  return Largest(&ExactScale);
}

int WholeOutputScale() {
  return Largest(&WholeScale);
}

bool OutputUnits(int& width, int& height) {
  const Output* output = Showing();
  if (output == nullptr) return false;
  if (output->logicalWidth > 0 && output->logicalHeight > 0) {
    const int pixelsToUnit = LaidOutInPixels(*output) ? output->scale : 1;
    width = output->logicalWidth / pixelsToUnit;
    height = output->logicalHeight / pixelsToUnit;
    return true;
  }
  // Without xdg-output (weston): the mode, turned as the output is, over its whole scale.
  if (output->width <= 0 || output->height <= 0) return false;
  const bool turned = (output->transform & 1) != 0;
  width = (turned ? output->height : output->width) / output->scale;
  height = (turned ? output->width : output->height) / output->scale;
  return true;
}

bool OutputsChanged() {
  return std::exchange(changed, false);
}

}  // namespace sdl
