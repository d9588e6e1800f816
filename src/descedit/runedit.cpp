// The description editing loop: entry, the key loop with the view (screen rows 16-22) and
// the mode indicator (screen column 78, row 23), leaving with Tab or Esc. The editor's window
// is screen columns 1-80, rows 16-23; gotoxy positions are relative to it. Image cells are
// 0-based.
#include <array>
#include <cstring>
#include <string>

#include "console/console.h"
#include "descedit/descedit.h"
#include "descedit/editkeys.h"
#include "descedit/history.h"
#include "editor/areas.h"
#include "editor/mainbar.h"

namespace {

// Field line of the room editor: screen row 14, from column 3.
void fieldmessage(const std::string& text) {
  setwindow(wholescreen);
  console::textcolor(7);
  console::gotoxy(3, 14);
  console::cputs(std::string(77, ' '));
  console::gotoxy(3, 14);
  console::cputs(text);
}

// The view; an "&" waiting for its colour, or the marker of the colour just chosen, stands
// under the cursor in the typing colour, inserted before the cell there in insert mode (the
// rest of the row shown one cell on), over it in overwrite mode.
void showview(const editimage& img, const editstate& st) {
  const bool marker = st.ampersand == editstate::choice::choosing || st.markercountdown == 2;
  // The cells in their shown colours, without the marks of tbaMUD's codes.
  std::array<std::uint8_t, 2 * viewcells> view = img.shownrows(st.topleft);
  if (marker) {
    const std::size_t at = 2 * static_cast<std::size_t>(st.relpos);
    if (!st.overwrite) {
      const std::size_t rowend = 2 * static_cast<std::size_t>((st.relpos / imagecols + 1) * imagecols);
      std::memmove(view.data() + at + 2, view.data() + at, rowend - at - 2);
    }
    view[at] = '&';
    view[at + 1] = shown(static_cast<std::uint8_t>(st.typingcolor));
  }
  console::puttext(1, 16, 80, 15 + viewrows, view.data());
  console::gotoxy(st.relpos % imagecols + 1, st.relpos / imagecols + 1);
}

constexpr const char* tildemessage = "No \"~\" in a CircleMUD zone's texts: the server ends them there.";

// The cursor's row and column (1-based) on the frame line, right-aligned before its corner.
constexpr int positionwidth = 19;  // " Row 20, column 80 "
void showposition(const editstate* st) {
  std::string field;
  if (st != nullptr)
    field = " Row " + std::to_string(st->curpos / imagecols + 1) + ", column " + std::to_string(st->curpos % imagecols + 1) + " ";
  field.insert(0, static_cast<std::size_t>(positionwidth) - field.size(), '\xCD');
  setwindow(wholescreen);
  console::gotoxy(79 - positionwidth, 15);
  console::textcolor(7);
  console::cputs(field);
  setwindow(desceditarea);
}

constexpr const char* noroommessage = "No room for that: a description holds 20 rows of 80 columns.";

void showmode(const editstate& st) {
  console::gotoxy(78, 8);
  console::textcolor(7);
  console::putch(st.overwrite ? 'I' : ' ');
  console::gotoxy(st.relpos % imagecols + 1, st.relpos / imagecols + 1);
}

}  // namespace

bool tdescedit::runedit(std::string& pdesc, colorarray& pdesc_colors, std::uint8_t base) {
  if (!fits(pdesc)) {
    fieldmessage("Description too long for the editor: more than 20 rows.");
    setwindow(desceditarea);
    return false;
  }
  editstate st;
  st.typingcolor = base;
  basecolor = base;
  desc = pdesc;
  desc_colors = pdesc_colors.value_or(std::string());
  teditor& protocol = *this;
  protocol.activate();
  showposition(&st);
  showmode(st);
  edithistory history(image);

  editing = editingrun{&st, &pdesc, &pdesc_colors};
  // However the loop is left: the state it points at lives no longer than the loop.
  struct clearing {
    std::optional<editingrun>& run;
    ~clearing() { run.reset(); }
  } const clear{editing};
  // The next key the editing sees: a refused "~" puts its message on the bottom row, where
  // the bar comes back at the key after it, and is passed over.
  bool refusal = false;
  const auto takekey = [&] {
    for (;;) {
      const std::uint16_t k = console::bioskey();
      if (refusal) showmainbar();
      refusal = refusetilde && (k & 0xFF) == '~';
      if (!refusal) return k;
      showbarmessage(tildemessage);
    }
  };
  // A key refused for want of room says so once: the bar comes back at the next key.
  const auto saynoroom = [&] {
    showbarmessage(noroommessage);
    refusal = true;
  };
  try {
    while (st.done == 0) {
      const std::uint16_t k = takekey();
      if (k == console::key::f1) {
        // Not a key of the editing: the colour marker's countdown does not see it either. An
        // "&" waiting for its colour is typed text from here on.
        if (st.ampersand != editstate::choice::none && editkey(image, st, k, &history)) saynoroom();
        showkeys();
        showposition(&st);
        showview(image, st);
        continue;
      }
      const bool mode = st.overwrite;
      if (editkey(image, st, k, &history)) saynoroom();
      if (st.done != 0) break;
      showposition(&st);
      if (st.overwrite != mode) showmode(st);
      showview(image, st);
    }
  } catch (const console::terminal_gone&) {
    // The run ends here: what was typed goes to the description as leaving would give it,
    // so that the zone rescued on the way out holds it.
    handback();
    throw;
  }

  showposition(nullptr);
  protocol.savepos();
  if (image.samecells(opened.image)) {
    // Nothing to store: the text stays as it came.
    if (!pdesc_colors) pdesc_colors = std::string();
    return true;
  }
  pdesc = desc;
  pdesc_colors = desc_colors;
  return true;
}

void tdescedit::handback() {
  if (!editing || image.samecells(opened.image)) return;
  storeimage(image, opened, *editing->desc, desc_colors);
  *editing->colors = desc_colors;
}
