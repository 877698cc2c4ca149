// The console's output buffer for large output: the table listings, the echo of encoded lines,
// the assembly listing and the image shown before saving. While a ConsoleOut lives it is
// standard output's buffer, so a text written with std::cout meanwhile (a message between two
// echoes) keeps its place among the fields. Its chunk goes to the buffer that it replaced when
// it is full, when std::cout is flushed (every read from std::cin flushes it first) and when the
// ConsoleOut ends. Once a write to the console fails, std::cout is bad and nothing more is
// sent by any path, so the console shows the run cut at the failure. One call of a pass owns
// it; it is never kept past that call.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <streambuf>
#include <string_view>

#include "text_format.h"

class ConsoleOut : private std::streambuf {
 public:
  // The most that one Room may ask for.
  static constexpr std::size_t kMaxRoom = 8192;

  ConsoleOut();
  ~ConsoleOut() override;
  ConsoleOut(const ConsoleOut&) = delete;
  ConsoleOut& operator=(const ConsoleOut&) = delete;

  // A place for fields of up to size characters in all (at most kMaxRoom), written from there
  // on and ended by Commit. Nothing else may be written to the console in between.
  char* Room(std::size_t size) {
    assert(size <= kMaxRoom);
    if (static_cast<std::size_t>(epptr() - pptr()) < size)
      Drain();
    NoteRoom(size);
    return pptr();
  }
  // Ends the fields written at the place that Room gave, up to end.
  void Commit(char* end) {
    CheckInRoom(end);
    pbump(static_cast<int>(end - pptr()));
  }
  // Copies text into the chunk; a text of kMaxRoom characters or more that does not fit in
  // what is left of it goes to the console straight after what came before it.
  void Write(std::string_view text);

  // For the fields of a row between texts of any length, in room taken window characters at a
  // time (window at most kMaxRoom): copies text to `at` when it fits before the room's end
  // with spare characters after it (spare at most window). Otherwise the row so far is
  // committed, the text written and fresh room taken; end moves with it. Returns where the
  // row goes on.
  char* PutText(char* at, char*& end, std::string_view text, std::size_t spare,
                std::size_t window) {
    CheckInRoom(end);
    assert(pptr() <= at && at <= end);
    if (text.size() + spare <= static_cast<std::size_t>(end - at))
      return FormatText(at, text);
    char* const next = PutTextInNewRoom(at, text, spare, window);
    // The fresh room starts where nothing is committed yet.
    end = pptr() + window;
    return next;
  }

 private:
  static constexpr std::size_t kChunkSize = std::size_t{1} << 16;
  static_assert(kMaxRoom <= kChunkSize);

  // Commits the row up to `at`, writes text and takes fresh room of window characters;
  // returns where the row goes on.
  char* PutTextInNewRoom(char* at, std::string_view text, std::size_t spare, std::size_t window);
  // Copies text into the chunk, or writes it straight through when it is large.
  void Put(const char* text, std::size_t size);
  // Sends the chunk to the console and empties it.
  void Drain();
  // Hands text to the buffer that this one replaced; drops it once a write has failed.
  void Send(const char* text, std::size_t size);
  // Where the room last handed out begins and ends, kept where assertions are checked.
  void NoteRoom(std::size_t size) {
#ifndef NDEBUG
    roomStart_ = pptr();
    roomEnd_ = pptr() + size;
#else
    static_cast<void>(size);
#endif
  }
  // Nothing was written since that room was handed out, and end is inside it.
  void CheckInRoom([[maybe_unused]] const char* end) const {
    assert(pptr() == roomStart_ && "written to the console between Room and Commit");
    assert(roomStart_ <= end && end <= roomEnd_);
  }
  int_type overflow(int_type character) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

  std::unique_ptr<char[]> chunk_;
  // The buffer that this one replaced, where the chunk goes.
  std::streambuf* console_;
  char* roomStart_ = nullptr;
  char* roomEnd_ = nullptr;
};
