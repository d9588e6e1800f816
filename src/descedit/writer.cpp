// The character writer, tail copies and retyping of the description editor.
// Positions are 0-based image cells.
#include "descedit/writer.h"

#include <array>

void moveon(std::int16_t& curpos, std::int16_t& topleft, std::int16_t& relpos) {
  if (curpos >= lastcell) return;
  if (relpos == lastrelpos) {
    topleft += imagecols;
    relpos -= imagecols;
  }
  ++curpos;
  ++relpos;
}

namespace {

void countlost(writetrace* trace, std::uint8_t ch) {
  if (trace != nullptr && ch != ' ') ++trace->lost;
}

// Carries the word that ends in column 78 before the cursor (in column 79) to the start of
// the next row; the cursor ends after it.
void carryword(editimage& img, std::int16_t& curpos, std::int16_t& topleft, std::int16_t& relpos,
               std::uint8_t blankcolor, writetrace* trace) {
  const int end = curpos - 1;
  int start = end;
  while (start > 0 && end - start + 1 < imagecols && img.ch(start - 1) != ' ') --start;
  const int len = end - start + 1;
  std::array<imagecell, imagecols> word;
  for (int k = 0; k < len; ++k) {
    word[k] = img.at(start + k);
    img.put(start + k, ' ', blankcolor);
  }
  const bool following = trace != nullptr && trace->follow >= start && trace->follow <= end;
  const int followoffset = following ? trace->follow - start : -1;
  if (following) trace->follow = -1;
  moveon(curpos, topleft, relpos);
  for (int k = 0; k < len; ++k) {
    if (curpos >= lastcell) {
      countlost(trace, word[k].ch);
      continue;
    }
    img.put(curpos, word[k]);
    if (k == followoffset) trace->follow = curpos;
    moveon(curpos, topleft, relpos);
  }
}

}  // namespace

int writech(editimage& img, std::uint8_t ch, std::int16_t& curpos, std::int16_t& topleft, std::int16_t& relpos,
            std::uint8_t oldcolor, std::uint8_t blankcolor, writetrace* trace) {
  if (curpos >= lastcell) {
    countlost(trace, ch);
    return -1;
  }
  if (curpos % imagecols == imagecols - 1 && ch != ' ') {
    if (img.ch(curpos - 1) == ' ')
      moveon(curpos, topleft, relpos);
    else
      carryword(img, curpos, topleft, relpos, blankcolor, trace);
  }
  if (curpos >= lastcell) {
    countlost(trace, ch);
    return -1;
  }
  const int at = curpos;
  img.put(at, ch, oldcolor);
  moveon(curpos, topleft, relpos);
  return at;
}

tailcopy copytail(const editimage& img, int first) {
  tailcopy tail;
  if (first < imagecells) tail.reserve(imagecells - first);
  for (int n = first; n < imagecells; ++n) tail.push_back(img.at(n));
  return tail;
}

void retype(editimage& img, const tailcopy& tail, std::int16_t& curpos, std::int16_t& topleft, std::int16_t& relpos,
            writetrace* trace) {
  const std::int16_t savedcur = curpos, savedtop = topleft, savedrel = relpos;
  for (int n = curpos; n < imagecells; ++n) img.blank(n);
  for (const imagecell& c : tail) writech(img, c.ch, curpos, topleft, relpos, c.color, ROOM_DESCRIPTION_COLOR, trace);
  curpos = savedcur;
  topleft = savedtop;
  relpos = savedrel;
}

tailcopy inserttail(const editimage& img, int p) {
  const int col = p % imagecols;
  const int row = p / imagecols;
  const int rowstart = row * imagecols;
  if (col == imagecols - 1 || row == imagerows - 1) return copytail(img, p + 1);
  if (img.ch(rowstart + imagecols - 2) == ' ' && img.ch(rowstart + imagecols - 1) == ' ') {
    tailcopy tail;
    tail.reserve(imagecells - p);
    for (int n = p; n <= rowstart + imagecols - 2; ++n) tail.push_back(img.at(n));
    const tailcopy below = copytail(img, rowstart + imagecols);
    tail.insert(tail.end(), below.begin(), below.end());
    return tail;
  }
  return copytail(img, p);
}

int outputchar(editimage& img, std::int16_t insert, std::uint8_t ch, std::int16_t& curpos, std::int16_t& topleft,
               std::int16_t& relpos, std::uint8_t oldcolor, std::uint8_t blankcolor, writetrace* trace) {
  if (insert != 0) return writech(img, ch, curpos, topleft, relpos, oldcolor, blankcolor, trace);
  const tailcopy tail = inserttail(img, curpos);
  writetrace local;
  writetrace& t = trace != nullptr ? *trace : local;
  const int savedfollow = t.follow;
  t.follow = writech(img, ch, curpos, topleft, relpos, oldcolor, blankcolor, &t);
  retype(img, tail, curpos, topleft, relpos, &t);
  const int at = t.follow;
  t.follow = savedfollow;
  return at;
}
