// A room of a zone in tbaMUD's "@" codes on the command screen: its description and its extra
// description in their colours, with no code glyphs; a code the program cannot show as it
// stands. Rows are 1-based screen rows.
#include <gtest/gtest.h>

#include "walkscreen.h"
#include "world/zonefile.h"

namespace {

using walktest::row;

const std::string gate =
    "#10300\n"
    "The Gate~\n"
    "A gate of @Diron@n bars, @0marked@n @@ @RKEEP OUT\n"
    "@YMind the dogs.@n\n"
    "~\n"
    "103 0 0 0 0 1\n"
    "E\n"
    "sign~\n"
    "It reads @Gwelcome@n.\n"
    "~\n"
    "S\n"
    "$~\n";

TEST(tbamudpage, DescriptionsShowInTheirColoursWithoutTheirCodes) {
  console::use_headless();
  logreset();
  twldfile file("103.wld");
  file.loadtext(gate);
  ASSERT_EQ(file.dialect, colordialect::tbamud);
  tmudenv env;
  troom* room = room_in(file.items, 0);
  ASSERT_NE(room, nullptr);
  look_at_item(*room, env);
  walktest::expectrows(4, {
                              row({{"A gate of ", 11},
                                   {"iron", 8},
                                   {" bars, @0marked @ ", 11},
                                   {"KEEP OUT", 12}}),
                              row({{"Mind the dogs.", 14}}),
                          });
  console::clrscr();
  look_at_item(*room->roomextra[0], env);
  int shown = 0;  // the row it went to, after the room's page
  for (int r = 1; r <= 23 && shown == 0; ++r)
    if (console::row_text(r).starts_with("It reads")) shown = r;
  ASSERT_NE(shown, 0);
  walktest::expectrows(shown, {row({{"It reads ", 7}, {"welcome", 10}, {".", 7}})});
}

}  // namespace
