// A page of help over screen rows 1-23 until a key is pressed, the screen put back after it.
#include "editor/helppage.h"

#include "console/console.h"
#include "editor/areas.h"

void showhelppage(const std::function<void()>& draw) {
  const console::screen before = console::model();
  setwindow(commandarea);
  console::textattr(0x07);
  console::clrscr();
  draw();
  if (console::getch() == 0) console::getch();
  // Everything as it was, but what getch has still to deliver of a key.
  console::screen& now = console::model();
  const int pending = now.pending_scan;
  now = before;
  now.pending_scan = pending;
}

std::string dialectline(colordialect dialect) {
  return dialect == colordialect::tbamud ? "Colour in this zone's file: tbaMUD's \"@\" codes (@R red, @n normal), not \"&\"." : "Colour in this zone's file: \"&\" codes (&R red), not tbaMUD's \"@\" codes.";
}
