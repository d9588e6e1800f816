// The hand-over sequence by which a screen lends the console to other work (the help text,
// the room editor) and gets it back as it was: the lender records its cursor and saves its
// area, the work runs, the area is put back and the lender takes the console again. After it
// the screen looks exactly as before and a partly typed line goes on where it stopped.
#pragma once

#include <utility>

// Lender: a screen with savepos/activate (the editor base) and savescr/loadscr for its area.
template <typename Lender, typename Work>
void handover(Lender& lender, Work&& work) {
  lender.savepos();
  lender.savescr();
  std::forward<Work>(work)();
  lender.loadscr();
  lender.activate();
}
