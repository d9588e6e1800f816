// The zone's page and the atlas: every room has its entry, every link leads to an anchor that
// exists (on its own page or another zone's), the texts are shown in their colours with no
// code characters, and the index lists every zone.
#include "export/zonepage.h"

#include <gtest/gtest.h>

#include "export/atlas.h"
#include "pages.h"

namespace {

using pages::exitspec;
using pages::room;

// A link's file name with its percent-encoded bytes decoded.
std::string decoded(const std::string& href) {
  std::string out;
  for (std::size_t i = 0; i < href.size(); ++i) {
    if (href[i] == '%' && i + 2 < href.size()) {
      out += static_cast<char>(std::stoi(href.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += href[i];
    }
  }
  return out;
}

// The links of a page that do not lead to an anchor: "#id" on the page, "page.html#id" in
// directory dir, "page.html" a file there.
std::vector<std::string> brokenlinks(const std::filesystem::path& dir, const std::string& pagename,
                                     std::map<std::string, std::set<std::string>>& anchors) {
  const auto idsof = [&](const std::string& name) -> const std::set<std::string>* {
    auto it = anchors.find(name);
    if (it == anchors.end()) {
      if (!std::filesystem::exists(dir / name)) return nullptr;
      const pages::document doc = pages::parsehtml(pages::readfile(dir / name));
      const auto ids = pages::values(doc.get(), "//*[@id]/@id");
      it = anchors.emplace(name, std::set<std::string>(ids.begin(), ids.end())).first;
    }
    return &it->second;
  };
  std::vector<std::string> broken;
  const pages::document doc = pages::parsehtml(pages::readfile(dir / pagename));
  for (const std::string& href : pages::values(doc.get(), "//*[@href]/@href")) {
    const std::size_t hash = href.find('#');
    const std::string file = hash == 0 ? pagename : decoded(href.substr(0, hash));
    const std::set<std::string>* ids = idsof(file);
    if (ids == nullptr || (hash != std::string::npos && ids->count(href.substr(hash + 1)) == 0)) broken.push_back(href);
  }
  return broken;
}

class zonepage_test : public pages::scratch {
 protected:
  void SetUp() override {
    scratch::SetUp();
    wld = dir / "wld";
    pages::writefile(wld / "30.wld",
                     room(3000, "Ferry Landing",
                          "Planks creak.  A &Ybrass bell&C hangs here,\nand a &rred&C flag.\n", 1,
                          {{0, 3001, "The lane climbs north.\n"}, {2, 3100}, {3, 4000}, {4, -1}}, "8", false,
                          "E\nbell brass~\nIt says &R\"RING TWICE\"&w.\n~\n") +
                         room(3001, "Lantern Lane", "Lanterns.\n", 1, {{2, 3000}, {1, 3002}}, "1024") +
                         room(3002, "Toll House", "A toll house.\n", 0) + "$\n");
    pages::writefile(wld / "31.wld", room(3100, "The Far Shore", "Shingle.\n", 2, {{0, 3000}}) + "$\n");
    pages::writefile(dir / "zon" / "30.zon", "#30\nMarrowford~\n3000 3099 30 2\nS\n$\n");
    pages::writefile(dir / "zon" / "31.zon", "#31\nThe Far Shore~\n3100 3199 30 2\nS\n$\n");
  }
  std::filesystem::path wld;
};

TEST_F(zonepage_test, ThePageHasEveryRoomAndItsLinksLeadToTheirEntries) {
  tworld world;
  world.open(wld.string());
  const int zone = world.zoneoffile("30.wld");
  ASSERT_GE(zone, 0);
  pages::writefile(dir / "30.html", zonepagehtml(world, zone));
  const pages::document doc = pages::parsehtml(pages::readfile(dir / "30.html"));
  ASSERT_TRUE(doc);
  const auto entries = pages::values(doc.get(), "//section[@class='room']/@id");
  EXPECT_EQ(entries, (std::vector<std::string>{"r3000", "r3001", "r3002"}));
  std::map<std::string, std::set<std::string>> anchors;
  EXPECT_EQ(brokenlinks(dir, "30.html", anchors), std::vector<std::string>{});
  // Each room on the map links to its entry; 3001's exits link on to 3002 and back to 3000.
  const auto maplinks = pages::values(doc.get(), "//*[local-name()='g'][@class='room']/*[local-name()='a']/@href");
  EXPECT_EQ(maplinks, (std::vector<std::string>{"#r3000", "#r3001", "#r3002"}));
  EXPECT_EQ(pages::values(doc.get(), "//section[@id='r3001']//ul[@class='exits']//a/@href"),
            (std::vector<std::string>{"#r3002", "#r3000"}));  // east, then south
  // A page alone has no page of zone 31 to link to: the room is named, with its zone.
  const auto exits = pages::values(doc.get(), "//section[@id='r3000']//ul[@class='exits']/li");
  ASSERT_EQ(exits.size(), 4u);
  EXPECT_NE(exits[1].find("3100 The Far Shore in zone 31 (31.wld)"), std::string::npos) << exits[1];
  EXPECT_NE(exits[2].find("4000, a room that exists nowhere"), std::string::npos) << exits[2];
  EXPECT_NE(exits[3].find("leads nowhere"), std::string::npos) << exits[3];
  EXPECT_EQ(pages::values(doc.get(), "//section[@id='r3000']//p[@class='facts']"),
            std::vector<std::string>{"Sector: CITY \u00B7 Flags: INDOORS"});
  EXPECT_EQ(pages::values(doc.get(), "//section[@id='r3001']//p[@class='facts']")[0],
            "Sector: CITY \u00B7 Flags: GODROOM");
}

TEST_F(zonepage_test, TextsAreInTheirColoursWithoutTheirCodes) {
  tworld world;
  world.open(wld.string());
  const int zone = world.zoneoffile("30.wld");
  ASSERT_GE(zone, 0);
  const pages::document doc = pages::parsehtml(zonepagehtml(world, zone));
  ASSERT_TRUE(doc);
  const auto texts = pages::values(doc.get(), "//section[@id='r3000']/pre");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "Planks creak.  A brass bell hangs here,\nand a red flag.\n");
  // Yellow is colour 14, red 4; the rest is the description's own colour, without a span.
  EXPECT_EQ(pages::values(doc.get(), "//section[@id='r3000']/pre/span[@class='c14']"),
            std::vector<std::string>{"brass bell"});
  EXPECT_EQ(pages::values(doc.get(), "//section[@id='r3000']/pre/span[@class='c4']"), std::vector<std::string>{"red"});
  EXPECT_EQ(pages::values(doc.get(), "//section[@id='r3000']//dd/pre/span[@class='c12']"),
            std::vector<std::string>{"\"RING TWICE\""});
  EXPECT_EQ(pages::values(doc.get(), "//section[@id='r3000']//dt"), std::vector<std::string>{"bell brass"});
  EXPECT_EQ(pages::values(doc.get(), "//section[@id='r3000']//li[1]/pre"), std::vector<std::string>{"The lane climbs north.\n"});
}

TEST_F(zonepage_test, TbamudsCodesAreColoursToo) {
  // tbaMUD's form (six-field flags lines) takes its "@" codes: @R red, @n normal, @@ an "@";
  // a background (@0) and a 256-colour code (@[F520]) the page cannot show are left out.
  pages::writefile(wld / "40.wld",
                   room(4000, "The @@ Inn", "The @Rred@n door, a @0dark@n nook, @[F520]gold@n, @@ sign.\n", 0, {},
                        "0", true, "E\nsign~\nIt reads @YWELCOME@n.\n~\n") +
                       "$\n");
  tworld world;
  world.open(wld.string());
  const int zone = world.zoneoffile("40.wld");
  ASSERT_GE(zone, 0);
  ASSERT_TRUE(world.zones[static_cast<std::size_t>(zone)].read()) << world.zones[static_cast<std::size_t>(zone)].messages;
  const pages::document doc = pages::parsehtml(zonepagehtml(world, zone));
  ASSERT_TRUE(doc);
  EXPECT_EQ(pages::values(doc.get(), "//section[@id='r4000']/pre"),
            std::vector<std::string>{"The red door, a dark nook, gold, @ sign.\n"});
  EXPECT_EQ(pages::values(doc.get(), "//section[@id='r4000']/pre/span[@class='c12']"), std::vector<std::string>{"red"});
  EXPECT_EQ(pages::values(doc.get(), "//section[@id='r4000']//dd/pre/span[@class='c14']"),
            std::vector<std::string>{"WELCOME"});
}

TEST_F(zonepage_test, TheAtlasLinksEveryPageAndEveryExitAcrossZones) {
  pages::writefile(wld / "32.wld", "#3200\nBroken~\nno end\n");
  tworld world;
  world.open(wld.string(), std::nullopt, true);
  ASSERT_EQ(world.zones.size(), 3u);
  const std::filesystem::path out = dir / "atlas" / "deeper";
  EXPECT_EQ(writeatlas(world, out.string()), "");
  EXPECT_TRUE(std::filesystem::exists(out / "30.html"));
  EXPECT_TRUE(std::filesystem::exists(out / "31.html"));
  EXPECT_FALSE(std::filesystem::exists(out / "32.html")) << "a zone that cannot be read has no page";
  std::map<std::string, std::set<std::string>> anchors;
  for (const char* page : {"index.html", "30.html", "31.html"})
    EXPECT_EQ(brokenlinks(out, page, anchors), std::vector<std::string>{}) << page;

  const pages::document zone30 = pages::parsehtml(pages::readfile(out / "30.html"));
  EXPECT_EQ(pages::values(zone30.get(), "//section[@id='r3000']//li[2]/a/@href"), std::vector<std::string>{"31.html#r3100"});
  const pages::document zone31 = pages::parsehtml(pages::readfile(out / "31.html"));
  EXPECT_EQ(pages::values(zone31.get(), "//section[@id='r3100']//li[1]/a/@href"), std::vector<std::string>{"30.html#r3000"});
  EXPECT_EQ(pages::values(zone31.get(), "//*[local-name()='text'][@class='ol']/ancestor::*[local-name()='a'][1]/@href"),
            std::vector<std::string>{"30.html#r3000"}) << "the stub on the map links across too";

  const pages::document index = pages::parsehtml(pages::readfile(out / "index.html"));
  const auto rows = pages::values(index.get(), "//table[@class='zones']/tbody/tr");
  ASSERT_EQ(rows.size(), 3u);
  const auto cells = [&](int row) {
    return pages::values(index.get(), "//table[@class='zones']/tbody/tr[" + std::to_string(row) + "]/td");
  };
  EXPECT_EQ(cells(1), (std::vector<std::string>{"30", "30.wld", "Marrowford", "3000\u20133099", "3", "31"}));
  EXPECT_EQ(cells(2), (std::vector<std::string>{"31", "31.wld", "The Far Shore", "3100\u20133199", "1", "30"}));
  EXPECT_EQ(cells(3)[4], "cannot be read");
  // The zones' map: a box for each, one line between the two that lead into each other.
  EXPECT_EQ(pages::values(index.get(), "//*[local-name()='g'][@class='zone']").size(), 3u);
  EXPECT_EQ(pages::values(index.get(), "//*[local-name()='svg'][@class='zonegraph']//*[local-name()='line']").size(), 1u);
}

TEST_F(zonepage_test, PagesOfZoneFilesWithAnyNameAreLinkedByThem) {
  // An index naming files as a world may: one called index, one with a "#" and a "%" (the servers read names up to a blank).
  std::filesystem::rename(wld / "30.wld", wld / "index.wld");
  std::filesystem::rename(wld / "31.wld", wld / "shore#2%.wld");
  pages::writefile(wld / "index", "index.wld\nshore#2%.wld\n$\n");
  tworld world;
  world.open(wld.string(), std::nullopt, true);
  ASSERT_EQ(world.zones.size(), 2u);
  const std::filesystem::path out = dir / "atlas";
  EXPECT_EQ(writeatlas(world, out.string()), "");
  EXPECT_TRUE(std::filesystem::exists(out / "index.wld.html")) << "the atlas's index.html is its own";
  EXPECT_TRUE(std::filesystem::exists(out / "shore#2%.html"));
  std::map<std::string, std::set<std::string>> anchors;
  for (const char* page : {"index.html", "index.wld.html", "shore#2%.html"})
    EXPECT_EQ(brokenlinks(out, page, anchors), std::vector<std::string>{}) << page;
  const pages::document index = pages::parsehtml(pages::readfile(out / "index.html"));
  EXPECT_EQ(pages::values(index.get(), "//table[@class='zones']//td[2]/a/@href"),
            (std::vector<std::string>{"index.wld.html", "shore%232%25.html"}));
}

}  // namespace
