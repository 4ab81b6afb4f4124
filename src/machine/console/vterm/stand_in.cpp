// SPDX-License-Identifier: GPL-2.0-or-later
// A character's first byte is never another's following byte, so the two are found byte by
// byte. Random bytes make U+FFFD of every other character or so, in no pattern a branch
// could learn: each step writes three bytes whatever it found and moves on by what it
// found, without a branch on it.
#include "console/vterm/stand_in.h"

#include <array>
#include <cstring>

namespace machine::console {

namespace {

constexpr uint8_t kFirstOfReplacement = 0xEF, kSecondOfReplacement = 0xBF;
// The third byte of U+FFFD, and of U+FFFE and U+FFFF after it, which libvterm's decoder
// makes U+FFFD; no follower is above U+FFFF's.
constexpr uint8_t kLastOfReplacement = 0xBD;
constexpr uint8_t kFirstOfStandIn = 0xCB, kSecondOfStandIn = 0xBF;
// Both characters' second bytes are the same.
static_assert(kSecondOfStandIn == kSecondOfReplacement);
constexpr size_t kStep = 3;  // the most a step reads and writes
// Each stand-in's own character in the text grows by a byte: by half at the most.
constexpr size_t kMostGrowth = 2;

// What a step found, by its number: another character, U+FFFD (or U+FFFE, U+FFFF), the
// stand-in's own character; the bytes it reads and writes for each.
constexpr unsigned kFoundReplacement = 1, kFoundStandIn = 2;
constexpr std::array<uint8_t, 3> kRead{1, 3, 2};
constexpr std::array<uint8_t, 3> kWritten{1, 2, 3};

// One character from bytes (which has three bytes to read) written at into: the bytes read.
// Its kind is found with no branch (& rather than &&), and the bytes written by its kind.
size_t Step(const uint8_t* bytes, uint8_t*& into) {
  const uint8_t first = bytes[0];
  const unsigned replacement = static_cast<unsigned>(first == kFirstOfReplacement) &
                               static_cast<unsigned>(bytes[1] == kSecondOfReplacement) &
                               static_cast<unsigned>(bytes[2] >= kLastOfReplacement);
  const unsigned standIn = static_cast<unsigned>(first == kFirstOfStandIn) &
                           static_cast<unsigned>(bytes[1] == kSecondOfStandIn);
  const unsigned found = replacement * kFoundReplacement + standIn * kFoundStandIn;
  const std::array<uint8_t, 3> firsts{first, kFirstOfStandIn, kFirstOfReplacement};
  into[0] = firsts[found];
  into[1] = kSecondOfStandIn;
  into[2] = kLastOfReplacement;
  into += kWritten[found];
  return kRead[found];
}

}  // namespace

void AppendSwapped(std::string& out, std::string_view utf8) {
  const size_t start = out.size();
  out.resize(start + utf8.size() + utf8.size() / kMostGrowth + kStep);
  auto* into = reinterpret_cast<uint8_t*>(out.data()) + start;
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  size_t at = 0;
  while (at + kStep <= utf8.size()) at += Step(bytes + at, into);
  // The last bytes from a copy with room after them.
  std::array<uint8_t, 2 * kStep> tail{};
  const size_t rest = utf8.size() - at;
  std::memcpy(tail.data(), bytes + at, rest);
  for (size_t t = 0; t < rest;) t += Step(tail.data() + t, into);
  out.resize(static_cast<size_t>(into - reinterpret_cast<uint8_t*>(out.data())));
}

}  // namespace machine::console
