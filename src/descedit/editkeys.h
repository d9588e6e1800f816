// The keys of the description editor as operations on an edit image and its edit state:
// cursor movement, mode switch, typing, the colour choice and the row editing keys. Pure: no
// screen is touched, so a key's effect can be checked on the image and state directly.
// Positions are 0-based image cells.
#pragma once

#include <cstdint>
#include <functional>

#include "descedit/editimage.h"

// Supplies the key read right after "&" (the screen shows the view before reading it).
using keysource = std::function<std::uint16_t()>;

// True for the keys that type their character: letters and digits by character code, space
// and punctuation by their main-keyboard key codes only.
bool typingkey(std::uint16_t key);
// The colour a colour-choice letter selects ("&" selects 11), 0 for any other character.
std::uint8_t choicecolor(std::uint8_t ch);

// One pass of the key loop for one key: counts the colour-marker countdown down, then acts.
// A key whose result would push a non-blank character out of the image does nothing.
void editkey(editimage& img, editstate& st, std::uint16_t key, const keysource& nextkey);

// Puts the cursor on cell n, scrolling the view by whole rows just as far as needed to keep it
// inside the view.
void placecursor(editstate& st, int n);
