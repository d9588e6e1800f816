// Showing the message log on the console: at the end of every run, and at once when a fatal
// message ends it.
#pragma once

class fatalerror;

// Clears the current window, sets light grey and writes the whole log through the standard
// output stream, which from here on is recorded for the ordinary terminal (stdout_record).
void printquelmarlog();

// The log as a run ends with it: the whole screen cleared first, then printquelmarlog.
void showlogatend();

// The end of a run on a fatal message: the log is shown (the message right after it when it
// did not fit in the log), one key is waited for, and the exit code is 1.
int endonfatal(const fatalerror& fatal);
