// The record of the standard output stream and its writing to the ordinary terminal once the
// full screen has ended. The record lives in memory from malloc, not operator new: the free
// heap figure counts the program's own allocations, and the record must not change the
// second figure of the very lines it records.
#include "console/stdoutrecord.h"

#include <langinfo.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

#include "console/console.h"
#include "console/cp437.h"
#include "console/terminal.h"
#include "core/fd.h"

namespace console {

namespace {

template <typename T>
struct mallocator {
  using value_type = T;
  mallocator() = default;
  template <typename U>
  mallocator(const mallocator<U>&) {}
  T* allocate(std::size_t n) {
    if (void* p = std::malloc(n * sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) noexcept { std::free(p); }
  template <typename U>
  bool operator==(const mallocator<U>&) const {
    return true;
  }
};

using recordtext = std::basic_string<char, std::char_traits<char>, mallocator<char>>;

struct record {
  recordtext text;
  bool on = false;
};

record& therecord() {
  static record r;
  return r;
}

}  // namespace

void stdout_record() {
  record& r = therecord();
  r.text.clear();
  r.on = true;
}

std::string stdout_recorded() { return std::string(therecord().text); }

void stdout_forget() {
  record& r = therecord();
  r.text.clear();
  r.text.shrink_to_fit();
  r.on = false;
}

void stdout_add_to_record(std::string_view text) {
  record& r = therecord();
  if (!r.on) return;
  try {
    r.text.append(text);
  } catch (const std::bad_alloc&) {
    r.on = false;  // the screen still shows it all; only the copy for later stops
  }
}

std::string locale_text(std::string_view cp437, bool utf8) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (c == '\r' || c == '\n' || (byte >= 0x20 && byte < 0x7F)) {
      out += c;
      continue;
    }
    const char32_t glyph = cp437_unicode(byte);
    if (utf8) {
      out += utf8_encode(glyph);
      continue;
    }
    // Below 0xA0 a locale's multibyte character could be a control of the terminal.
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    char mb[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t n = glyph >= 0xA0 ? std::wcrtomb(mb, static_cast<wchar_t>(glyph), &state) : none;
    if (n != none && n > 0)
      out.append(mb, n);
    else
      out += cp437_ascii(byte);
  }
  return out;
}

void print_stdout_record() {
  const std::string text = stdout_recorded();
  stdout_forget();
  if (text.empty()) return;
  const char* codeset = nl_langinfo(CODESET);
  const bool utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  std::string shown = locale_text(text, utf8);
  if (shown.back() != '\n') shown += '\n';
  std::fflush(stdout);
  writeall(STDOUT_FILENO, shown);  // a terminal that is gone takes nothing: no one to tell
}

}  // namespace console
