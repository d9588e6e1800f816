// The fatal path: the message into the log, then the unwinding.
#include "core/fatal.h"

#include "core/log.h"

void quelmarfatal(std::string_view errormsg) { throw fatalerror(errormsg, logappend(errormsg)); }
