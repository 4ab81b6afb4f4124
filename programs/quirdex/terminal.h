// SPDX-License-Identifier: GPL-2.0-or-later
// The shelf's texts at the terminal: code page 437 bytes in the file, UTF-8 in arguments,
// prompts and output, crossed with the window's own table; --bytes takes them as bytes.
#pragma once

#include <streambuf>
#include <string>
#include <string_view>

// Set by --bytes: texts go in and out as the file's bytes, unconverted.
extern bool rawBytes;

// An argument or a typed line as a text's bytes; a UsageError naming where for UTF-8 that
// is malformed or holds a character code page 437 cannot write.
std::string TextOfTyped(const std::string& typed, const std::string& where);

// A stored text for the terminal: each byte as the character it stands for, the control
// bytes as the pictures of control characters (U+2400 to U+241F, U+2421), which no text
// character can be confused with.
std::string ShownText(std::string_view text);

// While this lives std::cout writes standard output through a buffer that keeps why a
// write failed; the stream's own buffer is back before the program's statics are gone.
class OutputCheck {
 public:
  OutputCheck();
  ~OutputCheck();
  OutputCheck(const OutputCheck&) = delete;
  OutputCheck& operator=(const OutputCheck&) = delete;

 private:
  std::streambuf* standard_;
};
// Standard output flushed and closed; a failure to write it ends the tool as a shelf-file
// error with the file table's message.
void FinishOutput();
