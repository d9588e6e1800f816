// Keys of the description editor on its edit image: the slowest typing key (an insertion at
// cell 0 of a full image, whose paragraph re-wraps down to the last row), Enter and the Del
// join on a full image, Ctrl+R on a paragraph of 19 rows, and the average key of a scripted
// editing session with its undo history, against one copy of the edit image and against a
// thousandth of a 60 Hz frame. Image cells are 0-based.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "descedit/editimage.h"
#include "descedit/editkeys.h"
#include "descedit/history.h"
#include "figures.h"

namespace {

namespace key = console::key;

std::uint16_t keyof(char c) { return console::ascii_keycode(static_cast<unsigned char>(c)); }

// Lines of exactly `width` characters of words (width <= 79), so that a row of the image ends
// in column width - 1.
std::string fullline(int width, int seed) {
  static const char* const words[] = {"stone", "arch", "of", "the", "old", "keep", "where", "rain",
                                      "falls", "on", "moss", "and", "iron", "gates", "rust", "slowly"};
  std::string line;
  unsigned s = static_cast<unsigned>(seed) * 7u + 3u;
  while (static_cast<int>(line.size()) < width) {
    s = s * 1103515245u + 12345u;
    if (!line.empty()) line += ' ';
    line += words[(s >> 16) % 16];
  }
  line.resize(static_cast<std::size_t>(width));
  if (line.back() == ' ') line.back() = 'x';
  return line;
}

struct fixture {
  editimage img;
  editstate st;
};

// Rows 0-18 filled to column 78 (a row's end is as full as typing leaves it), row 19 empty;
// colours change every few cells. The first row ends in column firstwidth - 1.
fixture fullimage(int firstwidth) {
  std::string text, colors;
  for (int r = 0; r < imagerows - 1; ++r) {
    text += fullline(r == 0 ? firstwidth : 79, r);
    text += '\n';
  }
  for (std::size_t k = 0; k < text.size(); ++k) colors += static_cast<char>(text[k] == '\n' ? 11 : 1 + (k / 7) % 15);
  fixture f;
  layoutimage(f.img, text, colors);
  return f;
}

// Rows 0-18 of 60 columns, one paragraph: Ctrl+R packs it into fewer rows.
fixture shortrows() {
  std::string text;
  for (int r = 0; r < imagerows - 1; ++r) text += fullline(60, r) + "\n";
  fixture f;
  layoutimage(f.img, text, std::string(text.size(), '\x0B'));
  return f;
}

// One editing session as a builder types it: into an existing description, words typed in
// the middle of text, corrections with Backspace and Del, a colour choice, moves by word and
// row, a row broken and joined, overwrite mode, a row deleted.
std::vector<std::uint16_t> sessionkeys() {
  std::vector<std::uint16_t> k;
  auto type = [&](const char* s) {
    for (; *s; ++s) k.push_back(keyof(*s));
  };
  auto press = [&](std::initializer_list<std::uint16_t> codes) {
    for (std::uint16_t c : codes) k.push_back(c);
  };
  press({key::down, key::down, key::ctrl_right, key::ctrl_right, key::right});
  type("the heavy ");
  type("tmber");
  press({key::backspace, key::backspace, key::backspace, key::backspace});
  type("imber ");
  press({key::end, key::down, key::home});
  type("&R");
  type("Warning");
  type("&C");
  type(" runes are carved here. ");
  press({key::ctrl_left, key::ctrl_left, key::del, key::del, key::del});
  press({key::down, key::down, key::down, key::ctrl_right, key::enter});
  type("A new line starts here");
  press({key::up, key::end, key::del});
  press({key::pgdn, key::pgup, key::ins});
  type("over");
  press({key::ins, key::down, key::down, key::down, key::down, key::ctrl_y});
  press({key::left, key::left, key::left, key::backspace});
  type("and the wind howls");
  press({key::up, key::up, key::up, key::up, key::up, key::up, key::home});
  return k;
}

// A description of 12 lines of ordinary length to edit.
fixture sessionimage() {
  std::string text, colors;
  for (int r = 0; r < 12; ++r) {
    text += fullline(60 + (r * 7) % 19, r + 40);
    text += '\n';
  }
  for (std::size_t k = 0; k < text.size(); ++k) colors += static_cast<char>(text[k] == '\n' ? 11 : (k / 23) % 2 ? 14 : 11);
  fixture f;
  layoutimage(f.img, text, colors);
  return f;
}

// --- baselines ---

void BM_imagecopy(benchmark::State& state) {
  const fixture f = fullimage(79);
  std::uint8_t dest[2 * imagecells];
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.img.data());
    std::memcpy(dest, f.img.data(), sizeof dest);
    benchmark::DoNotOptimize(dest);
    benchmark::ClobberMemory();
  }
}

// What every key benchmark does besides the key: put the image and state back.
void BM_restore(benchmark::State& state) {
  const fixture start = fullimage(79);
  fixture f = start;
  for (auto _ : state) {
    f = start;
    benchmark::DoNotOptimize(&f);
    benchmark::ClobberMemory();
  }
}

// --- keys ---

void runkey(benchmark::State& state, const fixture& start, std::uint16_t k, bool view) {
  fixture f = start;
  for (auto _ : state) {
    f = start;
    editkey(f.img, f.st, k);
    if (view) console::puttext(1, 16, 80, 15 + viewrows, f.img.data() + 2 * f.st.topleft);
    benchmark::DoNotOptimize(&f);
    benchmark::ClobberMemory();
  }
}

void BM_insert0(benchmark::State& state) { runkey(state, fullimage(79), keyof('x'), false); }
void BM_insert0_view(benchmark::State& state) { runkey(state, fullimage(79), keyof('x'), true); }

void BM_enter0(benchmark::State& state) { runkey(state, fullimage(79), key::enter, false); }

void BM_deljoin(benchmark::State& state) {
  fixture start = fullimage(40);
  placecursor(start.st, 40);  // past the text of row 0: Del pulls row 1 up
  runkey(state, start, key::del, false);
}

void BM_reflow0(benchmark::State& state) { runkey(state, shortrows(), desckey::ctrl_r, false); }

// As the editing loop runs it: every key that changes the image recorded for undo.
void BM_session(benchmark::State& state) {
  const fixture start = sessionimage();
  const std::vector<std::uint16_t> keys = sessionkeys();
  fixture f = start;
  for (auto _ : state) {
    f = start;
    edithistory history(f.img);
    for (const std::uint16_t k : keys) {
      editkey(f.img, f.st, k, &history);
      console::puttext(1, 16, 80, 15 + viewrows, f.img.data() + 2 * f.st.topleft);
    }
    benchmark::DoNotOptimize(&f);
    benchmark::ClobberMemory();
  }
  state.counters["keys"] = static_cast<double>(keys.size());
}

// The keys must do what they are measured for, or the figures would mean nothing.
bool checkkeys() {
  bool ok = true;
  auto expect = [&](bool cond, const char* what) {
    if (!cond) {
      std::printf("key benchmark set-up is wrong: %s\n", what);
      ok = false;
    }
  };
  {
    fixture f = fullimage(79);
    const fixture before = f;
    editkey(f.img, f.st, keyof('x'));
    expect(f.img.ch(0) == 'x' && f.st.curpos == 1, "insertion at cell 0 was not made");
    int moved = 0;
    for (int n = 1; n < imagecells; ++n) moved += f.img.at(n) != before.img.at(n);
    expect(!f.img.rowempty(imagerows - 1), "insertion at cell 0 did not carry a word into row 19");
    expect(moved > imagecells / 2, "insertion at cell 0 did not move the rest of the text");
  }
  {
    fixture f = fullimage(79);
    editkey(f.img, f.st, key::enter);
    expect(f.img.rowempty(0) && f.st.curpos == 80 && !f.img.rowempty(imagerows - 1), "Enter at cell 0 did not move every row down");
  }
  {
    fixture f = fullimage(40);
    const std::uint8_t first = f.img.ch(80);
    placecursor(f.st, 40);
    editkey(f.img, f.st, key::del);
    expect(f.img.ch(40) == first, "Del past the text of row 0 did not join row 1");
  }
  {
    fixture f = shortrows();
    editkey(f.img, f.st, desckey::ctrl_r);
    expect(!f.img.rowempty(13) && f.img.rowempty(15), "Ctrl+R did not pack the paragraph into fewer rows");
  }
  {
    fixture f = sessionimage();
    const fixture before = f;
    const std::vector<std::uint16_t> keys = sessionkeys();
    for (const std::uint16_t k : keys) editkey(f.img, f.st, k);
    expect(!(f.img == before.img) && f.st.done == 0, "the session did not edit the image");
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  console::use_headless();
  if (!checkkeys()) return 1;

  const int reps = 7;
  for (auto* b : {benchmark::RegisterBenchmark("imagecopy", BM_imagecopy), benchmark::RegisterBenchmark("restore", BM_restore),
                  benchmark::RegisterBenchmark("insert0", BM_insert0), benchmark::RegisterBenchmark("insert0_view", BM_insert0_view),
                  benchmark::RegisterBenchmark("enter0", BM_enter0), benchmark::RegisterBenchmark("deljoin", BM_deljoin),
                  benchmark::RegisterBenchmark("reflow0", BM_reflow0),
                  benchmark::RegisterBenchmark("session", BM_session)})
    b->Repetitions(reps)->MinTime(0.05);

  bench::collector c(std::getenv("QUELMAR_BENCH_DETAIL"));
  benchmark::RunSpecifiedBenchmarks(&c);

  const double copy = c.median("imagecopy");
  const double restore = c.median("restore");
  const double frame = 1.0 / 60 / 1000;  // a thousandth of a 60 Hz frame
  const double sessionkeycount = static_cast<double>(sessionkeys().size());
  std::printf("Figure 2. Keys in the description editor (edit image 20 x 80, 3200 bytes)\n");
  std::printf("  baseline: one copy of the edit image (memcpy of 3200 bytes) %s; a thousandth of a 60 Hz frame %s\n",
              bench::duration(copy).c_str(), bench::duration(frame).c_str());
  std::printf("    %-46s %10s %12s %12s  %s\n", "", "time", "/ image copy", "/ frame/1000", "target < 1 frame/1000");
  struct row {
    const char* label;
    double t;
  } rows[] = {
      {"insertion at cell 0 of a full image", c.median("insert0") - restore},
      {"  the same with the view copied to the screen", c.median("insert0_view") - restore},
      {"Enter at cell 0 of a full image", c.median("enter0") - restore},
      {"Del joining rows on a full image", c.median("deljoin") - restore},
      {"Ctrl+R on a paragraph of 19 rows", c.median("reflow0") - restore},
      {"average key of the editing session", (c.median("session") - restore) / sessionkeycount},
  };
  for (const row& r : rows) {
    const bool met = r.t < frame;
    std::printf("    %-46s %10s %11.1fx %11.3fx  %s\n", r.label, bench::duration(r.t).c_str(), bench::ratio(r.t, copy),
                bench::ratio(r.t, frame), bench::verdict(met));
  }
  std::printf("  (%.0f keys in the session, each with the view copied to the screen model and recorded for undo;\n"
              "   the cost of putting the image back before each run, %s, is taken off every figure)\n",
              sessionkeycount, bench::duration(restore).c_str());
  return 0;
}
