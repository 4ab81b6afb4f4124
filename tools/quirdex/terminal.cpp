#include "terminal.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <iostream>
#include <streambuf>

#include "platform/codepage.h"
#include "platform/program.h"
#include "quirdex.h"

bool rawBytes = false;

namespace {

constexpr uint8_t kFirstPrintable = ' ';
constexpr uint8_t kDelete = 127;
constexpr char32_t kControlPictures = 0x2400;
constexpr char32_t kDeletePicture = 0x2421;

char32_t ShownCharacter(uint8_t byte) {
  if (byte < kFirstPrintable) return kControlPictures + byte;
  if (byte == kDelete) return kDeletePicture;
  return platform::TextCharacter(byte);
}

const char* WriteMessage(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG ? "Disk full"
                                                              : "Path/File access error";
}

// Standard output written with the host's write, every failure kept with its reason: a
// stream only remembers that it failed.
class CheckedOutput : public std::streambuf {
 public:
  CheckedOutput() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

  // The error of the first write that failed, or 0.
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }

  int sync() override {
    const char* at = pbase();
    while (at < pptr() && error_ == 0) {
      const ssize_t wrote = ::write(STDOUT_FILENO, at, static_cast<size_t>(pptr() - at));
      if (wrote > 0) {
        at += wrote;
      } else if (wrote == 0 || errno != EINTR) {
        error_ = wrote == 0 ? ENOSPC : errno;
      }
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0 ? 0 : -1;
  }

 private:
  std::array<char, 4096> buffer_{};
  int error_ = 0;
};

CheckedOutput& Output() {
  static CheckedOutput output;
  return output;
}

}  // namespace

std::string TextOfTyped(const std::string& typed, const std::string& where) {
  if (rawBytes) return typed;
  std::string bytes;
  if (!platform::Utf8ToText(typed, bytes)) {
    throw UsageError{where + ": not UTF-8 of code page 437's characters (--bytes takes bytes)"};
  }
  return bytes;
}

std::string ShownText(std::string_view text) {
  if (rawBytes) return std::string(text);
  std::string shown;
  for (const char c : text) platform::AppendUtf8(shown, ShownCharacter(static_cast<uint8_t>(c)));
  return shown;
}

OutputCheck::OutputCheck() : standard_(std::cout.rdbuf(&Output())) {}

OutputCheck::~OutputCheck() {
  std::cout.rdbuf(standard_);
}

void FinishOutput() {
  std::cout.flush();
  Output().pubsync();
  if (Output().Error() == 0 && ::close(STDOUT_FILENO) != 0 && errno != EBADF) {
    platform::Fail(std::string("standard output: ") + WriteMessage(errno));
  }
  if (Output().Error() != 0) {
    platform::Fail(std::string("standard output: ") + WriteMessage(Output().Error()));
  }
}
