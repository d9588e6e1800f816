// The pages in a real browser: the program writes the map, the zone's page and an atlas of a
// small world, headless Chromium renders each; the DOM it builds has every room and no link
// to an anchor that does not exist, and its screenshot shows the map (its boxes' fills), not
// a blank page.
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "pages.h"

namespace {

using pages::exitspec;
using pages::room;

// The browser: Debian's package installs it as chromium.
std::string browser() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (access(path, X_OK) == 0) return path;
  return "";
}

std::string shellquoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs a shell command; its standard output, and its exit code in code.
std::string runcommand(const std::string& command, int& code) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    code = -1;
    return out;
  }
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// A decoded screenshot, RGB.
struct picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  // Pixels of exactly this colour.
  int count(std::uint32_t colour) const {
    int n = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
      if ((std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]) == colour) ++n;
    return n;
  }
};

picture readpng(const std::filesystem::path& path) {
  picture p;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
  image.format = PNG_FORMAT_RGB;
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  return p;
}

class browser_test : public pages::scratch {
 protected:
  void SetUp() override {
    scratch::SetUp();
    chromium = browser();
    ASSERT_FALSE(chromium.empty()) << "no chromium: scripts/setup.sh installs it";
    wld = dir / "wld";
    std::filesystem::create_directories(wld);
    std::filesystem::copy_file(std::filesystem::path(QUELMAR_SOURCE_DIR) / "examples" / "30.wld", wld / "30.wld");
    pages::writefile(wld / "29.wld", room(2950, "The Far Shore", "A shingle beach faces the river.\n", 2, {{0, 3001}}) + "$\n");
    pages::writefile(wld / "31.wld", room(3105, "The Weir", "Water pours over a stone weir.\n", 6, {{3, 3015}}) + "$\n");
  }

  // Chromium's flags: headless, nothing fetched or started beside the page, a profile of its own.
  std::string flags() {
    std::string f = shellquoted(chromium) +
                    " --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking"
                    " --disable-component-update --disable-sync --hide-scrollbars --user-data-dir=" +
                    shellquoted((dir / ("profile" + std::to_string(profiles++))).string());
    if (geteuid() == 0) f += " --no-sandbox";
    return f;
  }
  std::string dumpdom(const std::filesystem::path& page) {
    int code = 0;
    const std::string dom = runcommand(flags() + " --dump-dom " + shellquoted("file://" + page.string()) + " 2>/dev/null", code);
    EXPECT_EQ(code, 0) << page;
    return dom;
  }
  picture screenshot(const std::filesystem::path& page) {
    const std::filesystem::path shot = dir / (page.filename().string() + ".png");
    int code = 0;
    runcommand(flags() + " --window-size=1200,900 --screenshot=" + shellquoted(shot.string()) + " " +
                   shellquoted("file://" + page.string()) + " >/dev/null 2>&1",
               code);
    EXPECT_EQ(code, 0) << page;
    return readpng(shot);
  }
  int quelmar(const std::string& args) {
    int code = 0;
    runcommand(shellquoted(QUELMAR_BINARY) + " " + args + " 2>&1", code);
    return code;
  }
  // The map is on the screen: the boxes of the City rooms (#d4d4dc), their numbers and lines
  // (dark pixels), not the white of an empty page.
  static void showsmap(const picture& p, const std::string& what) {
    ASSERT_GT(p.width, 0) << what << ": no screenshot";
    EXPECT_GT(p.count(0xd4d4dc), 3 * 5000) << what << ": the City rooms' boxes are not shown";
    int dark = 0;
    for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3)
      if (p.rgb[i] < 80 && p.rgb[i + 1] < 80 && p.rgb[i + 2] < 80) ++dark;
    EXPECT_GT(dark, 2000) << what << ": no numbers or lines drawn";
  }

  std::string chromium;
  std::filesystem::path wld;
  int profiles = 0;
};

// The rooms of examples/30.wld.
std::set<std::string> rooms30() {
  std::set<std::string> ids;
  for (int v = 3001; v <= 3020; ++v)
    if (v != 3013) ids.insert("r" + std::to_string(v));
  return ids;
}

// The ids of a DOM and its links that lead to none of them (links to other pages left aside).
std::vector<std::string> unresolved(xmlDoc* doc, const std::set<std::string>& ids) {
  std::vector<std::string> broken;
  for (const std::string& href : pages::values(doc, "//*[@href]/@href"))
    if (href.rfind('#', 0) == 0 && ids.count(href.substr(1)) == 0) broken.push_back(href);
  return broken;
}

std::set<std::string> idsof(xmlDoc* doc) {
  const auto ids = pages::values(doc, "//*[@id]/@id");
  return {ids.begin(), ids.end()};
}

TEST_F(browser_test, TheMapPictureIsDrawn) {
  const std::filesystem::path svg = dir / "30.svg";
  ASSERT_EQ(quelmar("--map " + shellquoted((wld / "30.wld").string()) + " " + shellquoted(svg.string())), 0);
  const pages::document doc = pages::parsexml(pages::readfile(svg));
  ASSERT_TRUE(doc) << "not well-formed";
  EXPECT_EQ(pages::values(doc.get(), "//s:text[@class='num']", pages::svgns).size(), rooms30().size());
  showsmap(screenshot(svg), "30.svg");
}

TEST_F(browser_test, TheZonePageHasEveryRoomAndItsLinksResolve) {
  const std::filesystem::path html = dir / "30.html";
  ASSERT_EQ(quelmar("--map " + shellquoted((wld / "30.wld").string()) + " " + shellquoted(html.string())), 0);
  const pages::document dom = pages::parsehtml(dumpdom(html));
  ASSERT_TRUE(dom);
  const auto entries = pages::values(dom.get(), "//section[@class='room']/@id");
  EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()), rooms30());
  const std::set<std::string> ids = idsof(dom.get());
  EXPECT_EQ(unresolved(dom.get(), ids), std::vector<std::string>{});
  EXPECT_EQ(pages::values(dom.get(), "//*[local-name()='g'][@class='room']").size(), rooms30().size());
  // The browser found no code characters left: "&Ybrass bell&C" shows as a yellow "brass bell".
  const auto description = pages::values(dom.get(), "//section[@id='r3001']/pre[1]");
  ASSERT_EQ(description.size(), 1u);
  EXPECT_EQ(description[0].find("&Y"), std::string::npos);
  EXPECT_NE(description[0].find("A\nbrass bell hangs"), std::string::npos) << description[0];
  showsmap(screenshot(html), "30.html");
}

TEST_F(browser_test, TheAtlasPagesLinkAcrossZones) {
  const std::filesystem::path out = dir / "atlas";
  ASSERT_EQ(quelmar("--atlas " + shellquoted(wld.string()) + " " + shellquoted(out.string())), 0);
  std::map<std::string, std::set<std::string>> ids;
  std::map<std::string, std::vector<std::string>> links;
  for (const char* page : {"index.html", "29.html", "30.html", "31.html"}) {
    const pages::document dom = pages::parsehtml(dumpdom(out / page));
    ASSERT_TRUE(dom) << page;
    ids[page] = idsof(dom.get());
    links[page] = pages::values(dom.get(), "//*[@href]/@href");
  }
  EXPECT_EQ(pages::values(pages::parsehtml(dumpdom(out / "index.html")).get(), "//table[@class='zones']/tbody/tr").size(), 3u);
  int across = 0;
  for (const auto& [page, hrefs] : links)
    for (const std::string& href : hrefs) {
      const std::size_t hash = href.find('#');
      const std::string target = hash == 0 ? page : href.substr(0, hash);
      ASSERT_EQ(ids.count(target), 1u) << page << " links to " << href << ", a page the atlas does not have";
      if (hash != std::string::npos)
        EXPECT_EQ(ids[target].count(href.substr(hash + 1)), 1u) << page << " links to " << href;
      if (hash != std::string::npos && target != page) ++across;
    }
  // 2950 north to 3001 and back south, 3015 east to 3105 and back west: each on both the map
  // and the room's entry.
  EXPECT_EQ(across, 8);
  showsmap(screenshot(out / "30.html"), "atlas 30.html");
  // The index's map of the zones: three boxes of its own light blue.
  EXPECT_GT(screenshot(out / "index.html").count(0xd4e4f4), 3 * 3000);
}

}  // namespace
