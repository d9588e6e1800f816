// printf-style formatting into a std::string of whatever length the text needs (no fixed
// buffer), for the log's messages and the console's formatted output.
#pragma once

#include <cstdarg>
#include <string>

std::string vformat(const char* fmt, va_list args);
std::string logformat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
