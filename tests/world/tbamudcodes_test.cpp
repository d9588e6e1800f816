// tbaMUD's "@" colour codes: read into plain text, colours and marks, written back after an
// edit in tbaMUD's codes; the dialect a zone file is read in, and what its save writes.
#include <functional>
#include <random>

#include "world/format.h"
#include "world/worldtest.h"
#include "world/zonefile.h"

namespace {

using tbamudcodes = worldtest;

// text with its first `from` replaced by `to`.
std::string swapped(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The marks of a colour array, one character per text character: "k" a kept code's "@", "s" the
// base colour set by its own code, "." neither.
std::string marks(const colorarray& colors) {
  std::string out;
  if (!colors) return out;
  for (char c : *colors) {
    const auto b = static_cast<std::uint8_t>(c);
    out += (b & keptcode) ? 'k' : (b & setbycode) ? 's' : '.';
  }
  return out;
}

// Replaces the text from `at` on, `count` characters, by `with` in colour `color`: what typing
// over a stretch of a text in the description editor leaves.
std::function<void(std::string&, std::string&)> typed(std::size_t at, std::size_t count, std::string with,
                                                      std::uint8_t color) {
  return [=](std::string& text, std::string& colors) {
    text.replace(at, count, with);
    colors.replace(at, count, std::string(with.size(), static_cast<char>(color)));
  };
}

// Gives the characters from `at` on, `count` of them, colour `color` (their marks go).
std::function<void(std::string&, std::string&)> recoloured(std::size_t at, std::size_t count, std::uint8_t color) {
  return [=](std::string&, std::string& colors) {
    for (std::size_t k = at; k < at + count; ++k) colors[k] = static_cast<char>(color);
  };
}

struct textcase {
  const char* name;
  const char* marked;  // as the file has it
  std::uint8_t base;
  const char* plain;
  const char* colors;  // the shown colour of each character, one hex digit
  const char* marks;
  const char* rewritten;  // what the writer makes of it unchanged
  std::function<void(std::string&, std::string&)> edit;
  const char* edited;  // what the writer makes of it after the edit
};

const textcase cases[] = {
    {"a stock line: a colour and back to normal", "Everything in @RCAPITAL LETTERS@n is a command.\n", 11,
     "Everything in CAPITAL LETTERS is a command.\n", "BBBBBBBBBBBBBBCCCCCCCCCCCCCCCBBBBBBBBBBBBBBB",
     "............................................", "Everything in @RCAPITAL LETTERS@n is a command.\n",
     typed(0, 10, "All", 11), "All in @RCAPITAL LETTERS@n is a command.\n"},
    {"\"@@\" is one \"@\"; an \"@\" typed is written \"@@\"", "Mail @@ the inn.\n", 7, "Mail @ the inn.\n",
     "7777777777777777", "................", "Mail @@ the inn.\n", typed(5, 1, "@@", 7), "Mail @@@@ the inn.\n"},
    {"an unknown code is kept as it stands", "@0Dark ground@n and @lblinking@n.\n", 7,
     "@0Dark ground and @lblinking.\n", "777777777777777777777777777777", "k.................k...........",
     "@0Dark ground and @lblinking.\n", recoloured(2, 4, 12), "@0@RDark@n ground and @lblinking.\n"},
    {"a 256-colour code is kept, typing after it", "@[F520]Orange@n\n", 11, "@[F520]Orange\n",
     "BBBBBBBBBBBBBB", "k.............", "@[F520]Orange\n", typed(13, 0, " peel", 11), "@[F520]Orange peel\n"},
    {"a code at the end of a line, and an \"@\" last", "Exit sign@R\nCost 5@\n", 7, "Exit sign\nCost 5@\n",
     "7777777777CCCCCCC7", "................k.", "Exit sign\n@RCost 5@\n", typed(15, 1, "6", 14),
     "Exit sign\n@RCost @Y6@R@\n"},
    {"nested changes, the text ending in a colour", "@RRed @Ggreen@Y yellow\n@Bblue\n", 7,
     "Red green yellow\nblue\n", "CCCCAAAAAEEEEEEE799997", "......................",
     "@RRed @Ggreen@Y yellow\n@Bblue@n\n", recoloured(9, 7, 7), "@RRed @Ggreen@n yellow\n@Bblue@n\n"},
    {"the base colour set by its own code is no normal", "@CCyan@n sign\n", 11, "Cyan sign\n", "BBBBBBBBBB",
     "ssss......", "@CCyan@n sign\n", typed(0, 0, "Big ", 11), "Big @CCyan@n sign\n"},
    {"\"&\" is a character in tbaMUD's codes", "Rock &Roll @Wloud@n\n", 7, "Rock &Roll loud\n",
     "77777777777FFFF7", "................", "Rock &Roll @Wloud@n\n", recoloured(0, 4, 4), "@rRock@n &Roll @Wloud@n\n"},
    {"a kept code's \"@\" that a letter typed after it would make a colour is a literal",
     "@0x\n", 7, "@0x\n", "7777", "k...", "@0x\n", typed(1, 0, "R", 7), "@@R0x\n"},
    {"a \"~\" that would end the text keeps a code beside it", "~ is a tilde\n", 7, "~ is a tilde\n",
     "7777777777777", ".............", "@n~ is a tilde\n", typed(13, 0, "End ~\n", 7), "@n~ is a tilde\nEnd ~@n\n"},
};

TEST_F(tbamudcodes, readwriteandwriteafteranedit) {
  for (const textcase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.marked;
    colorarray colors = parsecolors(text, c.base, colordialect::tbamud);
    EXPECT_EQ(text, c.plain);
    EXPECT_EQ(hexcolors(colors), c.colors);
    EXPECT_EQ(marks(colors), c.marks);
    // The plain text alone, as find searches it, is the same.
    std::string stripped = c.marked;
    stripcolors(stripped, colordialect::tbamud);
    EXPECT_EQ(stripped, c.plain);
    EXPECT_EQ(reparsecolors(text, colors, c.base, colordialect::tbamud), c.rewritten);
    c.edit(text, *colors);
    const std::string edited = reparsecolors(text, colors, c.base, colordialect::tbamud);
    EXPECT_EQ(edited, c.edited);
    // It reads back as what was edited.
    std::string back = edited;
    const colorarray backcolors = parsecolors(back, c.base, colordialect::tbamud);
    EXPECT_EQ(back, text);
    EXPECT_EQ(hexcolors(backcolors), hexcolors(colors));
  }
  EXPECT_EQ(logtext(), "");
}

// What the reader gives the writer writes so that it reads back the same, for any text of
// codes, "@"s, "~"s and line ends; line breaks are always in the base colour.
TEST_F(tbamudcodes, roundtripoverrandomtexts) {
  std::mt19937 rng(20270104);
  const std::string alphabet = "@@@nRCwd0[ ~\n\n\rab&";
  std::uniform_int_distribution<int> length(0, 30);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
  for (int round = 0; round < 5000; ++round) {
    const std::uint8_t base = round % 2 ? 11 : 7;
    std::string marked;
    for (int n = length(rng); n > 0; --n) marked += alphabet[static_cast<std::size_t>(pick(rng))];
    std::string text = marked;
    const colorarray colors = parsecolors(text, base, colordialect::tbamud);
    for (std::size_t k = 0; k < text.size(); ++k) {
      if (text[k] == '\n') {
        ASSERT_EQ(static_cast<int>((*colors)[k]), base) << '"' << marked << '"';
      }
    }
    const std::string written = reparsecolors(text, colors, base, colordialect::tbamud);
    std::string back = written;
    const colorarray backcolors = parsecolors(back, base, colordialect::tbamud);
    ASSERT_EQ(back, text) << '"' << marked << "\" written \"" << written << '"';
    ASSERT_EQ(backcolors, colors) << '"' << marked << "\" written \"" << written << '"';
    ASSERT_EQ(reparsecolors(back, backcolors, base, colordialect::tbamud), written) << '"' << marked << '"';
  }
}

TEST_F(tbamudcodes, zonedialectbyform) {
  EXPECT_EQ(zonedialect(true), colordialect::tbamud);
  EXPECT_EQ(zonedialect(false), colordialect::ampersand);
}

// One room of tbaMUD's form with codes in every text, and the same in the three-field form
// with "&" codes.
const std::string tbamudzone =
    "#10300\n"
    "@RThe Gate@n~\n"
    "A gate of @Diron@n bars stands here.  Above it, in @Yyellow letters@n:\n"
    "@R __________\n"
    "@R|  KEEP OUT |@n\n"
    "~\n"
    "103 d 0 0 0 1\n"
    "D0\n"
    "The road goes @gnorth@n.\n"
    "~\n"
    "~\n"
    "0 0 10301\n"
    "E\n"
    "letters~\n"
    "They are painted @@ two feet high, in @Yyellow@n.\n"
    "~\n"
    "S\n"
    "$~\n";

const std::string ampersandzone =
    "#3010\n"
    "The Gate~\n"
    "A gate of &Kiron&C bars stands here, mail@inn.\n"
    "~\n"
    "30 d 1\n"
    "E\n"
    "letters~\n"
    "They are &Yyellow&w.\n"
    "~\n"
    "S\n"
    "$~\n";

class tbamudzones : public worldtest {
 protected:
  scratchdir dir;
};

TEST_F(tbamudzones, anunchangedzoneanditsunchangedtextsaresavedbyteforbyte) {
  dir.write("103.wld", tbamudzone);
  twldfile file(dir.path("103.wld"));
  file.load();
  EXPECT_EQ(file.dialect, colordialect::tbamud);
  EXPECT_EQ(logtext(), "");
  EXPECT_EQ(file.savetext(), tbamudzone);
  troom* room = room_at(file.items, 0);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->roomdescription.substr(0, 24), "A gate of iron bars stan");
  EXPECT_EQ(hexcolors(room->roomdescription_colors).substr(0, 16), "BBBBBBBBBB8888BB");
  // The room changed, its texts did not: they go out as their lines, "@R" again and all.
  room->sectortype = 2;
  EXPECT_EQ(file.savetext(), swapped(tbamudzone, "103 d 0 0 0 1", "103 d 0 0 0 2"));
  // The extra description edited: written in tbaMUD's codes, "@@" for its "@".
  troomextra& extra = *room->roomextra[0];
  extra.description.replace(0, 4, "Theyre");
  extra.description_colors->replace(0, 4, std::string(6, '\x07'));
  EXPECT_EQ(file.savetext(), swapped(swapped(tbamudzone, "103 d 0 0 0 1", "103 d 0 0 0 2"), "They are painted",
                                      "Theyre are painted"));
}

TEST_F(tbamudzones, athreefieldzonekeepsitsampersandcodes) {
  dir.write("30.wld", ampersandzone);
  twldfile file(dir.path("30.wld"));
  file.load();
  EXPECT_EQ(file.dialect, colordialect::ampersand);
  EXPECT_EQ(file.savetext(), ampersandzone);
  troom* room = room_at(file.items, 10);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->roomdescription, "A gate of iron bars stands here, mail@inn.\n");
  room->roomdescription.replace(2, 4, "door");
  EXPECT_EQ(file.savetext(), swapped(ampersandzone, "A gate of", "A door of"));
}

// A zone file is read in the dialect of its form, or in the one chosen before it is read.
TEST_F(tbamudzones, thedialectofthetextsandtheonechosen) {
  const std::string threefieldtbamud = swapped(tbamudzone, "103 d 0 0 0 1", "103 d 1");
  const std::string sixfieldampersand =
      swapped(swapped(ampersandzone, "30 d 1", "30 d 0 0 0 1"), "A gate of &K", "A &Ygate&C of &K");
  struct zonecase {
    const char* name;
    const std::string& text;
    std::optional<colordialect> chosen;
    colordialect dialect;
    const char* description;  // how it begins, read in that dialect
  };
  const zonecase zones[] = {
      // The form tells, not the codes: what a save writes must read the same again.
      {"three fields, tbaMUD's codes", threefieldtbamud, std::nullopt, colordialect::ampersand,
       "A gate of @Diron@n bars"},
      {"six fields, \"&\" codes", sixfieldampersand, std::nullopt, colordialect::tbamud, "A &Ygate&C of &Kiron&C bars"},
      {"three fields, chosen tbaMUD's codes", threefieldtbamud, colordialect::tbamud, colordialect::tbamud,
       "A gate of iron bars"},
      {"six fields, chosen \"&\"", tbamudzone, colordialect::ampersand, colordialect::ampersand,
       "A gate of @Diron@n bars"},
      {"three fields, chosen tbaMUD's", ampersandzone, colordialect::tbamud, colordialect::tbamud,
       "A gate of &Kiron&C bars"},
  };
  for (const auto& z : zones) {
    SCOPED_TRACE(z.name);
    logreset();
    twldfile file(dir.path("x.wld"));
    file.chosendialect = z.chosen;
    file.loadtext(z.text);
    EXPECT_EQ(file.dialect, z.dialect);
    EXPECT_EQ(file.savetext(), z.text);
    const troom* room = nullptr;
    for (int s = 0; s < worldsize && !room; ++s) room = room_at(file.items, s);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->forms.dialect, z.dialect);
    EXPECT_TRUE(room->roomdescription.starts_with(z.description)) << room->roomdescription;
  }
}

}  // namespace
