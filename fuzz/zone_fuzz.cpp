// Fuzz target of the zone file reader: arbitrary bytes are read as a zone file; where they
// load, the zone is written, read back and written again, and both zones and both texts
// must agree. Any disagreement aborts with a description, so the fuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/zoneroundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const roundtripresult result = zoneroundtrip(bytes);
  if (!result.fault.empty()) {
    std::fprintf(stderr, "\nzone round trip fault: %s\n", result.fault.c_str());
    std::abort();
  }
  return 0;
}
