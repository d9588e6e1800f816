// The one-line field editor of the room editor. x, y are the 1-based column and row of the
// field's first cell in the current window; cells of the field are 0-based (cell 0 at x).
#include "roomedit/scanstr.h"

#include <algorithm>

#include "console/console.h"
#include "editor/mainbar.h"
#include "roomedit/roomedit.h"

namespace {

// Keys as the field editor holds them: a plain character, or 255 + scan code for an
// extended key.
constexpr int key_backspace = 8;
constexpr int key_enter = 13;
constexpr int key_esc = 27;
constexpr int key_home = 255 + 71;
constexpr int key_left = 255 + 75;
constexpr int key_right = 255 + 77;
constexpr int key_end = 255 + 79;
constexpr int key_del = 255 + 83;
constexpr int key_f1 = 255 + 59;

// The servers end a name or keyword at a "~" (the rest of its line is lost, or read as more
// of it): none is taken into a field.
constexpr char tilde = '~';
constexpr const char* tildemessage = "No \"~\" in names and keywords: the servers end them there.";

// The bottom row while a refusal is shown there: the bar comes back at the next key, which
// is read before the field is left.
class barmessage {
 public:
  void show() {
    showbarmessage(tildemessage);
    shown = true;
  }
  void clear() {
    if (shown) showmainbar();
    shown = false;
  }

 private:
  bool shown = false;
};

int readkey() {
  int ch = console::getch();
  if (ch == 0) ch = 255 + console::getch();
  return ch;
}

// Removes the cell at p; the cells after it move one to the left and a blank fills the last.
void deletecell(std::string& field, int p) {
  field.erase(static_cast<std::size_t>(p), 1);
  field.push_back(' ');
}

// The cell after the last character of the text in the field: 0 for a field of blanks.
int textend(const std::string& field) {
  const std::size_t last = field.find_last_not_of(' ');
  return last == std::string::npos ? 0 : static_cast<int>(last) + 1;
}

}  // namespace

int scanstr(std::string& text, int length, int x, int y) {
  if (length < 1) return 0;
  int esc = 0;
  if (text.size() > static_cast<std::size_t>(length)) text.resize(static_cast<std::size_t>(length));

  console::gotoxy(x, y);
  console::cputglyphs(text);
  int index = static_cast<int>(text.size());
  console::gotoxy(x + index, y);

  std::string field = text;
  field.resize(static_cast<std::size_t>(length), ' ');

  barmessage refusal;
  for (;;) {
    const int ch = readkey();
    refusal.clear();
    switch (ch) {
      case key_left:
        if (index > 0) --index;
        break;
      case key_right:
        if (index < length - 1) ++index;
        break;
      case key_home:
        index = 0;
        break;
      case key_end:
        // Just after the text (the filler blanks are no part of it), on the last cell at most.
        index = std::min(textend(field), length - 1);
        break;
      case key_del:
        if (index < length) deletecell(field, index);
        break;
      case key_backspace:
        if (index > 0) deletecell(field, --index);
        break;
      case key_enter:
        break;
      case key_esc:
        if (esc != 0) return 0;
        field.assign(static_cast<std::size_t>(length), ' ');
        index = 0;
        esc = 2;
        break;
      case key_f1:
        showroomeditorkeys();
        continue;
      default:
        // Other extended keys and control characters have no use here: they count as not
        // pressed, also between two Escs.
        if (ch > 255 || ch < ' ') continue;
        if (ch == tilde) {
          refusal.show();
          continue;
        }
        if (index < length - 1) {
          field[static_cast<std::size_t>(index)] = static_cast<char>(ch);
          ++index;
        }
        break;
    }

    console::gotoxy(x, y);
    console::cputglyphs(field);
    console::gotoxy(x + index, y);
    if (esc > 0) --esc;
    if (ch == key_enter) break;
  }

  text = field.substr(0, static_cast<std::size_t>(textend(field)));
  return 1;
}
