// Lines of a zone file held in memory, handed out one at a time as they stand in the text;
// a copy of a line gives a "\r\n" ending as "\n".
#include "world/format.h"

#include <cstring>
#include <utility>

namespace {

bool firstlineendiscrlf(std::string_view text) {
  const std::size_t nl = text.find('\n');
  return nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r';
}

}  // namespace

linereader::linereader(std::string contents)
    : owned(std::move(contents)), data(owned), uses_crlf(firstlineendiscrlf(data)) {}

linereader::linereader(borrowed, std::string_view text) : data(text), uses_crlf(firstlineendiscrlf(data)) {}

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

std::string_view linecontent(std::string_view line) {
  if (line.empty() || line.back() != '\n') return line;
  line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}
