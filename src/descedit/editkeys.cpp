// The keys of the description editor on the edit image: movement, Ins, Tab/Esc, typing, the
// colour choice, Enter, Backspace, Del and Ctrl+Y. Positions are 0-based image cells.
#include "descedit/editkeys.h"

#include <algorithm>
#include <array>

#include "console/console.h"
#include "descedit/writer.h"
#include "world/format.h"

namespace {

namespace key = console::key;

constexpr std::uint16_t ampersandkey = 0x0826;

constexpr std::array<std::uint16_t, 33> punctuationkeys = {
    0x3920, 0x0221, 0x2822, 0x0423, 0x0524, 0x0625, 0x0826, 0x2827, 0x0A28, 0x0B29, 0x092A,
    0x0D2B, 0x332C, 0x0C2D, 0x342E, 0x352F, 0x273A, 0x273B, 0x333C, 0x0D3D, 0x343E, 0x353F,
    0x0340, 0x1A5B, 0x2B5C, 0x1B5D, 0x075E, 0x0C5F, 0x2960, 0x1A7B, 0x2B7C, 0x1B7D, 0x297E};

int rowof(int n) { return n / imagecols; }
int colof(int n) { return n % imagecols; }

void scrolldown(editstate& st) {
  st.topleft += imagecols;
  st.relpos -= imagecols;
}

void scrollup(editstate& st) {
  st.topleft -= imagecols;
  st.relpos += imagecols;
}

void takecolor(const editimage& img, editstate& st) { st.oldcolor = img.color(st.curpos); }

void retypeat(editimage& img, editstate& st, const tailcopy& tail, writetrace& trace) {
  retype(img, tail, st.curpos, st.topleft, st.relpos, &trace);
}

// --- movement ---

void left(const editimage& img, editstate& st) {
  if (st.curpos == 0) return;
  takecolor(img, st);
  if (st.relpos == 0) scrollup(st);
  --st.curpos;
  --st.relpos;
}

void right(const editimage& img, editstate& st) {
  if (st.curpos == lastcell) return;
  takecolor(img, st);
  if (st.relpos == lastrelpos) scrolldown(st);
  ++st.curpos;
  ++st.relpos;
}

void up(const editimage& img, editstate& st) {
  if (rowof(st.curpos) == 0) return;
  takecolor(img, st);
  if (st.relpos < imagecols)
    st.topleft -= imagecols;
  else
    st.relpos -= imagecols;
  st.curpos -= imagecols;
}

void down(const editimage& img, editstate& st) {
  if (rowof(st.curpos) == imagerows - 1) return;
  takecolor(img, st);
  if (st.relpos >= viewcells - imagecols)
    st.topleft += imagecols;
  else
    st.relpos += imagecols;
  st.curpos += imagecols;
}

void home(const editimage& img, editstate& st) {
  takecolor(img, st);
  const int col = colof(st.curpos);
  st.curpos -= col;
  st.relpos -= col;
}

void endkey(const editimage& img, editstate& st) {
  takecolor(img, st);
  const int rest = imagecols - 1 - colof(st.curpos);
  st.curpos += rest;
  st.relpos += rest;
}

constexpr int pagecells = 6 * imagecols;  // 480

void pgup(const editimage& img, editstate& st) {
  takecolor(img, st);
  if (st.curpos >= pagecells && st.topleft >= pagecells) {
    st.curpos -= pagecells;
    st.topleft -= pagecells;
  } else {
    st.curpos = st.relpos = st.topleft = 0;
  }
}

void pgdn(const editimage& img, editstate& st) {
  takecolor(img, st);
  if (st.curpos < viewcells && st.topleft < viewcells) {
    st.curpos += pagecells;
    st.topleft += pagecells;
  } else {
    st.curpos = (imagerows - 1) * imagecols;
    st.topleft = lasttopleft;
    st.relpos = st.curpos - st.topleft;
  }
}

// After a word jump the view shows rows 0-6, 7-13 or 13-19, whichever holds the cursor.
void pageview(editstate& st) {
  st.topleft = static_cast<std::int16_t>(std::min(st.curpos / viewcells * viewcells, lasttopleft));
  st.relpos = st.curpos - st.topleft;
}

void wordleft(const editimage& img, editstate& st) {
  takecolor(img, st);
  int n = st.curpos - 1;
  while (n >= 0 && img.ch(n) == ' ') --n;
  if (n >= 0) {
    while (n > 0 && img.ch(n - 1) != ' ') --n;
  } else {
    n = st.curpos;
    while (n < imagecells && img.ch(n) == ' ') ++n;
    if (n == imagecells) {
      st.curpos = st.relpos = st.topleft = 0;
      return;
    }
  }
  st.curpos = static_cast<std::int16_t>(n);
  pageview(st);
}

void wordright(const editimage& img, editstate& st) {
  takecolor(img, st);
  int n = st.curpos + 1;
  while (n < imagecells && img.ch(n) == ' ') ++n;
  if (n < imagecells) {
    while (n < lastcell && img.ch(n + 1) != ' ') ++n;
  } else {
    n = st.curpos;
    while (n >= 0 && img.ch(n) == ' ') --n;
    if (n < 0) {
      st.curpos = st.relpos = st.topleft = 0;
      return;
    }
  }
  st.curpos = static_cast<std::int16_t>(n);
  pageview(st);
}

// --- row editing keys ---

void enter(editimage& img, editstate& st, writetrace& trace) {
  if (rowof(st.curpos) == imagerows - 1) return;
  takecolor(img, st);
  bool moved = false;
  if (colof(st.curpos) == imagecols - 1) {
    ++st.curpos;
    ++st.relpos;
    moved = true;
  }
  const tailcopy tail = copytail(img, st.curpos);
  const int fill = imagecols - colof(st.curpos);
  for (int n = st.curpos; n < st.curpos + fill; ++n) img.blank(n);
  st.curpos += fill;
  st.relpos += fill;
  retypeat(img, st, tail, trace);
  if (moved) {
    st.curpos -= imagecols;
    st.relpos -= imagecols;
  }
  if (st.curpos - st.topleft >= lastrelpos) scrolldown(st);
}

// Backspace in column 0 of a row with text: carry the row's first word up to the end of the
// row above when it has room for it and a separating blank, else step to its column 79.
void backspacejoin(editimage& img, editstate& st, writetrace& trace) {
  const int rowstart = st.curpos;
  int i = 0;
  while (i < imagecols && img.ch(rowstart + i) == ' ') ++i;
  while (i < imagecols && img.ch(rowstart + i) != ' ') ++i;
  int t = 0;
  for (int n = rowstart - 1; n >= 0 && img.ch(n) == ' ' && t < i + 2; --n) ++t;
  if (t < i + 2) {
    --st.curpos;
    --st.relpos;
    return;
  }
  const int first = rowstart - i - 1;
  tailcopy tail = copytail(img, first);
  for (int k = 0; k < i; ++k) {
    tail[k] = tail[i + 1 + k];
    tail[i + 1 + k] = imagecell{' ', editimage::blankcolor};
  }
  placecursor(st, first);
  retypeat(img, st, tail, trace);
}

void backspace(editimage& img, editstate& st, writetrace& trace) {
  if (st.curpos == 0) return;
  if (st.relpos == 0) scrollup(st);
  const int row = rowof(st.curpos);
  const int col = colof(st.curpos);
  const int rowstart = row * imagecols;
  if (col > 0) {
    for (int n = st.curpos; n < rowstart + imagecols; ++n) img.put(n - 1, img.at(n));
    img.blank(rowstart + imagecols - 1);
    --st.curpos;
    --st.relpos;
  } else if (img.rowempty(row)) {
    if (row != imagerows - 1) retypeat(img, st, copytail(img, rowstart + imagecols), trace);
    st.curpos -= imagecols;
    st.relpos -= imagecols;
  } else {
    backspacejoin(img, st, trace);
  }
}

void del(editimage& img, editstate& st, writetrace& trace) {
  const int row = rowof(st.curpos);
  const int rowend = (row + 1) * imagecols;
  bool restblank = true;
  for (int n = st.curpos; n < rowend && restblank; ++n) restblank = img.ch(n) == ' ';
  if (restblank) {
    if (row == imagerows - 1) return;
    retypeat(img, st, copytail(img, rowend), trace);
  } else {
    retypeat(img, st, copytail(img, st.curpos + 1), trace);
  }
}

void deleterow(editimage& img, editstate& st, writetrace& trace) {
  const int col = colof(st.curpos);
  st.curpos -= col;
  st.relpos -= col;
  const int row = rowof(st.curpos);
  if (row == imagerows - 1)
    retypeat(img, st, tailcopy(imagecols, imagecell{' ', editimage::blankcolor}), trace);
  else
    retypeat(img, st, copytail(img, (row + 1) * imagecols), trace);
  takecolor(img, st);
}

// --- typing ---

// Runs an editing action on a copy and keeps the result only when no non-blank character was
// pushed out of the image. Returns whether it was kept.
template <class Action>
bool keepunlesslost(editimage& img, editstate& st, Action action) {
  editimage trialimg = img;
  editstate trialst = st;
  writetrace trace;
  action(trialimg, trialst, trace);
  if (trace.lost != 0) return false;
  img = trialimg;
  st = trialst;
  return true;
}

// Types the key's character by the ordinary rule: inserted in insert mode unless a colour
// marker is waiting, which it then replaces.
void typekey(editimage& img, editstate& st, std::uint16_t k) {
  if (st.curpos >= lastcell) return;
  keepunlesslost(img, st, [k](editimage& im, editstate& s, writetrace& trace) {
    const std::int16_t mode = (s.insert == 0 && s.colinsert == 0) ? 0 : 1;
    outputchar(im, mode, static_cast<std::uint8_t>(k & 0xFF), s.curpos, s.topleft, s.relpos,
               static_cast<std::uint8_t>(s.oldcolor), editimage::blankcolor, &trace);
  });
}

// "&": types the marker, then the next key either chooses the typing colour (the marker takes
// it) or is typed as usual.
void colorchoice(editimage& img, editstate& st, const keysource& nextkey) {
  if (st.curpos >= lastcell) return;
  const bool typed = keepunlesslost(img, st, [](editimage& im, editstate& s, writetrace& trace) {
    const int at = outputchar(im, s.insert, '&', s.curpos, s.topleft, s.relpos, static_cast<std::uint8_t>(s.oldcolor),
                              editimage::blankcolor, &trace);
    if (at >= 0) placecursor(s, at);
  });
  if (!typed) return;
  const std::uint16_t k = nextkey();
  const std::uint8_t color = choicecolor(static_cast<std::uint8_t>(k & 0xFF));
  if (color != 0) {
    st.oldcolor = color;
    img.setcolor(st.curpos, color);
    st.colinsert = 2;
  } else if (typingkey(k)) {
    typekey(img, st, k);
  }
}

}  // namespace

bool typingkey(std::uint16_t k) {
  const unsigned char c = static_cast<unsigned char>(k & 0xFF);
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::find(punctuationkeys.begin(), punctuationkeys.end(), k) != punctuationkeys.end();
}

std::uint8_t choicecolor(std::uint8_t ch) {
  if (ch == '&') return 11;
  return lettercolor(static_cast<char>(ch));
}

void placecursor(editstate& st, int n) {
  st.curpos = static_cast<std::int16_t>(n);
  while (st.curpos < st.topleft) st.topleft -= imagecols;
  while (st.curpos - st.topleft > lastrelpos) st.topleft += imagecols;
  st.relpos = st.curpos - st.topleft;
}

void editkey(editimage& img, editstate& st, std::uint16_t k, const keysource& nextkey) {
  if (st.colinsert > 0) --st.colinsert;
  switch (k) {
    case key::left: left(img, st); break;
    case key::right: right(img, st); break;
    case key::up: up(img, st); break;
    case key::down: down(img, st); break;
    case key::home: home(img, st); break;
    case key::end: endkey(img, st); break;
    case key::pgup: pgup(img, st); break;
    case key::pgdn: pgdn(img, st); break;
    case key::ctrl_left: wordleft(img, st); break;
    case key::ctrl_right: wordright(img, st); break;
    case key::ins: st.insert = 1 - st.insert; break;
    case key::tab:
    case key::esc: st.done = 1; break;
    case key::enter: keepunlesslost(img, st, enter); break;
    case key::backspace: keepunlesslost(img, st, backspace); break;
    case key::del: keepunlesslost(img, st, del); break;
    case key::ctrl_y: keepunlesslost(img, st, deleterow); break;
    case ampersandkey: colorchoice(img, st, nextkey); break;
    default:
      if (typingkey(k)) typekey(img, st, k);
      break;
  }
}
