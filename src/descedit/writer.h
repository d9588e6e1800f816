// The character writer of the description editor and the tail copy / retyping built on it:
// every change that moves text copies the cells after the edit point aside, makes the change
// and writes the copy back through the writer, which re-wraps words at column 79.
// Positions are 0-based image cells; curpos/topleft/relpos are the cursor and view of an
// editstate, updated in place.
#pragma once

#include <cstdint>
#include <vector>

#include "descedit/editimage.h"

// What a writer call leaves behind besides the image: the non-blank characters it could not
// place because they would have gone to cell 1599 or beyond, and a cell followed through the
// word carries (-1 when none or when its character was lost).
struct writetrace {
  int lost = 0;
  int follow = -1;
};

using tailcopy = std::vector<imagecell>;

// Moves the cursor one cell on, scrolling the view at its last cell; stays on cell 1599.
void moveon(std::int16_t& curpos, std::int16_t& topleft, std::int16_t& relpos);

// Writes ch in colour oldcolor at curpos and moves on. A non-space for column 79 goes to the
// next row; if it continues a word reaching column 78, that word (at most 80 cells) is carried
// to the next row first, its old cells blanked in blankcolor. Cell 1599 is never written.
// Returns the cell ch went to, -1 when it could not be placed.
int writech(editimage& img, std::uint8_t ch, std::int16_t& curpos, std::int16_t& topleft, std::int16_t& relpos,
            std::uint8_t oldcolor, std::uint8_t blankcolor, writetrace* trace = nullptr);

// The cells from first to cell 1599.
tailcopy copytail(const editimage& img, int first);

// Writes the tail copy back from the cursor: the cells from the cursor to the end of the image
// are blanked first (cell 1599 too, whose content any tail copy carries), then every cell of
// the copy goes through the writer. The cursor and view are restored afterwards.
void retype(editimage& img, const tailcopy& tail, std::int16_t& curpos, std::int16_t& topleft, std::int16_t& relpos,
            writetrace* trace = nullptr);

// The tail copy for inserting a character at cell p: when the row has room (columns 78 and 79
// blank, p before column 79, not the last row) only the rest of the row up to column 78 and
// the rows below; in column 79 or in the last row the cells after p (the character replaces
// the one at p); otherwise everything from p on.
tailcopy inserttail(const editimage& img, int p);

// Types one character at the cursor in colour oldcolor, in the mode given by insert: 0 inserts
// (tail copy, writer, retyping: the text after it moves along), 1 only writes (the character
// replaces the cell, still subject to the column-79 rule). Returns the cell where the
// character ended up after any re-wrap, -1 when it could not be placed.
int outputchar(editimage& img, std::int16_t insert, std::uint8_t ch, std::int16_t& curpos, std::int16_t& topleft,
               std::int16_t& relpos, std::uint8_t oldcolor, std::uint8_t blankcolor, writetrace* trace = nullptr);
