// Lines of a zone file held in memory, handed out one at a time with a "\n" ending; a
// "\r\n" ending is given back as "\n".
#include "world/format.h"

#include <utility>

linereader::linereader(std::string contents) : data(std::move(contents)) {
  std::size_t nl = data.find('\n');
  uses_crlf = nl != std::string::npos && nl > 0 && data[nl - 1] == '\r';
}

bool linereader::getline(std::string& line) {
  if (pos >= data.size()) return false;
  std::size_t nl = data.find('\n', pos);
  std::size_t end = nl == std::string::npos ? data.size() : nl + 1;
  line.assign(data, pos, end - pos);
  pos = end;
  if (line.size() >= 2 && line[line.size() - 1] == '\n' && line[line.size() - 2] == '\r') {
    line.erase(line.size() - 2, 1);
  }
  return true;
}
