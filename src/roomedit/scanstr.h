// The one-line field editor of the room editor. x, y are the 1-based column and row of the
// field's first cell in the current window.
#pragma once

#include <string>

// Edits text in place in a field of length columns; 1 when accepted with Enter (text then
// holds the result without trailing blanks), 0 when cancelled with Esc twice. The field shows
// every byte as its glyph. F1 shows the room editor's keys; other extended keys and control
// characters type nothing. A "~" is refused with a message on the bottom row until the next
// key: the fields hold names and keywords, which the servers end at one.
int scanstr(std::string& text, int length, int x, int y);
