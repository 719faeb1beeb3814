#include "command/command_args.h"

CmCommandArgs g_CommandArgs;

namespace {

template <typename T> void setElement(std::vector<T> &array, INT4 n, T value) {
    if (n < 1)
        return;
    if (array.size() < static_cast<std::size_t>(n))
        array.resize(static_cast<std::size_t>(n), T{});
    array[static_cast<std::size_t>(n) - 1] = value;
}

template <typename T> T getElement(const std::vector<T> &array, INT4 n) {
    if (n < 1 || array.size() < static_cast<std::size_t>(n))
        return T{};
    return array[static_cast<std::size_t>(n) - 1];
}

} // namespace

void mSetArgId(const INT4 &n, const INT4 &value) {
    setElement(g_CommandArgs.ids, n, value);
}
void mSetArgKind(const INT4 &n, const INT4 &value) {
    setElement(g_CommandArgs.kinds, n, value);
}
void mSetArgAux(const INT4 &n, const INT4 &value) {
    setElement(g_CommandArgs.aux, n, value);
}
void mSetArgNumber(const INT4 &n, const double &value) {
    setElement(g_CommandArgs.numbers, n, value);
}
INT4 mGetArgId(const INT4 &n) {
    return getElement(g_CommandArgs.ids, n);
}
INT4 mGetArgKind(const INT4 &n) {
    return getElement(g_CommandArgs.kinds, n);
}
INT4 mGetArgAux(const INT4 &n) {
    return getElement(g_CommandArgs.aux, n);
}
double mGetArgNumber(const INT4 &n) {
    return getElement(g_CommandArgs.numbers, n);
}
void mClearArgs() {
    g_CommandArgs = CmCommandArgs{};
}
