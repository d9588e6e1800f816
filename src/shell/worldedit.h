// The zones of a world edited in one run: each zone's lock, taken when the zone is first about
// to change (a zone nobody changes is never locked, backed up or written), the save of every
// changed zone at the end, and their rescue when the run cannot go on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "shell/zonelock.h"

class tworld;

class worldedit : public zoneguard {
 public:
  explicit worldedit(tworld& world);
  worldedit(const worldedit&) = delete;
  worldedit& operator=(const worldedit&) = delete;

  // Locks the zone's file for this run unless it holds it already; "" when the zone may be
  // changed, else why not: another run holds it ("31.wld is being edited by another run (pid
  // 4242)."), or its file is no longer what was read.
  std::string claim(int zone) override;
  // Lets the lock go again when the zone is as it was read.
  void settle(int zone) override;
  // Whether this run holds zone's lock (or edits it where no lock can be taken).
  bool holds(int zone) const;

  // The zones changed since they were read, in the world's order.
  std::vector<int> changedzones();
  // Saves every changed zone: each one's check that nobody changed its file since it was
  // read, its backup made from the bytes read, its file replaced as a whole, a log line
  // naming it ("lib/world/wld/31.wld was saved.\n"); a zone that cannot be saved goes to its
  // rescue file. Returns what it told the log.
  std::string saveall();
  // The lines that tell where each changed zone was rescued to (the terminal went away), ""
  // when nothing needed it.
  std::string rescueall();

 private:
  tworld& world;
  std::vector<std::unique_ptr<zonelock>> locks;  // by zone; null while not held
};
