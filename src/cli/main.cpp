// velmaroon-cli: the command-line companion, for scripting and batch use.
#include <iostream>

#include "cli/commands.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);  // std::cin stays tied to std::cout: output comes before each read
    return velmaroon::runCli(argc, argv, std::cin, std::cout, std::cerr);
}
