// The keys of the description editor on the edit image: movement, Ins, Tab/Esc, typing, the
// colour choice, Enter, Backspace, Del, Ctrl+Y, the reflow (Ctrl+R), undo (Ctrl+Z) and redo
// (Ctrl+U). Positions are 0-based image cells.
#include "descedit/editkeys.h"

#include <algorithm>
#include <array>

#include "console/console.h"
#include "descedit/history.h"
#include "descedit/textrows.h"
#include "descedit/writer.h"
#include "world/format.h"

namespace {

namespace key = console::key;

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

void takecolor(const editimage& img, editstate& st) { st.typingcolor = typedcolor(img.color(st.curpos)); }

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

textpos posof(int n) { return {rowof(n), colof(n)}; }
int cellof(textpos p) { return std::min(p.row * imagecols + p.col, lastcell); }

// Removes row r. The row before it, unless it ends in a typed line break, now ends in the
// removed row's typed line break or in a wrap: what went on in the removed row is gone.
void droprow(textrows& rows, int r) {
  if (r > 0 && rows[r - 1].end != rowend::typed)
    rows[r - 1].end = rows[r].end == rowend::typed ? rowend::typed : rowend::wrap;
  rows.erase(r);
}

// Deletes the cell at column col of its row: the rest of the row moves one cell left, a
// blank comes into column 79. No other row changes, unless the row ends inside a word, which
// then takes its next letter back from the next row. False when nothing could be stored.
bool closeup(editimage& img, int row, int col) {
  textrows rows(img);
  std::vector<imagecell>& cells = rows[row].cells;
  cells.erase(cells.begin() + col);
  cells.push_back(imagecell{' ', img.base});
  return rows.store(img);
}

// Removes row r of the image (later rows move up one).
bool removerow(editimage& img, int r) {
  textrows rows(img);
  droprow(rows, r);
  return rows.store(img);
}

// The keys that move text below answer true when they were refused because their result does
// not fit the image (and left it as it was).

// Enter: the cells from the cursor on go to a new row below, which ends as the row did; the
// row now ends in a typed line break. Later rows move down one.
bool enter(editimage& img, editstate& st) {
  const int row = rowof(st.curpos);
  const int col = colof(st.curpos);
  if (row == imagerows - 1) return true;
  const std::uint8_t color = typedcolor(img.color(st.curpos));
  textrows rows(img);
  std::vector<imagecell>& cells = rows[row].cells;
  std::vector<imagecell> tail(cells.begin() + col, cells.end());
  const rowend was = rows[row].end;
  cells.resize(static_cast<std::size_t>(col));
  // The row's text goes on being the row it was, in the upper row or, broken before all of
  // it, in the lower one.
  const std::int8_t origin = rows[row].origin;
  const bool moved = col == 0;
  rows[row] = rows.rowof(std::move(cells), rowend::typed, moved ? -1 : origin);
  rows.insert(row + 1, rows.rowof(std::move(tail), was, moved ? origin : -1));
  if (!rows.store(img)) return true;
  st.typingcolor = color;
  placecursor(st, (row + 1) * imagecols);
  return false;
}

// Backspace in column 0 of a row with text: as much of the row as fits the row above (a
// blank between) goes up there, whole words only; what is left stays, closed up to column 0.
// When not even the first word fits, the cursor goes to column 79 of the row above. Over a
// blank row, the blank row goes; after a row that ends inside a word, the word's letter
// before the cursor goes.
bool joinup(editimage& img, editstate& st, int row) {
  textrows rows(img);
  if (rows[row - 1].blank()) {
    if (!removerow(img, row - 1)) return true;
    placecursor(st, (row - 1) * imagecols);
    return false;
  }
  textrow& above = rows[row - 1];
  textrow& cur = rows[row];
  if (above.end == rowend::split) {
    above.cells.erase(above.cells.begin() + above.length() - 1);
    above.cells.push_back(imagecell{' ', rows.base});
    if (!rows.store(img)) return true;
    placecursor(st, row * imagecols - 1);
    return false;
  }
  const int start = above.length() + 1;  // where the row's first cell goes
  const int length = cur.length();
  int take = 0;  // cells of the row that go up
  if (start + length <= textwidth) {
    take = length;
  } else {
    for (int p = std::min(length - 1, textwidth - start); p >= 1; --p) {
      if (cur.cells[static_cast<std::size_t>(p)].ch == ' ' && cur.cells[static_cast<std::size_t>(p - 1)].ch != ' ') {
        take = p;
        break;
      }
    }
  }
  if (take == 0 || start > textwidth - 1) {
    placecursor(st, row * imagecols - 1);
    return false;
  }
  std::vector<imagecell> joined(above.cells.begin(), above.cells.begin() + above.length());
  joined.push_back(imagecell{' ', rows.base});
  joined.insert(joined.end(), cur.cells.begin(), cur.cells.begin() + take);
  if (take == length) {
    above = rows.rowof(std::move(joined), cur.end, above.origin);
    rows.erase(row);
  } else {
    int rest = take;
    while (cur.cells[static_cast<std::size_t>(rest)].ch == ' ') ++rest;
    above = rows.rowof(std::move(joined), rowend::wrap, above.origin);
    cur = rows.rowof(std::vector<imagecell>(cur.cells.begin() + rest, cur.cells.end()), cur.end, cur.origin);
  }
  if (!rows.store(img)) return true;
  placecursor(st, (row - 1) * imagecols + start);
  return false;
}

bool backspace(editimage& img, editstate& st) {
  if (st.curpos == 0) return false;
  const int row = rowof(st.curpos);
  const int col = colof(st.curpos);
  if (col > 0) {
    if (!closeup(img, row, col - 1)) return true;
    placecursor(st, st.curpos - 1);
  } else if (img.rowempty(row)) {
    if (row != imagerows - 1 && !removerow(img, row)) return true;
    placecursor(st, st.curpos - imagecols);
  } else {
    return joinup(img, st, row);
  }
  return false;
}

// Del past the text of a row: the next row's text goes on at the cursor (no blank added), as
// much of it as fits by whole words; the rest stays in its row. False when it does not fit.
bool joinnext(editimage& img, int row, int col) {
  textrows rows(img);
  rows.joinat(row, col);
  return rows.store(img);
}

bool del(editimage& img, editstate& st) {
  const int row = rowof(st.curpos);
  const int col = colof(st.curpos);
  const int rowend_ = (row + 1) * imagecols;
  bool restblank = true;
  for (int n = st.curpos; n < rowend_ && restblank; ++n) restblank = img.ch(n) == ' ';
  if (!restblank) return !closeup(img, row, col);
  if (row == imagerows - 1) return false;
  return img.rowempty(row) && col == 0 ? !removerow(img, row) : !joinnext(img, row, col);
}

bool deleterow(editimage& img, editstate& st) {
  const int row = rowof(st.curpos);
  textrows rows(img);
  if (row == imagerows - 1)
    rows[row] = rows.blankrow();
  else
    droprow(rows, row);
  if (!rows.store(img)) return true;
  placecursor(st, row * imagecols);
  takecolor(img, st);
  return false;
}

// Ctrl+R: the paragraph at the cursor laid out afresh; the cursor stays on its character. A
// paragraph already laid out so changes nothing, the cursor included.
bool reflowkey(editimage& img, editstate& st) {
  textrows rows(img);
  textpos mark = posof(st.curpos);
  editimage after = img;
  if (!rows.reflow(rowof(st.curpos), mark)) return false;
  if (!rows.store(after)) return true;
  if (after == img) return false;
  img = after;
  placecursor(st, cellof(mark));
  return false;
}

// --- typing ---

// Types the key's character at the cursor: inserted in insert mode, over the cell under the
// cursor in overwrite mode. Nothing is typed on the last cell.
bool typekey(editimage& img, editstate& st, std::uint8_t ch) {
  return outputchar(img, st.overwrite, st, ch, static_cast<std::uint8_t>(st.typingcolor)) < 0;
}

// "&": the next key chooses the colour. On the last cell, where nothing is typed, it is
// refused, and its letter with it.
bool ampersandkey(editstate& st) {
  st.ampersand = st.curpos >= lastcell ? editstate::choice::refused : editstate::choice::choosing;
  return st.ampersand == editstate::choice::refused;
}

// The colour a key after "&" chooses: a colour letter's, the base colour for a second "&";
// 0 for any other key.
std::uint8_t chosencolour(const editimage& img, std::uint16_t k) {
  if (!typingkey(k)) return 0;
  const std::uint8_t ch = static_cast<std::uint8_t>(k & 0xFF);
  return ch == '&' ? img.base : choicecolor(ch);
}

// The key's own action on the image and state; true when it was refused for want of room.
bool act(editimage& img, editstate& st, std::uint16_t k, bool afterrowend) {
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
    case key::ins: st.overwrite = !st.overwrite; break;
    case key::tab:
    case key::esc: st.done = 1; break;
    case key::enter: return enter(img, st);
    case key::backspace:
      if (!afterrowend) return backspace(img, st);
      // The blank typed at the row's end goes again.
      if (!closeup(img, rowof(st.curpos) - 1, imagecols - 1)) return true;
      placecursor(st, st.curpos - 1);
      break;
    case key::del: return del(img, st);
    case key::ctrl_y: return deleterow(img, st);
    case desckey::ctrl_r: return reflowkey(img, st);
    case desckey::ampersand: return ampersandkey(st);
    default:
      if (typingkey(k)) return typekey(img, st, static_cast<std::uint8_t>(k & 0xFF));
      break;
  }
  return false;
}

}  // namespace

bool typingkey(std::uint16_t k) {
  const unsigned char c = static_cast<unsigned char>(k & 0xFF);
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::find(punctuationkeys.begin(), punctuationkeys.end(), k) != punctuationkeys.end();
}

std::uint8_t choicecolor(std::uint8_t ch) {
  return lettercolor(static_cast<char>(ch));
}

bool editkey(editimage& img, editstate& st, std::uint16_t k, edithistory* history) {
  editimage imgbefore = img;
  editstate before = st;
  if (st.markercountdown > 0) --st.markercountdown;
  const bool typing = typingkey(k);
  const bool afterrowend = st.afterrowend;
  bool keepifidle = false;  // something the key found was settled: it stays even if the key does nothing
  bool noroom = false;
  if (st.ampersand == editstate::choice::choosing) {
    st.ampersand = editstate::choice::none;
    if (const std::uint8_t color = chosencolour(img, k); color != 0) {
      st.typingcolor = color;
      st.markercountdown = 2;
      return false;
    }
    // Not a colour: the "&" is typed, then the key acts as usual.
    noroom = typekey(img, st, '&');
    if (!(img == imgbefore) && history != nullptr) {
      editstate typedfrom = before;  // undone, the "&" waits for nothing
      typedfrom.ampersand = editstate::choice::none;
      history->record(typedfrom, img, st, '&');
    }
    imgbefore = img;
    before = st;
    keepifidle = true;
  } else if (st.ampersand == editstate::choice::refused) {
    st.ampersand = editstate::choice::none;
    if (chosencolour(img, k) != 0) return false;  // the letter goes with its "&"
    keepifidle = true;
  }
  if (k == desckey::ctrl_z || k == desckey::ctrl_u) {
    const bool done = history != nullptr && (k == desckey::ctrl_z ? history->undo(img, st) : history->redo(img, st));
    if (!done && !keepifidle) st = before;
    return noroom;
  }
  if (!typing) st.afterrowend = false;
  const editimage imgstart = img;
  const editstate ststart = st;
  const bool refused = act(img, st, k, afterrowend);
  const bool acted = !(img == imgstart) || !(st == ststart);
  if (!acted && !keepifidle) {
    // The key could not act: not even the countdown moves.
    img = imgbefore;
    st = before;
    return refused;
  }
  if (!(img == imgbefore) && history != nullptr)
    history->record(before, img, st, typing ? static_cast<std::uint8_t>(k & 0xFF) : 0);
  return noroom || (refused && !acted);
}
