// The read, write, read, write round trip of a zone held in memory. A fatal message of the
// reader unwinds as a fatalerror, which ends that reading.
#include "support/zoneroundtrip.h"

#include "core/fatal.h"
#include "core/log.h"
#include "world/zonecompare.h"
#include "world/zonefile.h"

namespace {

// Reads text into file; false when the reader ended the program.
bool loads(twldfile& file, const std::string& text) {
  try {
    file.loadtext(text);
    return true;
  } catch (const fatalerror&) {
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

// Reads text into a fresh zone; the fault when it does not load again as the same zone.
std::string loadsagain(const twldfile& first, const std::string& text, const char* what, twldfile& second) {
  logreset();
  if (!loads(second, text)) return std::string("the ") + what + " zone does not load again: " + logtext();
  std::string why;
  if (!samezone(first.items, second.items, &why)) return std::string("the ") + what + " zone read back differs: " + why;
  if (first.zonenumber != second.zonenumber)
    return std::string("the zone number of the ") + what + " zone differs: " + std::to_string(first.zonenumber) +
           " against " + std::to_string(second.zonenumber);
  return "";
}

// The checks on a zone that loaded; empty when they all hold.
std::string checkwritten(twldfile& first, const std::string& bytes) {
  // Every record read has a slot of its own: a number given twice is fatal.
  int rooms = 0;
  for (const auto& item : first.items) rooms += item ? 1 : 0;
  if (rooms != first.recordsread())
    return std::to_string(first.recordsread()) + " records read into " + std::to_string(rooms) + " rooms";

  // Saved unchanged, the file comes back as it was, where it was in order, ended with an end
  // marker and a line end; and whatever it was, it reads back the same.
  const std::string kept = first.savetext();
  if (first.ascending && first.endmarkerread() && !bytes.empty() && bytes.back() == '\n' && kept != bytes)
    return "the zone saved unchanged is not the file read: " + firstdifference(bytes, kept);
  twldfile keptzone("fuzz.wld");
  if (std::string fault = loadsagain(first, kept, "unchanged", keptzone); !fault.empty()) return fault;
  const std::string keptagain = keptzone.savetext();
  if (keptagain != kept)
    return "the zone saved unchanged, read and saved again, gives other bytes: " + firstdifference(kept, keptagain);

  // Every room written by the writer, in its forms: it reads back the same, without a warning,
  // and the writer gives the same bytes again, kept or rewritten.
  const std::string written = first.savetext(twldfile::saving::rewrite);
  twldfile second("fuzz.wld");
  if (std::string fault = loadsagain(first, written, "rewritten", second); !fault.empty()) return fault;
  const std::string secondlog = logtext();
  // An area file without rooms is no empty zone file: it says nothing.
  const std::string expectedlog = hasrooms(second) || second.area.area ? "" : "Empty .wld file.\n";
  if (secondlog != expectedlog) return "reading the rewritten zone logs: " + secondlog;
  const std::string again = second.savetext();
  if (again != written) return "the rewritten zone saved unchanged gives other bytes: " + firstdifference(written, again);
  const std::string rewrittenagain = second.savetext(twldfile::saving::rewrite);
  if (rewrittenagain != written)
    return "writing the rewritten zone again gives other bytes: " + firstdifference(written, rewrittenagain);
  return "";
}

}  // namespace

roundtripresult zoneroundtrip(const std::string& bytes) {
  roundtripresult result;
  logreset();

  twldfile first("fuzz.wld");
  result.loaded = loads(first, bytes);
  result.log = logtext();
  logreset();
  if (!result.loaded) return result;
  try {
    result.fault = checkwritten(first, bytes);
  } catch (const fatalerror&) {
    result.fault = "a fatal end while writing the zone: " + logtext();
  }
  logreset();
  return result;
}
