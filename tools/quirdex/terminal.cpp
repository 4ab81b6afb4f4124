#include "terminal.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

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

void FinishOutput() {
  errno = 0;
  std::cout.flush();
  const bool failed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  const int error = errno;
  if (std::fclose(stdout) != 0 || failed) {
    platform::Fail(std::string("standard output: ") + WriteMessage(failed ? error : errno));
  }
}
