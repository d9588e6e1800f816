// What the export tests share: a scratch directory, zone records written as the servers'
// files write them, and the pages read back as documents (libxml2): SVG as XML, HTML as HTML.
#pragma once

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pages {

inline void writefile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string readfile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An exit: direction, target, and door flag with keywords.
struct exitspec {
  int direction;
  long target;
  std::string description = "";
};

// A room record in CircleMUD's three-field form ("zone flags sector"), or tbaMUD's six-field
// one.
inline std::string room(long vnum, const std::string& name, const std::string& description, int sector,
                        const std::vector<exitspec>& exits = {}, const std::string& flags = "0",
                        bool tbamud = false, const std::string& extras = "") {
  std::string out = "#" + std::to_string(vnum) + "\n" + name + "~\n" + description + "~\n" +
                    std::to_string(vnum / 100) + " " + (tbamud ? flags + " 0 0 0 " : flags + " ") + std::to_string(sector) + "\n";
  for (const exitspec& e : exits)
    out += "D" + std::to_string(e.direction) + "\n" + e.description + "~\n~\n0 -1 " + std::to_string(e.target) + "\n";
  out += extras;
  return out + "S\n";
}

// A scratch directory, removed afterwards.
class scratch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "quelmar-export-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

struct docfree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using document = std::unique_ptr<xmlDoc, docfree>;

// The text as XML, or null when it is not well-formed.
inline document parsexml(const std::string& text) {
  return document(xmlReadMemory(text.data(), static_cast<int>(text.size()), "map.svg", "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}
// The text as HTML (as a browser's DOM is written out).
inline document parsehtml(const std::string& text) {
  return document(htmlReadMemory(text.data(), static_cast<int>(text.size()), "page.html", "UTF-8",
                                 HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING));
}

// The string values of the nodes an XPath expression finds ("//*[@id]/@id").
inline std::vector<std::string> values(xmlDoc* doc, const std::string& xpath,
                                       const std::map<std::string, std::string>& namespaces = {}) {
  std::vector<std::string> out;
  if (doc == nullptr) return out;
  std::unique_ptr<xmlXPathContext, void (*)(xmlXPathContext*)> context(xmlXPathNewContext(doc), xmlXPathFreeContext);
  for (const auto& [prefix, uri] : namespaces)
    xmlXPathRegisterNs(context.get(), reinterpret_cast<const xmlChar*>(prefix.c_str()),
                       reinterpret_cast<const xmlChar*>(uri.c_str()));
  std::unique_ptr<xmlXPathObject, void (*)(xmlXPathObject*)> found(
      xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), context.get()), xmlXPathFreeObject);
  if (!found || found->nodesetval == nullptr) return out;
  for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
    xmlChar* text = xmlNodeGetContent(found->nodesetval->nodeTab[i]);
    out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    xmlFree(text);
  }
  return out;
}

inline const std::map<std::string, std::string> svgns = {{"s", "http://www.w3.org/2000/svg"}};

}  // namespace pages
