// Captures what the program writes to standard output, byte for byte.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

namespace testing_support {

class StdoutCapture {
 public:
  // Flushing first keeps output buffered before the capture out of the file; descriptor 1 is saved
  // with dup, then pointed at a temporary file.
  StdoutCapture() {
    std::fflush(stdout);
    saved_ = ::dup(1);
    file_ = std::tmpfile();
    ::dup2(::fileno(file_), 1);
  }
  ~StdoutCapture() { Restore(); }

  // Ends the capture before reading, so output after the first call is not captured; reads the
  // file from its start.
  std::string Text() {
    Restore();
    std::string text;
    std::rewind(file_);
    char buffer[512];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, n);
    return text;
  }

 private:
  // A saved_ of -1 marks a finished capture, so Text and the destructor together restore only
  // once.
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stdout);
    ::dup2(saved_, 1);
    ::close(saved_);
    saved_ = -1;
  }
  int saved_ = -1;
  std::FILE* file_ = nullptr;
};

}  // namespace testing_support
