// The check of a zone file without editing it. A fatal message of the reader ends the
// program through quelmar_exit in an editing run; here the exit handler turns it into an
// exception, so that the reading stops there and its messages can be printed. The wait for a
// key that follows a fatal message is answered by a console backend of its own.
#include "shell/check.h"

#include <functional>
#include <memory>
#include <utility>

#include "console/console.h"
#include "core/log.h"
#include "world/zonefile.h"

namespace {

// Every key wait is answered at once (with Enter): after a fatal message the log waits for a
// key that no one could give.
class nokeyboard final : public console::backend {
 public:
  std::uint16_t wait_key() override { return console::key::enter; }
  bool key_waiting() override { return true; }
};

// For its lifetime: keys from nokeyboard, and an end through the log thrown as program_exit.
class checkseam {
 public:
  checkseam()
      : oldbackend(console::set_backend(std::make_unique<nokeyboard>())),
        oldhandler(set_exit_handler([](int code) { throw program_exit{code}; })) {}
  ~checkseam() {
    set_exit_handler(std::move(oldhandler));
    console::set_backend(std::move(oldbackend));
  }
  checkseam(const checkseam&) = delete;
  checkseam& operator=(const checkseam&) = delete;

 private:
  std::unique_ptr<console::backend> oldbackend;
  std::function<void(int)> oldhandler;
};

}  // namespace

std::string checkzone(const std::string& path) {
  logreset();
  {
    const checkseam seam;
    try {
      twldfile zone(path);
      zone.loadtext(zone.readtext());
    } catch (const program_exit&) {
      // The fatal message is in the log, the last one: nothing after it would have been read.
    }
  }
  std::string messages = logtext();
  // A fatal message that no longer fitted in a full log still says why reading stopped.
  if (const std::string fatal = logfatalleftout(); !fatal.empty()) {
    if (!messages.empty() && messages.back() != '\n') messages += '\n';
    messages += fatal;
  }
  logreset();
  return messages;
}

int runcheck(const std::string& path, std::FILE* out) {
  std::string messages = checkzone(path);
  if (messages.empty()) return 0;
  // A few messages come without a line end of their own.
  if (messages.back() != '\n') messages += '\n';
  std::fwrite(messages.data(), 1, messages.size(), out);
  std::fflush(out);
  return 1;
}
