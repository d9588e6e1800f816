// The free-heap figure of the heap lines at the end of a run.
#pragma once

// Free heap in bytes: a fixed figure less the bytes the program holds through operator new,
// so a run that frees all it allocated shows the same figure at start and end.
unsigned long freeheap();
