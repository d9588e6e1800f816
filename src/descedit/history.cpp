// Undo and redo for one editing run of the description editor.
#include "descedit/history.h"

namespace {

// Cursor, view, typing colour and colour-marker countdown from `from`; mode and leaving as
// they are.
void takestate(editstate& st, const editstate& from) {
  const std::int16_t insert = st.insert, done = st.done;
  st = from;
  st.insert = insert;
  st.done = done;
}

}  // namespace

edithistory::edithistory(const editimage& opened) { images.push_back(opened); }

void edithistory::record(const editstate& before, const editimage& after, const editstate& stafter) {
  images.resize(current + 1);
  steps.resize(current);
  images.push_back(after);
  steps.push_back({before, stafter});
  ++current;
  if (steps.size() > maxsteps) {
    steps[1].before = steps[0].before;
    steps.pop_front();
    images.erase(images.begin() + 1);
    --current;
  }
}

bool edithistory::undo(editimage& img, editstate& st) {
  if (current == 0) return false;
  --current;
  img = images[current];
  takestate(st, steps[current].before);
  return true;
}

bool edithistory::redo(editimage& img, editstate& st) {
  if (current == steps.size()) return false;
  img = images[current + 1];
  takestate(st, steps[current].after);
  ++current;
  return true;
}
