// Undo and redo for one editing run of the description editor: the image after every key
// that changed it, with the cursor and view from before and after that key. The image the
// run opened with is always the oldest step; past maxsteps the two oldest later steps are
// merged into one.
#pragma once

#include <cstddef>
#include <deque>

#include "descedit/editimage.h"

class edithistory {
 public:
  static constexpr std::size_t maxsteps = 1000;

  explicit edithistory(const editimage& opened);

  // A key took the image to `after`, the state from `before` to `stafter`. Steps undone
  // before it can no longer be redone.
  void record(const editstate& before, const editimage& after, const editstate& stafter);
  // Back to the image before the last step, the cursor, view and typing colour as they were
  // before its key; the mode is kept. False when nothing is left to undo.
  bool undo(editimage& img, editstate& st);
  // The step undone last again, with the state its key left. False when there is none.
  bool redo(editimage& img, editstate& st);

  std::size_t undoable() const { return current; }
  std::size_t redoable() const { return steps.size() - current; }

 private:
  struct step {
    editstate before;
    editstate after;
  };
  std::deque<editimage> images;  // images[0] at opening, images[k] after step k
  std::deque<step> steps;        // steps[k - 1] is step k
  std::size_t current = 0;       // images[current] is the image now
};
