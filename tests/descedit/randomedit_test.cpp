// Random editing runs against a no-loss oracle: from a random description, random keys (typing,
// colour choices, every editing key, reflow, undo and redo by the steps of its own record of
// the run, movement), and after every key:
// every character that was in the image is still there, in order and in its colour, unless
// the key deleted it; words are not run together or split except where the key did it; rows
// above the edit are untouched; undo and redo give back exactly the images and cursors an
// independent record of the run holds; the cursor stays in the view.
//
// QUELMAR_DESCEDIT_RUNS sets the number of runs (default 100, each of 300 keys);
// QUELMAR_DESCEDIT_SEED the first seed. Cells are 0-based.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "descedit/editkeys.h"
#include "descedit/history.h"
#include "descedit/writer.h"
#include "imagehelpers.h"

namespace {

using namespace descedittest;
namespace key = console::key;

int envnumber(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::atoi(v) : fallback;
}

// The non-blank cells of the image in reading order, each as character and colour.
std::vector<imagecell> textof(const editimage& img) {
  std::vector<imagecell> cells;
  for (int n = 0; n < imagecells; ++n)
    if (img.ch(n) != ' ') cells.push_back(img.at(n));
  return cells;
}

// The words of the image in reading order: runs of non-blanks, a row end separating them
// unless the row ends inside a word (a split: its last word goes on at the start of the next
// row).
std::vector<std::string> wordsof(const editimage& img) {
  std::vector<std::string> words;
  std::string word;
  for (int r = 0; r < imagerows; ++r) {
    int length = imagecols;
    while (length > 0 && img.ch(r * imagecols + length - 1) == ' ') --length;
    for (int c = 0; c < length; ++c) {
      const std::uint8_t ch = img.ch(r * imagecols + c);
      if (ch != ' ') {
        word.push_back(static_cast<char>(ch));
      } else if (!word.empty()) {
        words.push_back(word);
        word.clear();
      }
    }
    if (img.end(r) != rowend::split && !word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// How two sequences differ around one place: after their common start and common end, a
// middle of `gone` elements of `before` became `came` elements of `after`.
template <class T>
struct difference {
  std::size_t start = 0;
  std::size_t gone = 0;
  std::size_t came = 0;
};

template <class T>
difference<T> differ(const std::vector<T>& before, const std::vector<T>& after) {
  difference<T> d;
  const std::size_t shorter = std::min(before.size(), after.size());
  while (d.start < shorter && before[d.start] == after[d.start]) ++d.start;
  std::size_t end = 0;
  while (end < shorter - d.start && before[before.size() - 1 - end] == after[after.size() - 1 - end]) ++end;
  d.gone = before.size() - d.start - end;
  d.came = after.size() - d.start - end;
  return d;
}

// A random description: paragraphs of random words, some indented, some as one long line,
// some with words longer than a row, blank lines between some, colours in runs.
struct description {
  std::string text;
  std::string colors;
};

description randomdescription(std::mt19937& gen) {
  auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
  description d;
  std::uint8_t color = 11;
  int rows = 0;
  const int target = 1 + pick(19);
  while (rows < target) {
    const int width = pick(4) == 0 ? 200 : 40 + pick(40);  // 200: the paragraph as one long line
    std::string line = pick(3) == 0 ? std::string(static_cast<std::size_t>(1 + pick(4)), ' ') : "";
    const int words = 3 + pick(25);
    for (int w = 0; w < words; ++w) {
      const int len = pick(40) == 0 ? 70 + pick(30) : 1 + pick(10);
      std::string word;
      for (int k = 0; k < len; ++k) word.push_back(static_cast<char>("abcdefghijklmnopqrstuvwxyz.,&"[pick(29)]));
      const std::string gap = pick(8) == 0 ? "  " : " ";
      if (!line.empty() && line.find_first_not_of(' ') != std::string::npos &&
          static_cast<int>(line.size() + gap.size() + word.size()) > width) {
        d.text += line + "\n";
        rows += (static_cast<int>(line.size()) + imagecols - 1) / imagecols;
        line.clear();
      } else if (!line.empty() && line.find_first_not_of(' ') != std::string::npos) {
        line += gap;
      }
      line += word;
    }
    d.text += line + "\n";
    rows += (static_cast<int>(line.size()) + imagecols - 1) / imagecols;
    if (pick(3) == 0) {
      d.text += "\n";
      ++rows;
    }
  }
  for (char ch : d.text) {
    if (pick(12) == 0) color = static_cast<std::uint8_t>(1 + pick(15));
    d.colors.push_back(static_cast<char>(ch == '\n' ? 11 : color));
  }
  return d;
}

class keystream {
 public:
  explicit keystream(std::mt19937& g) : gen(g) {}
  std::uint16_t next() {
    const unsigned r = gen() % 100;
    if (r < 33) return letter();
    if (r < 43) return key::space;
    if (r < 45) return console::ascii_keycode(static_cast<unsigned char>(".,;!?-'"[gen() % 7]));
    if (r < 48) return desckey::ampersand;
    if (r < 54) return key::enter;
    if (r < 61) return key::backspace;
    if (r < 68) return key::del;
    if (r < 69) return key::ctrl_y;
    if (r < 72) return desckey::ctrl_r;
    if (r < 75) return desckey::ctrl_z;
    if (r < 77) return desckey::ctrl_u;
    if (r < 79) return key::ins;
    static constexpr std::uint16_t moves[] = {key::left, key::right, key::up,   key::down,      key::home,
                                              key::end,  key::pgup,  key::pgdn, key::ctrl_left, key::ctrl_right,
                                              key::right, key::down, key::left, key::up};
    return moves[gen() % std::size(moves)];
  }
  // The key after "&": a colour letter half of the time.
  std::uint16_t afterampersand() {
    if (gen() % 2 == 0) return console::ascii_keycode(static_cast<unsigned char>("bgcrmywKBGCRMYW&"[gen() % 16]));
    return next();
  }

 private:
  std::uint16_t letter() { return console::ascii_keycode(static_cast<unsigned char>("abcdefghijklmnopqrstuvwxyz"[gen() % 26])); }
  std::mt19937& gen;
};

bool ismove(std::uint16_t k) {
  switch (k) {
    case key::left: case key::right: case key::up: case key::down: case key::home: case key::end:
    case key::pgup: case key::pgdn: case key::ctrl_left: case key::ctrl_right: case key::ins:
      return true;
    default:
      return false;
  }
}

std::string picture(const editimage& img) {
  std::string out;
  for (int r = 0; r < imagerows; ++r) {
    out += rowtext(img, r) + "|";
    out += img.end(r) == rowend::typed ? "T" : img.end(r) == rowend::split ? "S" : "";
    out += "\n";
  }
  return out;
}

// What a key may do to the text: how many characters it may take away and bring, and how
// many words around one place it may change.
struct allowance {
  std::size_t gone, came;        // characters
  std::size_t wordsgone, wordscame;
  bool words = true;             // whether the word check applies
  bool rowsabove = true;         // whether rows above the cursor's row must stay as they were
};

allowance allowed(std::uint16_t k, const editstate& st) {
  const std::uint8_t ch = static_cast<std::uint8_t>(k & 0xFF);
  if (k == key::enter) return {0, 0, 1, 2};
  if (k == desckey::ctrl_r) return {0, 0, 0, 0, true, false};
  if (k == key::backspace || k == key::del) return {1, 0, 2, 1, true, k == key::del};
  if (k == key::ctrl_y) return {imagecols, 0, 0, 0, false};
  if (typingkey(k) && ch != ' ') return st.overwrite ? allowance{1, 1, 2, 2, false} : allowance{0, 1, 1, 1};
  if (k == key::space) return st.overwrite ? allowance{1, 0, 2, 2, false} : allowance{0, 0, 1, 2};
  return {0, 0, 0, 0};
}

struct runresult {
  std::string fault;
  int keys = 0;
};

runresult onerun(unsigned seed, int keycount) {
  std::mt19937 gen(seed);
  const description d = randomdescription(gen);
  editimage img(gen() % 2 == 0 ? 11 : 7);
  layoutimage(img, d.text, d.colors);
  editstate st;
  st.typingcolor = img.base;
  edithistory history(img);
  // The run as the oracle records it: the images after every change, the states around it.
  std::vector<editimage> images{img};
  std::vector<std::pair<editstate, editstate>> steps;
  std::size_t at = 0;
  // How the history groups keys: typing goes into the step of the typing before it while the
  // cursor is where that left it and no undo or redo came between, until a word begins.
  bool lasttyping = false, lastblank = false, sealed = false;
  const auto record = [&](const editimage& image, const editstate& from, const editstate& to, std::uint8_t typedch) {
    const bool merge = typedch != 0 && lasttyping && !sealed && at > 0 && !(lastblank && typedch != ' ') &&
                       from.curpos == steps[at - 1].second.curpos && from.afterrowend == steps[at - 1].second.afterrowend;
    images.resize(at + 1);
    steps.resize(at);
    if (merge) {
      images[at] = image;
      steps[at - 1].second = to;
    } else {
      images.push_back(image);
      steps.emplace_back(from, to);
      ++at;
    }
    lasttyping = typedch != 0;
    lastblank = typedch == ' ';
    sealed = false;
  };
  keystream ks(gen);
  runresult result;
  // The text and words of the image as it stands, kept from key to key.
  std::vector<imagecell> text = textof(img);
  std::vector<std::string> wordlist = wordsof(img);
  for (int i = 0; i < keycount; ++i) {
    const bool choosing = st.ampersand == editstate::choice::choosing;
    const std::uint16_t k = choosing ? ks.afterampersand() : ks.next();
    const std::uint8_t ch = static_cast<std::uint8_t>(k & 0xFF);
    const editimage before = img;
    const editstate stbefore = st;
    // After "&", a key that chooses no colour types the "&" first: what the key itself does is
    // measured from there.
    const bool chose = choosing && typingkey(k) && (ch == '&' || choicecolor(ch) != 0);
    editimage base = before;
    editstate stbase = stbefore;
    stbase.ampersand = editstate::choice::none;
    if (stbase.markercountdown > 0) --stbase.markercountdown;
    if (choosing && !chose) {
      editstate from = stbase;
      from.markercountdown = stbefore.markercountdown;
      if (outputchar(base, stbase.overwrite, stbase, '&', static_cast<std::uint8_t>(stbase.typingcolor)) >= 0 && !(base == before))
        record(base, from, stbase, '&');
    }
    editkey(img, st, k, &history);
    ++result.keys;
    std::ostringstream fault;
    auto fail = [&](const std::string& what) {
      fault << what << "\nseed " << seed << ", key " << i << ": " << std::hex << k << std::dec << (choosing ? " after &" : "")
            << ", cursor " << stbefore.curpos << " overwrite " << stbefore.overwrite << " markercountdown "
            << stbefore.markercountdown << "\nbefore\n" << picture(before) << "after\n" << picture(img);
      result.fault = fault.str();
    };
    if (!viewholdscursor(st)) fail("the cursor left the view");
    if (!result.fault.empty()) return result;

    const bool changed = !(img == base);
    if (!(base == before)) {
      text = textof(base);
      wordlist = wordsof(base);
    }
    std::vector<imagecell> textbefore;
    std::vector<std::string> wordsbefore;
    if (changed) {
      textbefore = std::exchange(text, textof(img));
      wordsbefore = std::exchange(wordlist, wordsof(img));
    }
    if (k == desckey::ctrl_z || k == desckey::ctrl_u) {
      const bool undo = k == desckey::ctrl_z;
      if (undo ? at == 0 : at + 1 == images.size()) {
        if (changed) fail("undo or redo with nothing to do changed something");
      } else {
        at = undo ? at - 1 : at + 1;
        sealed = true;
        const editstate& expected = undo ? steps[at].first : steps[at - 1].second;
        if (!(img == images[at])) fail("undo or redo gave another image");
        else if (st.curpos != expected.curpos || st.topleft != expected.topleft || st.typingcolor != expected.typingcolor)
          fail("undo or redo gave another cursor, view or colour");
      }
      if (!result.fault.empty()) return result;
      continue;
    }
    if (changed) record(img, stbase, st, typingkey(k) ? ch : 0);

    if (before.ch(lastcell) == ' ' && img.ch(lastcell) != ' ') {
      fail("text came into the last cell");
    } else if (chose) {
      if (!(img == before)) fail("a colour choice changed the image");
    } else if (ismove(k) || k == key::tab || k == key::esc || k == desckey::ampersand) {
      if (changed) fail("a movement key or \"&\" changed the image");
    } else if (!changed) {
      // Keys that change the image whenever they act; the others may act on blanks (a
      // blank row inserted among blank rows, a letter written over itself) and move the
      // cursor only.
      const bool inserting = typingkey(k) && ch != ' ' && !stbase.overwrite;
      const bool mustchange = inserting || k == key::del || k == desckey::ctrl_r;
      if (mustchange && stbefore.ampersand == editstate::choice::none && !(st == stbefore)) fail("a key that could not act changed the state or the countdown");
    } else {
      const allowance a = allowed(k, stbase);
      const difference<imagecell> dc = differ(textbefore, text);
      if (dc.gone > a.gone || dc.came > a.came) {
        fail("characters lost or made: " + std::to_string(dc.gone) + " gone, " + std::to_string(dc.came) + " came");
      } else if (a.words) {
        const difference<std::string> dw = differ(wordsbefore, wordlist);
        if (dw.gone > a.wordsgone || dw.came > a.wordscame)
          fail("words run together or split: " + std::to_string(dw.gone) + " became " + std::to_string(dw.came));
      }
      if (result.fault.empty() && a.rowsabove) {
        const int row = std::min<int>(stbase.curpos / imagecols, st.curpos / imagecols);
        // Backspace in column 0 joins the cursor's row to the one above; after a blank typed
        // at a row's end the cursor stands past that row.
        const int keep = (k == key::backspace && stbase.curpos % imagecols == 0) || stbase.afterrowend ? row - 1 : row;
        for (int r = 0; r < keep && result.fault.empty(); ++r)
          if (rowtext(base, r) != rowtext(img, r) || colors(base, r * imagecols, imagecols) != colors(img, r * imagecols, imagecols))
            fail("a row above the edit changed: " + std::to_string(r));
      }
    }
    if (!result.fault.empty()) return result;
  }
  return result;
}

TEST(randomedits, nokeylosesduplicatesorreorderstext) {
  const int runs = envnumber("QUELMAR_DESCEDIT_RUNS", 100);
  const int first = envnumber("QUELMAR_DESCEDIT_SEED", 1);
  long keys = 0;
  for (int run = 0; run < runs; ++run) {
    const runresult r = onerun(static_cast<unsigned>(first + run), 300);
    keys += r.keys;
    ASSERT_EQ(r.fault, "") << "run " << run;
  }
  RecordProperty("keys", std::to_string(keys));
  std::printf("%d runs, %ld keys, clean\n", runs, keys);
}

}  // namespace
