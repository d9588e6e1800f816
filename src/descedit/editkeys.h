// The keys of the description editor as operations on an edit image and its edit state:
// cursor movement, mode switch, typing, the colour choice, the row editing keys, reflow,
// undo and redo. Pure: no screen is touched, so a key's effect can be checked on the image
// and state directly. Positions are 0-based image cells.
#pragma once

#include <cstdint>

#include "descedit/editimage.h"

class edithistory;

// The editor's keys beyond the console's named ones (scan code high, character low).
namespace desckey {
inline constexpr std::uint16_t ctrl_r = 0x1312;  // reflow the paragraph
inline constexpr std::uint16_t ctrl_z = 0x2C1A;  // undo
inline constexpr std::uint16_t ctrl_u = 0x1615;  // redo
inline constexpr std::uint16_t ampersand = 0x0826;
}  // namespace desckey

// True for the keys that type their character: letters and digits by character code, space
// and punctuation by their main-keyboard key codes only.
bool typingkey(std::uint16_t key);
// The colour a colour-choice letter selects, 0 for any other character ("&" selects the
// text's base colour, which the caller knows).
std::uint8_t choicecolor(std::uint8_t ch);

// One pass of the key loop for one key: counts the colour-marker countdown down, then acts.
// A key that would push text out of the image, or cannot act, leaves image and state exactly
// as they were, countdown included. After "&" the next key chooses the typing colour (a
// colour letter, or "&" for the base colour), the "&" then shown as its marker until the
// next key; any other key types the "&" and then acts as usual. With a history, every key
// that changed the image is recorded in it (typing a word at a time), and Ctrl+Z / Ctrl+U
// undo and redo; without one they do nothing. True when the key (or the "&" it typed) was
// refused because its result does not fit the image's 20 rows (typing on its last cell, Enter
// in its last row included).
bool editkey(editimage& img, editstate& st, std::uint16_t key, edithistory* history = nullptr);
