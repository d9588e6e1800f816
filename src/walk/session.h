// One editing session of the command screen: the zone (of a world, or alone), the one current
// room in it and the three screens. Whatever moves the builder (walking, goto, a list, the
// map, purge, the room editor's renumbering) sets the current room here, once, and the current
// zone with it when the room is another zone's; every screen reads them from here.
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
  // Standing in zone z of a world (walking, goto and the lists go into its other zones).
  tsession(tworld& world, int z, std::int32_t startroom) : tplace(world, z, startroom) {}
  tsession(const tsession&) = delete;
  tsession& operator=(const tsession&) = delete;

  tmudenv mudenv;      // the command screen
  tdescedit descedit;  // the description editor (rows 15-23)
  troomedit roomedit;  // the room editor
};
