// Velmaroon: the program. Its arguments are accepted and ignored.
#include <vector>

#include "app/startup.h"

int main(int argc, char** argv) {
    std::vector<velmaroon::String> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return velmaroon::runProgram(arguments);
}
