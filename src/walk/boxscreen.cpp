// Cells and the double-line box of the command screen's full-screen views. Positions are
// 1-based absolute screen columns and rows; text goes straight into the cells (puttext), so
// writing the last cell of a row never moves a cursor or scrolls a window.
#include "walk/boxscreen.h"

#include <algorithm>
#include <vector>

#include "console/console.h"

namespace boxscreen {

namespace {

// Both are code page 437 bytes above 127, hence the casts to char.
constexpr char hline = static_cast<char>(205), vline = static_cast<char>(186);

// Builds the row as one string in which column c is character c - 1, which holds because the box
// starts at column 1. A splitcol of 0, or one on a corner, leaves the line unbroken.
std::string border(char left, char right, int splitcol, char split) {
  std::string line(rightcol, hline);
  line.front() = left;
  line.back() = right;
  if (splitcol > leftcol && splitcol < rightcol) line[static_cast<std::size_t>(splitcol - 1)] = split;
  return line;
}

// The border with "═ text ═"-style text set in from column 3 (cut before the right corner).
void labelledborder(int row, char left, char right, int splitcol, char split, std::string_view text,
                    std::uint8_t textattr) {
  paint(leftcol, row, border(left, right, splitcol, split), lightgrey);
  // Painted over the finished border, so the line shows again on both sides of a short text.
  if (!text.empty()) paint(3, row, text.substr(0, rightcol - 4), textattr);
}

}  // namespace

void paint(int col, int row, std::string_view text, std::uint8_t attr) {
  paint(col, row, text, std::string(text.size(), static_cast<char>(attr)));
}

void paint(int col, int row, std::string_view text, std::string_view attrs) {
  // A start outside the screen draws nothing at all; only the right end of a text is clipped.
  if (col < 1 || col > console::width || row < 1 || row > console::height) return;
  // From column 78 of an 80-column screen, 80 - 78 + 1 = 3 characters still fit.
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(console::width - col + 1));
  if (n == 0) return;
  // Each cell takes two bytes, the character and then its attribute.
  std::vector<std::uint8_t> cells(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    cells[2 * i] = static_cast<std::uint8_t>(text[i]);
    cells[2 * i + 1] = i < attrs.size() ? static_cast<std::uint8_t>(attrs[i]) : lightgrey;
  }
  // The right column is inclusive, hence the - 1.
  console::puttext(col, row, col + static_cast<int>(n) - 1, row, cells.data());
}

void drawbox(std::string_view title, std::string_view legend, int splitcol, std::string_view rightlegend) {
  const std::string blank(rightcol - leftcol - 1, ' ');
  labelledborder(toprow, static_cast<char>(201), static_cast<char>(187), splitcol, static_cast<char>(203),
                 title.empty() ? std::string() : " " + std::string(title) + " ", white);
  for (int row = toprow + 1; row < bottomrow; ++row) {
    paint(leftcol, row, std::string(1, vline), lightgrey);
    paint(leftcol + 1, row, blank, lightgrey);
    paint(rightcol, row, std::string(1, vline), lightgrey);
    // Has to follow the blank, which would wipe the inner line out.
    if (splitcol > leftcol && splitcol < rightcol) paint(splitcol, row, std::string(1, vline), lightgrey);
  }
  drawlegend(legend, splitcol, rightlegend);
}

void drawlegend(std::string_view legend, int splitcol, std::string_view rightlegend) {
  const bool split = splitcol > leftcol && splitcol < rightcol;
  // Up to the column before the join (or the right corner), so that the line down the box
  // still meets the border.
  const int end = split ? splitcol - 1 : rightcol - 1;
  // With splitcol 40 the legend gets 37 characters, columns 3 to 39. The max keeps a negative
  // length from turning into a huge size_t, which would let the whole legend through.
  labelledborder(bottomrow, static_cast<char>(200), static_cast<char>(188), splitcol, static_cast<char>(202),
                 legend.substr(0, static_cast<std::size_t>(std::max(0, end - 3 + 1))), lightgrey);
  if (split && !rightlegend.empty())
    paint(splitcol + 2, bottomrow, rightlegend.substr(0, static_cast<std::size_t>(std::max(0, rightcol - splitcol - 3))),
          lightgrey);
}

std::uint8_t exitcolour(exitkind kind) {
  switch (kind) {
    case exitkind::oneway: return yellow;
    case exitkind::missing: return lightred;
    case exitkind::otherzone: return lightmagenta;
    case exitkind::window: return darkgrey;
    default: return lightgrey;
  }
}

std::string fit(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string fitname(std::string_view name, std::size_t width) {
  std::string text = fit(name, width);
  // The width check matters: back() on an empty string is undefined.
  if (name.size() > width && width > 0) text.back() = cutmark;
  return text;
}

// Takes rows off the front of name until it is used up or the rows are. "The Temple Square" in 2
// rows of 6 gives "The" and "Temple"; "Square" is left over, so the second row becomes "Templ" and
// the mark.
std::vector<std::string> wrapname(std::string_view name, std::size_t width, std::size_t rows) {
  std::vector<std::string> lines;
  // For a name of blanks only, the search yields npos and min turns that into the full size,
  // leaving name empty.
  auto skipblanks = [&name] { name.remove_prefix(std::min(name.find_first_not_of(' '), name.size())); };
  skipblanks();
  while (!name.empty() && lines.size() < rows && width > 0) {
    std::size_t cut = name.size();
    if (cut > width) {
      // The search includes the character just past the row, so a word that fills the row exactly
      // stays whole.
      cut = name.rfind(' ', width);
      if (cut == std::string_view::npos || cut == 0) cut = width;
    }
    std::string_view line = name.substr(0, cut);
    // Several blanks in a row may stand before the cut; they are dropped here.
    line.remove_suffix(line.size() - (line.find_last_not_of(' ') + 1));
    lines.emplace_back(line);
    name.remove_prefix(cut);
    skipblanks();
  }
  // With rows or width 0 there are no lines, so width - 1 cannot wrap around below.
  if (!name.empty() && !lines.empty()) {
    std::string& last = lines.back();
    if (last.size() >= width) last.resize(width - 1);
    last.push_back(cutmark);
  }
  return lines;
}

std::string rightaligned(long number, std::size_t width) {
  std::string digits = std::to_string(number);
  // A number too long for its column is returned whole and runs over the width, since cut digits
  // would read as another number.
  if (digits.size() >= width) return digits;
  return std::string(width - digits.size(), ' ') + digits;
}

}  // namespace boxscreen
