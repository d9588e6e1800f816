// Undo and redo for one editing run of the description editor.
#include "descedit/history.h"

#include <cstring>
#include <utility>

namespace {

// Cursor, view, typing colour and colour-marker countdown from `from`; mode and leaving as
// they are.
void takestate(editstate& st, const editstate& from) {
  // The whole state is copied and these two fields are put back, so a field added to editstate
  // comes back with undo and redo unless it is saved here as well.
  const bool overwrite = st.overwrite;
  const std::int16_t done = st.done;
  st = from;
  st.overwrite = overwrite;
  st.done = done;
}

}  // namespace

edithistory::edithistory(const editimage& opened) : now(opened) {}

namespace {

// A row counts as changed even when only its end or origin differs and its cells are the same.
bool samerow(const editimage& a, const editimage& b, int row) {
  const std::size_t at = 2 * static_cast<std::size_t>(row) * imagecols;
  return a.end(row) == b.end(row) && a.origin(row) == b.origin(row) && std::memcmp(a.data() + at, b.data() + at, 2 * imagecols) == 0;
}

}  // namespace

edithistory::rowcontent edithistory::rowof(const editimage& img, int row) {
  rowcontent r{row, img.end(row), img.origin(row), {}};
  std::memcpy(r.cells.data(), img.data() + 2 * static_cast<std::size_t>(row) * imagecols, sizeof r.cells);
  return r;
}

void edithistory::swaprows(step& s) {
  for (rowcontent& r : s.rows) {
    // The row is read out before it is overwritten, so each call turns the step to its other side
    // and the same code serves undo and redo.
    const rowcontent was = rowof(now, r.row);
    now.putrow(r.row, r.cells.data(), imagecols);
    now.setend(r.row, r.end);
    now.setorigin(r.row, r.origin);
    r = was;
  }
  std::swap(now.base, s.base);
}

void edithistory::record(const editstate& before, const editimage& after, const editstate& stafter, std::uint8_t typed) {
  // This comes first because steps.back() below must be the last step still done, and the merge at
  // the end reads the rows of done steps.
  steps.resize(current);
  const bool typing = typed != 0;
  if (typing && !sealed && !steps.empty()) {
    step& last = steps.back();
    // Typing "ab cd" gives two steps: a, b and the blank join up, then c after the blank begins
    // the second.
    const bool goeson = last.typing && !(last.endsinblank && typed != ' ') && before.curpos == last.after.curpos &&
                        before.afterrowend == last.after.afterrowend;
    if (goeson) {
      // The rows this key changed join the step, as they were before the step when it
      // already holds them.
      for (int row = 0; row < imagerows; ++row) {
        if (samerow(now, after, row)) continue;
        bool held = false;
        for (const rowcontent& r : last.rows) held = held || r.row == row;
        // The image in now is still the one before this key, and a row the step does not hold has
        // not changed since the step began, so this is also its content from before the step.
        if (!held) last.rows.push_back(rowof(now, row));
      }
      now = after;
      last.after = stafter;
      last.endsinblank = typed == ' ';
      return;
    }
  }
  sealed = false;
  step s{before, stafter, now.base, {}, typing, typed == ' '};
  int changed = 0;
  for (int row = 0; row < imagerows; ++row) changed += !samerow(now, after, row);
  s.rows.reserve(static_cast<std::size_t>(changed));
  for (int row = 0; row < imagerows; ++row)
    if (!samerow(now, after, row)) s.rows.push_back(rowof(now, row));
  now = after;
  steps.push_back(std::move(s));
  ++current;
  if (steps.size() > maxsteps) {
    // The first two steps as one: the rows either changed, as they were before the first.
    step& first = steps[0];
    for (const rowcontent& r : steps[1].rows) {
      bool taken = false;
      for (const rowcontent& f : first.rows) taken = taken || f.row == r.row;
      if (!taken) first.rows.push_back(r);
    }
    // The merged step keeps the state and base colour from before the first step, so undoing it
    // goes back over both.
    first.after = steps[1].after;
    steps.erase(steps.begin() + 1);
    --current;
  }
}

bool edithistory::undo(editimage& img, editstate& st) {
  if (current == 0) return false;
  --current;
  // With current already lowered, the swapped step is the one redo finds at steps[current].
  swaprows(steps[current]);
  img = now;
  takestate(st, steps[current].before);
  sealed = true;
  return true;
}

bool edithistory::redo(editimage& img, editstate& st) {
  if (current == steps.size()) return false;
  swaprows(steps[current]);
  img = now;
  takestate(st, steps[current].after);
  ++current;
  sealed = true;
  return true;
}
