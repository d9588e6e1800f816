// The read, write, read, write round trip of a zone held in memory, with the fatal end of
// the log turned into an exception for the time of the check.
#include "support/zoneroundtrip.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "console/console.h"
#include "shell/log.h"
#include "world/zonecompare.h"
#include "world/zonefile.h"

namespace {

// A keyboard that always has a key: the wait after a fatal message returns at once.
class alwayskey : public console::backend {
 public:
  std::uint16_t wait_key() override { return console::key::enter; }
  bool key_waiting() override { return true; }
};

// Puts a throwing exit handler and the always-ready keyboard in place, and the old ones
// back at the end.
class fatalcatcher {
 public:
  fatalcatcher()
      : oldhandler(set_exit_handler([](int code) { throw program_exit{code}; })),
        oldbackend(console::set_backend(std::make_unique<alwayskey>())) {}
  ~fatalcatcher() {
    console::set_backend(std::move(oldbackend));
    set_exit_handler(std::move(oldhandler));
  }
  fatalcatcher(const fatalcatcher&) = delete;
  fatalcatcher& operator=(const fatalcatcher&) = delete;

 private:
  std::function<void(int)> oldhandler;
  std::unique_ptr<console::backend> oldbackend;
};

// Reads text into file; false when the reader ended the program.
bool loads(twldfile& file, const std::string& text) {
  try {
    file.loadtext(text);
    return true;
  } catch (const program_exit&) {
    return false;
  }
}

bool hasrooms(const twldfile& file) {
  for (const auto& item : file.items)
    if (item) return true;
  return false;
}

// Up to 40 bytes of text from k on, control and non-ASCII bytes as hex escapes.
std::string excerpt(const std::string& text, std::size_t k) {
  std::string out;
  for (std::size_t i = k; i < text.size() && i < k + 40; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += "0123456789ABCDEF"[c >> 4];
      out += "0123456789ABCDEF"[c & 15];
    }
  }
  return out;
}

// Where two texts first differ, with a little of each from there.
std::string firstdifference(const std::string& a, const std::string& b) {
  std::size_t k = 0;
  while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
  return "the texts differ from byte " + std::to_string(k) + ": \"" + excerpt(a, k) + "\" against \"" +
         excerpt(b, k) + "\"";
}

// The checks on a zone that loaded; empty when they all hold.
std::string checkwritten(const twldfile& first, const std::string& written) {
  twldfile second("fuzz.wld");
  if (!loads(second, written)) return "the written zone does not load again: " + logtext();
  const std::string secondlog = logtext();
  const std::string expectedlog = hasrooms(second) ? "" : "Empty .wld file.\n";
  if (secondlog != expectedlog) return "reading the written zone logs: " + secondlog;
  std::string why;
  if (!samezone(first.items, second.items, &why)) return "the zone read back differs: " + why;
  if (first.zonenumber != second.zonenumber)
    return "the zone number read back differs: " + std::to_string(first.zonenumber) + " against " +
           std::to_string(second.zonenumber);
  if (first.crlf != second.crlf) return "the line ends read back differ";
  const std::string again = second.savetext();
  if (again != written)
    return "writing the zone read back gives other bytes: " + firstdifference(written, again);
  return "";
}

}  // namespace

roundtripresult zoneroundtrip(const std::string& bytes) {
  fatalcatcher catcher;
  roundtripresult result;
  logreset();

  twldfile first("fuzz.wld");
  result.loaded = loads(first, bytes);
  result.log = logtext();
  logreset();
  if (!result.loaded) return result;
  try {
    result.fault = checkwritten(first, first.savetext());
  } catch (const program_exit&) {
    result.fault = "a fatal end while writing the zone: " + logtext();
  }
  logreset();
  return result;
}
