// Undo and redo for one editing run of the description editor: the rows every key that
// changed the image changed, with the cursor and view from before and after that key. The
// image the run opened with is always the oldest step; past maxsteps the two oldest later
// steps are merged into one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "descedit/editimage.h"

class edithistory {
 public:
  static constexpr std::size_t maxsteps = 1000;

  explicit edithistory(const editimage& opened);

  // A key took the image to `after`, the state from `before` to `stafter`. Steps undone
  // before it can no longer be redone. typed: the character the key typed (the "&" of a
  // colour choice and its letter included), 0 for any other key. Typing goes into the step
  // of the typing before it, when that was the last key that changed the image, nothing was
  // undone or redone since and the cursor is where it left it, until a word begins: a step
  // is a typed word and the blanks after it.
  void record(const editstate& before, const editimage& after, const editstate& stafter, std::uint8_t typed = 0);
  // Back to the image before the last step, the cursor, view and typing colour as they were
  // before its key; the mode is kept. False when nothing is left to undo.
  bool undo(editimage& img, editstate& st);
  // The step undone last again, with the state its key left. False when there is none.
  bool redo(editimage& img, editstate& st);

  std::size_t undoable() const { return current; }
  std::size_t redoable() const { return steps.size() - current; }

 private:
  // A row of the image: its cells and how it ends.
  struct rowcontent {
    int row = 0;
    rowend end = rowend::wrap;
    std::int8_t origin = -1;
    std::array<imagecell, imagecols> cells;
  };
  // A step holds the rows its key changed as they are on the side of the step the image is
  // not on: as they were before the key while the step is done, as the key left them while
  // it is undone. Undoing or redoing it swaps them with the image's.
  struct step {
    editstate before;
    editstate after;
    std::uint8_t base = 0;  // the other side's base colour
    std::vector<rowcontent> rows;
    bool typing = false;       // the step is typing
    bool endsinblank = false;  // its last typed character was a blank
  };
  // Row `row` of the image as it stands.
  static rowcontent rowof(const editimage& img, int row);
  void swaprows(step& s);

  editimage now;            // the image after step `current` (before step 1: the image opened)
  std::deque<step> steps;   // steps[k - 1] is step k
  std::size_t current = 0;  // steps done
  bool sealed = false;      // an undo or redo came after the last step recorded
};
