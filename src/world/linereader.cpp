// Lines of a zone file held in memory, handed out one at a time with a "\n" ending; a
// "\r\n" ending is given back as "\n".
#include "world/format.h"

#include <cstring>
#include <utility>

linereader::linereader(std::string contents) : data(std::move(contents)) {
  std::size_t nl = data.find('\n');
  uses_crlf = nl != std::string::npos && nl > 0 && data[nl - 1] == '\r';
  // Every "\r\n" ends a line, so dropping its "\r" once here gives the same lines as dropping
  // it from each line as it is read, and lets lines be handed out as views of the buffer.
  // Most files have no "\r" at all and are left as they are.
  const char* cr = static_cast<const char*>(std::memchr(data.data(), '\r', data.size()));
  if (cr == nullptr) return;
  const std::size_t n = data.size();
  char* text = data.data();
  std::size_t in = static_cast<std::size_t>(cr - text);
  std::size_t out = in;
  while (in < n) {
    // The run up to the next "\r" moves down over the ones dropped so far.
    const void* next = std::memchr(text + in, '\r', n - in);
    const std::size_t stop = next != nullptr ? static_cast<std::size_t>(static_cast<const char*>(next) - text) : n;
    std::memmove(text + out, text + in, stop - in);
    out += stop - in;
    in = stop;
    if (in == n) break;
    if (in + 1 == n || text[in + 1] != '\n') text[out++] = '\r';
    ++in;
  }
  data.resize(out);
}

bool linereader::nextline(std::string_view& line) {
  if (pos >= data.size()) return false;
  const char* start = data.data() + pos;
  const std::size_t left = data.size() - pos;
  const void* nl = std::memchr(start, '\n', left);
  const std::size_t length =
      nl == nullptr ? left : static_cast<std::size_t>(static_cast<const char*>(nl) - start) + 1;
  line = std::string_view(start, length);
  pos += length;
  return true;
}

bool linereader::getline(std::string& line) {
  std::string_view view;
  if (!nextline(view)) return false;
  line.assign(view);
  return true;
}
