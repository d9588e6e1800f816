// The description editor screen: frame line on screen row 15, the 7-row view of the
// 20 x 80 edit image on screen rows 16-22, the colour legend and mode indicator on row 23.
// Image cells are 0-based (cell n is row n / 80, column n % 80); the editor's window is
// screen columns 1-80, rows 16-23.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "descedit/editimage.h"
#include "editor/editor.h"
#include "world/format.h"
#include "world/room.h"

// The description editor: it edits the text it is handed and knows no zone.
class tdescedit : public teditor {
 public:
  std::string desc;         // working copy of the description being edited or previewed
  std::string desc_colors;  // its colour array, same length
  editimage image;          // the 20 x 80 edit image, laid out by activate()
  openedtext opened;        // desc as activate() laid it out, for storing back what no edit touched
  // The base colour of the text in desc: 11 for a room description, 7 for exit and extra
  // descriptions. Blanks the editor makes and the line breaks it stores take it.
  std::uint8_t basecolor = ROOM_DESCRIPTION_COLOR;
  // How the zone of the text writes colour, for the F1 page to name ("&" codes unless the
  // one who opens the editor says).
  colordialect dialect = colordialect::ampersand;

  void activate() override;  // lays desc out into the image and shows rows 0-6
  void savepos() override;   // stores the image back into desc / desc_colors (storeimage with opened)
  void draw();               // frame line, legend, mode indicator
  // desc and desc_colors take a copy of the text and its colours (an absent colour array as
  // an empty one), in the storage they hold.
  void copytext(const std::string& text, const colorarray& colors);
  // F1 while editing: a page of the editor's keys and colour letters over screen rows 1-23
  // until a key is pressed; the screen as it was afterwards.
  void showkeys();

  // Edits a description until Tab or Esc and hands back the new text and colours; typing
  // starts in the text's base colour. A text left as it was opened (nothing typed, or all of
  // it undone) is handed back as it came, byte for byte (an absent colour array as an empty
  // one). A text that does not fit the 20 rows of the image is
  // refused with a message on the field line (screen row 14) and left whole: the result is
  // then false.
  bool runedit(std::string& pdesc, colorarray& pdesc_colors, std::uint8_t base = ROOM_DESCRIPTION_COLOR);

  // True when the text lays out into at most 20 rows of the image.
  static bool fits(const std::string& text);

  // While runedit runs: its edit state and the description it hands the result to. Read
  // from outside by checks that watch the editor; a run that ends abruptly (the terminal
  // gone) hands the image back through it first, as leaving the editor would.
  struct editingrun {
    const editstate* state;
    std::string* desc;
    colorarray* colors;
  };
  std::optional<editingrun> editing;
  // Hands the image as it is now to the description being edited; nothing when none is.
  void handback();

  // Set for the texts of a zone whose server ends a text at any "~" (CircleMUD's reader): a
  // "~" typed is then refused with a message on the bottom row, and counts as no key.
  bool refusetilde = false;
};
