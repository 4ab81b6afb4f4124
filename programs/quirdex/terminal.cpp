// SPDX-License-Identifier: GPL-2.0-or-later
#include "terminal.h"

#include <array>
#include <iostream>
#include <streambuf>

#include "host.h"
#include "quirdex.h"
#include "runtime/failure.h"
#include "video/codepage.h"

bool rawBytes = false;

namespace {

constexpr uint8_t kFirstPrintable = ' ';
constexpr uint8_t kDelete = 127;
constexpr char32_t kControlPictures = 0x2400;
constexpr char32_t kDeletePicture = 0x2421;

char32_t ShownCharacter(uint8_t byte) {
  if (byte < kFirstPrintable) return kControlPictures + byte;
  if (byte == kDelete) return kDeletePicture;
  return machine::TextCharacter(byte);
}

const char* WriteMessage(host::Failure failure) {
  return failure == host::Failure::DiskFull ? "Disk full" : "Path/File access error";
}

// Standard output written through the host, every failure kept with its reason: a
// stream only remembers that it failed.
class CheckedOutput : public std::streambuf {
 public:
  CheckedOutput() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

  // The failure of the first write that failed, or None.
  host::Failure Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }

  int sync() override {
    if (error_ == host::Failure::None) {
      error_ = host::WriteStandardOutput(pbase(), static_cast<size_t>(pptr() - pbase()));
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == host::Failure::None ? 0 : -1;
  }

 private:
  std::array<char, 4096> buffer_{};
  host::Failure error_ = host::Failure::None;
};

CheckedOutput& Output() {
  static CheckedOutput output;
  return output;
}

}  // namespace

std::string TextOfTyped(const std::string& typed, const std::string& where) {
  if (rawBytes) return typed;
  std::string bytes;
  if (!machine::Utf8ToText(typed, bytes)) {
    throw UsageError{where + ": not UTF-8 of code page 437's characters (--bytes takes bytes)"};
  }
  return bytes;
}

std::string ShownText(std::string_view text) {
  if (rawBytes) return std::string(text);
  std::string shown;
  for (const char c : text) machine::AppendUtf8(shown, ShownCharacter(static_cast<uint8_t>(c)));
  return shown;
}

OutputCheck::OutputCheck() : standard_(std::cout.rdbuf(&Output())) {}

OutputCheck::~OutputCheck() {
  std::cout.rdbuf(standard_);
}

void FinishOutput() {
  std::cout.flush();
  Output().pubsync();
  host::Failure failure = Output().Error();
  if (failure == host::Failure::None) failure = host::CloseStandardOutput();
  if (failure != host::Failure::None) {
    machine::Fail(std::string("standard output: ") + WriteMessage(failure));
  }
}
