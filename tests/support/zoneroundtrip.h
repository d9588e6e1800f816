// The round trip of a zone through its text form: read bytes as a zone file, write the zone,
// read what was written and write it again. Shared by the zone file fuzz target and its
// regression tests, so that both check exactly the same things. Works in memory only.
#pragma once

#include <string>

struct roundtripresult {
  bool loaded = false;  // false: the reader ended the program with a fatal message
  std::string log;      // the log after the first read (the fatal message included)
  std::string fault;    // empty when every check held; otherwise what went wrong
};

// Where the bytes load, checks that every record read is a room of the table, that saving the zone unchanged gives the bytes back (where
// they were in order and ended with an end marker and a line end), reads back the same and
// saved again gives the same bytes;
// that the zone with every room rewritten loads again without a fatal end and without a
// warning (except "Empty .wld file.\n" for a zone without rooms), equals the zone first read
// in every field, and gives the same bytes again, saved unchanged or rewritten.
// The log is emptied before and after.
roundtripresult zoneroundtrip(const std::string& bytes);
