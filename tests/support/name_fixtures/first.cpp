// One of two sources of a folder that give private names two meanings: the private-name check
// must name each of them (the other source is second.cpp). Never compiled.
#include <string>

namespace {

enum Mode { MODE_PLAIN, MODE_QUOTED };

struct Cell {
    std::string text;
};

int widthOf(const Cell& cell) {
    return static_cast<int>(cell.text.size());
}

} // namespace

static int g_calls = 0;
constexpr int kColumns = 4;

int plantedFirstStep(int value) {
    ++g_calls;
    return value * kColumns + widthOf(Cell{"ab"}) + MODE_QUOTED;
}
