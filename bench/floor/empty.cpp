// The floor of a whole process's start and exit: a C++ program that does nothing, linked
// with the C and C++ runtime the game needs at least.
#include <string>

int main(int argc, char** argv) {
    // Touch the C++ runtime, so that the linker keeps it as the game's own link does.
    const std::string name = argc > 0 ? argv[0] : "";
    return name.empty() ? 1 : 0;
}
