// The command line of the program: ZONE answers the zone prompt, --check FILE reads a zone
// file without editing it, --help and --version print their texts. Anything else is a wrong
// command line, told on the standard error stream with the short usage (exit code 2).
#include "shell/options.h"

#include "shell/exportcmd.h"
#include "shell/zoneprompt.h"

namespace {

// An argument as it may be shown in a message: control bytes become '?', so that nothing of
// it acts on the terminal.
std::string shown(const std::string& arg) {
  std::string out = arg;
  for (char& c : out) {
    // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20, turning
    // every accented letter of a UTF-8 name into question marks.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = '?';
  }
  return out;
}

// Starts from a fresh commandline, so nothing read before the fault, such as a zone or a file,
// goes back with the error.
commandline wrong(std::string error) {
  commandline cl;
  cl.what = commandline::action::wrong;
  cl.error = std::move(error);
  return cl;
}

}  // namespace

commandline parsecommandline(const std::vector<std::string>& args) {
  commandline cl;
  bool options = true;  // until "--"
  // Kept apart from cl.what, which stays edit until all arguments are read; so in the loop a
  // cl.what other than edit means that --map or --atlas was seen.
  bool checking = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only the first "--" is swallowed. A second one finds options false, passes every option test
    // and is taken as the ZONE.
    if (options && arg == "--") {
      options = false;
      continue;
    }
    if (options && (arg == "--help" || arg == "-h")) {
      // What earlier arguments set is dropped and later ones are not looked at: "30 --help
      // --bogus" gives the help, while "--bogus --help" has already returned as wrong.
      cl = {};
      cl.what = commandline::action::help;
      return cl;
    }
    if (options && arg == "--version") {
      cl = {};
      cl.what = commandline::action::version;
      return cl;
    }
    // rfind from position 0 can match only at the very start, which makes it a prefix test.
    if (options && (arg == "--check" || arg.rfind("--check=", 0) == 0)) {
      if (checking) return wrong("--check is given twice");
      if (cl.what != commandline::action::edit) return wrong("--check goes with no --map or --atlas");
      if (cl.zone) return wrong("--check takes a zone file, not a ZONE");
      if (arg == "--check") {
        if (i + 1 >= args.size()) return wrong("--check needs the zone file to read (quelmar --check 30.wld)");
        // The next argument is taken whatever it looks like, so "--check --help" checks a file
        // named "--help".
        cl.file = args[++i];
      } else {
        // "--check=" is 8 characters long, so "--check=30.wld" leaves "30.wld".
        cl.file = arg.substr(8);
      }
      // Catches both an empty separate argument and a bare "--check=".
      if (cl.file.empty()) return wrong("--check needs the zone file to read (quelmar --check 30.wld)");
      checking = true;
      continue;
    }
    if (options && (arg == "--colours" || arg.rfind("--colours=", 0) == 0)) {
      // Refused even when both name the same dialect. The option itself may stand before or after
      // the others, as it touches nothing but cl.colours.
      if (cl.colours) return wrong("--colours is given twice");
      std::string name;
      if (arg == "--colours") {
        if (i + 1 >= args.size()) return wrong("--colours needs tbamud or ampersand (quelmar --colours tbamud 30)");
        name = args[++i];
      } else {
        // "--colours=" is 10 characters long; with nothing after it the name is empty and falls
        // through to the error below.
        name = arg.substr(10);
      }
      if (name == "tbamud")
        cl.colours = colordialect::tbamud;
      else if (name == "ampersand")
        cl.colours = colordialect::ampersand;
      else
        return wrong("--colours takes tbamud or ampersand, not '" + shown(name) + "'");
      continue;
    }
    if (options && (arg == "--map" || arg == "--atlas")) {
      const bool map = arg == "--map";
      const char* usage = map ? "--map needs the zone file and the file to write (quelmar --map 30.wld 30.svg)"
                              : "--atlas needs the world's directory and the directory to write (quelmar --atlas wld atlas)";
      if (checking || cl.what != commandline::action::edit) return wrong(arg + " goes with no other --check, --map or --atlas");
      if (cl.zone) return wrong(arg + " takes no ZONE");
      // The count is tested before the operands are touched: for "--map 30.wld" alone, i is 0 and
      // the size 2, so 0 + 2 >= 2 returns before args[2] is read.
      if (i + 2 >= args.size() || args[i + 1].empty() || args[i + 2].empty()) return wrong(usage);
      cl.file = args[i + 1];
      cl.output = args[i + 2];
      // Steps over both operands; the loop's own increment then goes on to the argument after
      // them.
      i += 2;
      // Only --map is held to a suffix, since it picks the format from the name; the output of
      // --atlas is a directory.
      if (map && mapformatof(cl.output) == mapformat::none)
        return wrong("--map writes a file named .svg (the map) or .html (the zone's page), not '" + shown(cl.output) + "'");
      cl.what = map ? commandline::action::map : commandline::action::atlas;
      continue;
    }
    // A lone "-" is not an option and goes on as a ZONE, as does anything that begins with '-'
    // after "--".
    if (options && arg.size() > 1 && arg[0] == '-') return wrong("unknown option '" + shown(arg) + "'");
    // --map and --atlas took their operands above, so a bare argument that comes later has no
    // place. The tests above refuse the reverse order, a ZONE before the option.
    if (cl.what == commandline::action::map || cl.what == commandline::action::atlas)
      return wrong("'" + shown(arg) + "' is one too many");
    if (checking) return wrong("--check takes one zone file; '" + shown(arg) + "' is one too many");
    if (cl.zone) return wrong("one ZONE only; '" + shown(arg) + "' is one too many");
    // The length is counted in bytes, and one of exactly zoneanswerlength passes. An empty
    // argument passes too and still sets cl.zone, so a second ZONE after it is refused.
    if (arg.size() > zoneanswerlength)
      return wrong("the zone '" + shown(arg) + "' is longer than the " + std::to_string(zoneanswerlength) +
                   " characters the zone prompt takes");
    cl.zone = arg;
  }
  // Only here does a check replace edit. Without arguments the loop never runs and the result is
  // an editing run with no zone, which leaves the prompt to be answered by hand.
  if (checking) cl.what = commandline::action::check;
  return cl;
}

// The option names, the 12 characters of ZONE and the exit codes are written out by hand. A change
// to parsecommandline, zoneanswerlength or usageexitcode has to be carried over here as well.
std::string usagetext() {
  return "Usage: quelmar [ZONE]\n"
         "       quelmar --check FILE.wld | DIR\n"
         "       quelmar --map FILE.wld OUT.svg | OUT.html\n"
         "       quelmar --atlas DIR OUTDIR\n"
         "       quelmar --help | --version\n"
         "\n"
         "Full-screen editor for the room files (.wld zone files) of a text MUD.\n"
         "\n"
         "  ZONE              answer the first prompt (\"Edit zone: \") with ZONE, at most\n"
         "                    12 characters: 'quelmar 30' edits 30.wld in the current\n"
         "                    directory (its backup is 30.bak); 'quelmar bell.are' edits\n"
         "                    the rooms of the area file of Merc, ROM or Envy\n"
         "  --check FILE.wld  read the zone file with every check the editor makes and\n"
         "                    print the messages of the log, its exits resolved against\n"
         "                    the zone files of its directory; nothing is written, not\n"
         "                    even the backup\n"
         "  --check FILE.are  the same for an area file\n"
         "  --check DIR       the same for every zone file of the directory (its index\n"
         "                    file's or area.lst's, else every N.wld), each line naming\n"
         "                    its file\n"
         "  --colours tbamud  read and write the zone's colour as tbaMUD's \"@\" codes\n"
         "                    (@R red, @n back to normal, @@ for @)\n"
         "  --colours ampersand\n"
         "                    read and write it as \"&\" codes (&R red); without the\n"
         "                    option a zone of six-field flags lines (tbaMUD's form,\n"
         "                    most of its rooms) takes tbaMUD's codes, one of three-field\n"
         "                    lines \"&\" codes\n"
         "  --map FILE.wld OUT.svg\n"
         "                    write the zone's map as a picture: every room with its\n"
         "                    number and name, its sector as its colour, its exits\n"
         "  --map FILE.wld OUT.html\n"
         "                    write the zone as one page: the map, then every room with\n"
         "                    its texts in their colours, the rooms and exits linked\n"
         "  --atlas DIR OUTDIR\n"
         "                    write the world's atlas into OUTDIR: index.html with every\n"
         "                    zone and which zones lead into which, and a page for each\n"
         "                    zone (as --map writes it), linked across zones\n"
         "  -h, --help        print this help and exit\n"
         "  --version         print the version and exit\n"
         "  --                end of the options: a ZONE after it may begin with '-'\n"
         "\n"
         "On the command screen type 'help' or press F1 for the commands.\n"
         "\n"
         "Exit status: 1 after an editing run (also when it ends through the log) and when\n"
         "the terminal cannot be used; --check: 0 when the zones read without a message,\n"
         "1 otherwise; --map and --atlas: 0 when written, 1 when a zone cannot be read or\n"
         "a file cannot be written; 0 for --help and --version; 2 for a wrong command\n"
         "line.\n"
         "\n"
         "See quelmar(1).\n";
}

// Brings its own line ends, whereas the error it follows is held without one.
std::string shortusage() {
  return "Usage: quelmar [ZONE] | --check FILE.wld | --check DIR | --help | --version\n"
         "       quelmar --map FILE.wld OUT.svg|OUT.html | --atlas DIR OUTDIR\n";
}

std::string versiontext() { return "quelmar 0.1\n"; }
