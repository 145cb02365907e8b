#pragma once
// The commands of velmaroon-cli. Each command lives in a file of its own and is
// listed once in the table of commands.cpp; a command reads its input from a
// stream and writes its output to another, so that tests can drive it with
// string streams.
#include <iosfwd>
#include <span>
#include <string_view>

namespace velmaroon {

struct Command {
    const char* name;                                 // as typed after velmaroon-cli: "chart"
    const char* summary;                              // one line for velmaroon-cli --help
    const char* help;                                 // the whole text of velmaroon-cli <name> --help
    int (*run)(std::istream& in, std::ostream& out);  // returns the exit status
    // A command that takes options after its name (velmaroon-cli render --out
    // FILE) runs through this one instead, with those options and the error
    // stream; nullptr for the commands that take none.
    int (*runWithOptions)(std::span<const char* const> options, std::istream& in, std::ostream& out,
                          std::ostream& err) = nullptr;
};

// Every command, in the order velmaroon-cli --help lists them.
std::span<const Command* const> allCommands();

// The command of that name, or nullptr.
const Command* findCommand(std::string_view name);

// The whole program: picks the command from the arguments, prints help or the
// version (velmaroon-cli --version gives "velmaroon-cli 2.5"), reports usage
// errors on err. Returns the exit status: the command's own, 0 after help or the
// version, 2 for a usage error.
int runCli(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace velmaroon
