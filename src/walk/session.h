// One editing session of the command screen: the zone, the one current room in it and the
// three screens. Whatever moves the builder (walking, goto, a list, the map, purge, the room
// editor's renumbering) sets the current room here, once; every screen reads it from here.
#pragma once

#include <cstdint>

#include "descedit/descedit.h"
#include "editor/editor.h"
#include "roomedit/roomedit.h"
#include "walk/mudenv.h"

class tsession : public tplace {
 public:
  tsession(wld_table& zone, std::int16_t znumber, std::int32_t startroom)
      : tplace(zone, znumber, startroom) {}
  tsession(const tsession&) = delete;
  tsession& operator=(const tsession&) = delete;

  tmudenv mudenv;      // the command screen
  tdescedit descedit;  // the description editor (rows 15-23)
  troomedit roomedit;  // the room editor
};
