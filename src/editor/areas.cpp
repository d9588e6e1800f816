// Making one of the screens' areas the console's window.
#include "editor/areas.h"

#include "console/console.h"

void setwindow(const screenarea& area) { console::window(area.left, area.top, area.right, area.bottom); }
