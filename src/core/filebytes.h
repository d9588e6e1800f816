// The bytes of a file read whole and kept: in storage of their own, which large files get in
// huge pages where the system has them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A file's bytes, or a text given as they would be. Movable and copyable; the bytes stay
// where they are until they are replaced or go (a move of a large file's bytes keeps them in
// place too; offsets into them are what the readers keep).
class filebytes {
 public:
  filebytes() = default;
  filebytes(std::string text) : held(std::move(text)) {}  // NOLINT: a text stands for the bytes
  filebytes(std::string_view text) : held(text) {}        // NOLINT
  filebytes(const char* text) : held(text) {}             // NOLINT
  ~filebytes();
  filebytes(filebytes&& other) noexcept;
  filebytes& operator=(filebytes&& other) noexcept;
  filebytes(const filebytes& other);
  filebytes& operator=(const filebytes& other);

  std::string_view view() const { return mapped ? std::string_view(mapped, length) : std::string_view(held); }
  operator std::string_view() const { return view(); }  // NOLINT
  const char* data() const { return view().data(); }
  std::size_t size() const { return view().size(); }
  bool empty() const { return size() == 0; }
  bool operator==(std::string_view text) const { return view() == text; }

  // Reads fd to its end, into storage of sizehint bytes taken at once (grown should the file
  // be longer); false when a read fails, the bytes then untouched.
  bool read(int fd, std::size_t sizehint);

 private:
  void release();

  std::string held;          // small files and given texts
  char* mapped = nullptr;    // large files: a mapping of their own, of mappedlength bytes
  std::size_t length = 0;    // of the bytes in the mapping
  std::size_t mappedlength = 0;
};
