// The console's output buffer: one chunk that the fields are written into in place and that
// goes to standard output's former buffer whenever it is full, flushed or ended. It takes
// std::cout's place for its life, keeping the stream's state, so every other text written
// meanwhile goes through it in order. After a failed write (std::cout's badbit) it sends
// nothing more: its chunk and whatever the former buffer still holds are dropped.
#include "console_out.h"

#include <cstring>
#include <ios>
#include <iostream>

namespace {
// Installs buffer as std::cout's; returns the one it replaces. The stream's state stays: a
// stream that failed before stays failed.
std::streambuf* SwapConsoleBuffer(std::streambuf* buffer) {
  const std::ios::iostate state = std::cout.rdstate();
  std::streambuf* const former = std::cout.rdbuf(buffer);
  std::cout.clear(state);
  return former;
}
}  // namespace

ConsoleOut::ConsoleOut() : chunk_(std::make_unique_for_overwrite<char[]>(kChunkSize)) {
  setp(chunk_.get(), chunk_.get() + kChunkSize);
  console_ = SwapConsoleBuffer(this);
}

ConsoleOut::~ConsoleOut() {
  Drain();
  SwapConsoleBuffer(console_);
}

void ConsoleOut::Write(std::string_view text) {
  Put(text.data(), text.size());
}

char* ConsoleOut::PutTextInNewRoom(char* at, std::string_view text, std::size_t spare,
                                   std::size_t window) {
  Commit(at);
  const bool isLong = text.size() + spare > window;
  if (isLong)
    Write(text);
  char* const room = Room(window);
  return isLong ? room : FormatText(room, text);
}

void ConsoleOut::Put(const char* text, std::size_t size) {
  if (size > static_cast<std::size_t>(epptr() - pptr())) {
    Drain();
    if (size >= kMaxRoom) {
      Send(text, size);
      return;
    }
  }
  std::memcpy(pptr(), text, size);
  pbump(static_cast<int>(size));
}

void ConsoleOut::Drain() {
  const auto size = static_cast<std::size_t>(pptr() - pbase());
  if (size == 0)
    return;
  Send(pbase(), size);
  setp(chunk_.get(), chunk_.get() + kChunkSize);
}

void ConsoleOut::Send(const char* text, std::size_t size) {
  // Once a write to the console has failed, nothing more goes to it, so what did arrive is the
  // transcript up to the failure and never shows a text twice or out of order. std::cout's own
  // texts stop there too: a stream whose badbit is set writes nothing and flushes nothing.
  if (std::cout.bad())
    return;
  const auto count = static_cast<std::streamsize>(size);
  if (console_->sputn(text, count) != count)
    std::cout.setstate(std::ios::badbit);
}

ConsoleOut::int_type ConsoleOut::overflow(int_type character) {
  Drain();
  if (traits_type::eq_int_type(character, traits_type::eof()))
    return traits_type::not_eof(character);
  *pptr() = traits_type::to_char_type(character);
  pbump(1);
  return character;
}

std::streamsize ConsoleOut::xsputn(const char* text, std::streamsize count) {
  Put(text, static_cast<std::size_t>(count));
  return count;
}

int ConsoleOut::sync() {
  Drain();
  return std::cout.bad() ? -1 : console_->pubsync();
}
