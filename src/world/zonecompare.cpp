// Field-by-field comparison of two world tables; a difference is described with the slot
// (0-based index of the world table), the room number and the field, texts shown escaped.
#include "world/zonecompare.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "world/format.h"

namespace {

// A text with its control and non-ASCII bytes written as escapes, in quotes.
std::string shown(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\\' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Colours as one hex digit each; a value above 15 in braces.
std::string shown(const colorarray& colors) {
  std::string out = "[";
  for (unsigned char c : colors.value_or(std::string{})) {
    if (c < 16)
      out += "0123456789ABCDEF"[c];
    else
      out += "{" + std::to_string(c) + "}";
  }
  return out + "]";
}

std::string shown(long long n) { return std::to_string(n); }

std::string shown(const std::vector<std::int32_t>& numbers) {
  std::string out = "[";
  for (std::int32_t n : numbers) out += (out.size() > 1 ? " " : "") + std::to_string(n);
  return out + "]";
}

// Where a difference lies: "slot 4 (room 3004) exit 3", as a chain of parts each naming
// its number, written out only when a difference is noted (a comparison that finds none
// builds no text).
struct place {
  const place* outer;
  const char* before;  // the text before the number
  long long number;
  const char* after = "";
  std::string text() const {
    return (outer ? outer->text() : std::string()) + before + std::to_string(number) + after;
  }
};

// A missing colour array counts as an empty one.
std::string_view colorsof(const colorarray& colors) { return colors ? std::string_view(*colors) : std::string_view(); }

// Collects the first difference found; every check after it is skipped.
class differ {
 public:
  explicit differ(std::string* why) : why(why) {}

  bool same() const { return !found; }

  template <typename T>
  void field(const place& where, const char* name, const T& a, const T& b) {
    if (found || a == b) return;
    note(where, [&] { return std::string(": ") + name + " " + shown(a) + " against " + shown(b); });
  }
  void colors(const place& where, const char* name, const colorarray& a, const colorarray& b) {
    if (found || colorsof(a) == colorsof(b)) return;
    note(where, [&] { return std::string(": ") + name + "_colors " + shown(a) + " against " + shown(b); });
  }
  // A text and its colours, either side folded or not: two texts folded at the same lines are
  // the same without being read.
  void text(const place& where, const char* name, const std::string& ta, const colorarray& ca, const foldedtext& fa,
            const std::string& tb, const colorarray& cb, const foldedtext& fb, std::uint8_t base) {
    if (found) return;
    const bool bothfolded = fa.folded && fb.folded && ta.empty() && tb.empty() && !ca && !cb;
    if (bothfolded && fa.lines.data() == fb.lines.data() && fa.lines.size() == fb.lines.size()) return;
    if (!fa.folded && !fb.folded) {
      field(where, name, ta, tb);
      colors(where, name, ca, cb);
      return;
    }
    const auto [a, acolors] = textof(ta, ca, fa, base);
    const auto [b, bcolors] = textof(tb, cb, fb, base);
    field(where, name, a, b);
    colors(where, name, acolors, bcolors);
  }
  // what: the rest of the description after the place.
  template <typename What>
  void note(const place& where, What what) {
    if (found) return;
    found = true;
    if (why) *why = where.text() + what();
  }
  void note(const place& where, const char* what) {
    note(where, [what] { return std::string(what); });
  }

 private:
  std::string* why;
  bool found = false;
};

void compareexit(differ& d, const place& where, const tdirfield& a, const tdirfield& b) {
  d.text(where, "description", a.description, a.description_colors, a.description_source, b.description,
         b.description_colors, b.description_source, EXTRA_DESCRIPTION_COLOR);
  d.field(where, "keywordlist", a.keywordlist, b.keywordlist);
  d.field<long long>(where, "doorflag", a.doorflag, b.doorflag);
  d.field<long long>(where, "keynumber", a.keynumber, b.keynumber);
  d.field<long long>(where, "roomlinked", a.roomlinked, b.roomlinked);
  d.field<long long>(where, "rroomlinked", a.rroomlinked, b.rroomlinked);
}

void compareextra(differ& d, const place& where, const troomextra& a, const troomextra& b) {
  d.field(where, "keywordlist", a.keywordlist, b.keywordlist);
  d.text(where, "description", a.description, a.description_colors, a.description_source, b.description,
         b.description_colors, b.description_source, EXTRA_DESCRIPTION_COLOR);
}

// The slot of the room's next extra description from slot `from` on (its slots' count when none):
// the occupied slots in slot order, empty ones left out.
std::size_t nextextra(const troom& room, std::size_t from) {
  while (from < room.roomextra.size() && !room.roomextra[from]) ++from;
  return from;
}

void compareroom(differ& d, const place& where, const troom& a, const troom& b) {
  d.field<long long>(where, "vnum", a.vnum, b.vnum);
  d.field<long long>(where, "zonenumber", a.zonenumber, b.zonenumber);
  d.field(where, "roomname", a.roomname, b.roomname);
  d.field<long long>(where, "roombitv", a.roombitv, b.roombitv);
  d.field<long long>(where, "sectortype", a.sectortype, b.sectortype);
  for (std::size_t w = 0; w < a.morebitv.size(); ++w)
    d.field<long long>(where, "morebitv", a.morebitv[w], b.morebitv[w]);
  d.text(where, "roomdescription", a.roomdescription, a.roomdescription_colors, a.roomdescription_source,
         b.roomdescription, b.roomdescription_colors, b.roomdescription_source, ROOM_DESCRIPTION_COLOR);
  for (int dir = 0; dir < direction_count; ++dir) {
    const auto& ea = a.dirfield[static_cast<std::size_t>(dir)];
    const auto& eb = b.dirfield[static_cast<std::size_t>(dir)];
    const place at{&where, " exit ", dir};
    if (!ea != !eb) d.note(at, ea ? ": only in the first" : ": only in the second");
    if (ea && eb) compareexit(d, at, *ea, *eb);
  }
  // The file keeps the extra descriptions in slot order without the empty slots between
  // them, so they are compared as that sequence.
  // The two rooms may have different numbers of slots.
  const std::size_t nonea = a.roomextra.size(), noneb = b.roomextra.size();
  std::size_t xa = nextextra(a, 0), xb = nextextra(b, 0);
  for (long long k = 0; xa < nonea || xb < noneb; ++k, xa = nextextra(a, xa + 1), xb = nextextra(b, xb + 1)) {
    const place at{&where, " extra ", k};
    if (xb == noneb) d.note(at, ": only in the first");
    if (xa == nonea) d.note(at, ": only in the second");
    if (xa < nonea && xb < noneb) compareextra(d, at, *a.roomextra[xa], *b.roomextra[xb]);
  }
  d.field(where, "triggers", a.triggers, b.triggers);
  d.field(where, "keptlines", a.keptlines, b.keptlines);
}

}  // namespace

bool samezone(const wld_table& a, const wld_table& b, std::string* why) {
  differ d(why);
  const std::size_t slots = std::max(a.size(), b.size());
  for (std::size_t s = 0; s < slots && d.same(); ++s) {
    const titem* ia = s < a.size() ? a[s].get() : nullptr;
    const titem* ib = s < b.size() ? b[s].get() : nullptr;
    const place where{nullptr, "slot ", static_cast<long long>(s)};
    if (!ia && !ib) continue;
    if (!ia || !ib) {
      d.note(where, ia ? ": a room only in the first" : ": a room only in the second");
      break;
    }
    const auto* ra = dynamic_cast<const troom*>(ia);
    const auto* rb = dynamic_cast<const troom*>(ib);
    if (!ra || !rb) {
      d.note(where, ": not a room");
      break;
    }
    compareroom(d, place{&where, " (room ", ra->vnum, ")"}, *ra, *rb);
  }
  return d.same();
}

bool sameroom(const troom& a, const troom& b, std::string* why) {
  differ d(why);
  compareroom(d, place{nullptr, "room ", a.vnum}, a, b);
  return d.same();
}
