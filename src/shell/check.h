// The check of a zone file without editing it (quelmar --check FILE.wld): the zone is read by
// the editor's own reader, with all its checks, and the messages of the log are the result.
// No terminal is needed and nothing is written, not even the backup.
#pragma once

#include <cstdio>
#include <string>

// Reads the zone file at path as the editor reads it when it starts, and returns the messages
// the log would show afterwards ("" for a zone that reads without any). A fatal message
// ends the reading there, as it ends the editor, and is the last message. The log is left
// empty again.
std::string checkzone(const std::string& path);

// --check: writes the messages of checkzone to out (ending with a line end); returns the
// exit code, 0 when there are none, else 1.
int runcheck(const std::string& path, std::FILE* out);
