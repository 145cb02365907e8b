#include "cli/commands.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "base/version.h"

namespace velmaroon {

// One line per command; each is defined in its own <name>_command.cpp.
extern const Command chartCommand;
extern const Command returnCommand;
extern const Command progressCommand;
extern const Command arcCommand;
extern const Command transitsCommand;
extern const Command renderCommand;
extern const Command placeCommand;

namespace {

const Command* const commandTable[] = {
    &chartCommand, &returnCommand, &progressCommand, &arcCommand, &transitsCommand, &renderCommand, &placeCommand,
};

void writeUsage(std::ostream& out) {
    out << "Usage: velmaroon-cli <command> [--help]\n"
           "\n"
           "The command-line companion of Velmaroon, for scripting and batch use. The\n"
           "computing commands read JSON lines on standard input and write one JSON line\n"
           "per input line on standard output; render reads one JSON object and writes a\n"
           "picture file.\n"
           "\n"
           "Commands:\n";
    for (const Command* command : commandTable) {
        std::string name = command->name;
        name.resize(std::max<std::size_t>(name.size() + 2, 12), ' ');
        out << "  " << name << command->summary << "\n";
    }
    out << "\n"
           "velmaroon-cli <command> --help explains a command; velmaroon-cli --version prints\n"
           "the version.\n";
}

bool isHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }

}  // namespace

std::span<const Command* const> allCommands() { return commandTable; }

const Command* findCommand(std::string_view name) {
    for (const Command* command : commandTable)
        if (name == command->name) return command;
    return nullptr;
}

int runCli(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err) {
    if (argc < 2) {
        writeUsage(err);
        return 2;
    }
    const std::string_view first = argv[1];
    if (isHelp(first) || first == "help") {
        writeUsage(out);
        return 0;
    }
    if (first == "--version") {
        if (argc > 2) {
            err << "velmaroon-cli --version: unexpected argument \"" << argv[2] << "\"\n";
            return 2;
        }
        out << "velmaroon-cli " << programVersion << "\n";
        return 0;
    }
    const Command* command = findCommand(first);
    if (!command) {
        err << "velmaroon-cli: unknown command \"" << first << "\"\n\n";
        writeUsage(err);
        return 2;
    }
    if (argc == 3 && isHelp(argv[2])) {
        out << command->help;
        return 0;
    }
    if (command->runWithOptions)
        return command->runWithOptions(std::span<const char* const>(argv + 2, std::size_t(argc - 2)), in, out, err);
    if (argc > 2) {
        err << "velmaroon-cli " << command->name << ": unexpected argument \"" << argv[2] << "\"\n"
            << "velmaroon-cli " << command->name << " --help explains the command.\n";
        return 2;
    }
    return command->run(in, out);
}

}  // namespace velmaroon
