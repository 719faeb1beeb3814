// The other source (first.cpp is the one): each private name here has a meaning of its own.
// Never compiled.
namespace {

struct Cell {
    double value;
};

double widthOf(double value) {
    return value < 0 ? -value : value;
}

enum Pass { PASS_ONE, MODE_QUOTED };

} // namespace

static double g_calls = 0;
const int kColumns = 8;
namespace ksx {
static int plantedSecondStep(int value) {
    return value + kColumns;
}
} // namespace ksx

int plantedSecondCaller(int value) {
    return ksx::plantedSecondStep(value) + static_cast<int>(widthOf(g_calls)) + PASS_ONE;
}
