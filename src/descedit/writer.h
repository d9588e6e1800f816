// The character writer of the description editor: a typed character goes into its row at
// the cursor, and the words of its paragraph that no longer fit are carried on into the rows
// after it (textrows::rewrap). Positions are 0-based image cells.
#pragma once

#include <cstdint>

#include "descedit/editimage.h"

// Writes ch in colour color over the cell under the cursor and moves the cursor on past
// it, re-wrapping the paragraph. Returns the cell where ch ended up (for a blank taken as a
// row's end: the cell before the cursor), or -1 when nothing was written: the cursor is on
// cell 1599, or the re-wrap would push text past the image.
int writech(editimage& img, editstate& st, std::uint8_t ch, std::uint8_t color);

// Types one character, in colour color, at the cursor: inserted (the rest of its row moves one
// cell on), or, with overwrite, written over the cell under the cursor (writech); with the
// cursor past a row's end (editstate::afterrowend), after that row's text. A character that
// ends after a row's last column leaves the cursor there. Returns what writech returns.
int outputchar(editimage& img, bool overwrite, editstate& st, std::uint8_t ch, std::uint8_t color);
