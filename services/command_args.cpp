#include "services/command_args.h"

#include "base/fstring.h"
#include "services/statement_state.h"

CmCommandArgs g_CommandArgs;

namespace {

template <typename T> void setElement(std::vector<T>& array, INT4 n, T value) {
    if (n < 1)
        return;
    if (array.size() < static_cast<std::size_t>(n))
        array.resize(static_cast<std::size_t>(n), T{});
    array[static_cast<std::size_t>(n) - 1] = value;
}

template <typename T> T getElement(const std::vector<T>& array, INT4 n) {
    if (n < 1 || array.size() < static_cast<std::size_t>(n))
        return T{};
    return array[static_cast<std::size_t>(n) - 1];
}

} // namespace

void mSetArgId(const INT4& n, const INT4& value) {
    setElement(g_CommandArgs.ids, n, value);
}
void mSetArgKind(const INT4& n, const INT4& value) {
    setElement(g_CommandArgs.kinds, n, value);
}
void mSetArgAux(const INT4& n, const INT4& value) {
    setElement(g_CommandArgs.aux, n, value);
}
void mSetArgNumber(const INT4& n, const double& value) {
    setElement(g_CommandArgs.numbers, n, value);
}
INT4 mGetArgId(const INT4& n) {
    return getElement(g_CommandArgs.ids, n);
}
INT4 mGetArgKind(const INT4& n) {
    return getElement(g_CommandArgs.kinds, n);
}
INT4 mGetArgAux(const INT4& n) {
    return getElement(g_CommandArgs.aux, n);
}
double mGetArgNumber(const INT4& n) {
    return getElement(g_CommandArgs.numbers, n);
}
void mClearArgs() {
    g_CommandArgs = CmCommandArgs{};
}

INT4 mAreSubcommands() {
    const FreeReadState& r = g_FreeReadState;
    const INT4 pos = r.scanPosition;
    if (pos < 1 || pos > static_cast<INT4>(sizeof r.lineBuffer))
        return 0;
    if (r.lineBuffer[pos - 1] == ';')
        return 1;
    // A command without arguments ("LAYOUT;") leaves the scanner past its terminator: the line's
    // last character, when the scanner has reached it, decides.
    const INT4 last = r.lastNonBlank;
    return last >= 1 && last < pos && r.lineBuffer[last - 1] == ';' ? 1 : 0;
}

INT4 mGetCommandName(FSTRING name) {
    if (name.text == nullptr)
        return 0;
    INT4 copied = 0;
    for (char ch : g_StatementState.szCommandWord) {
        name.text[copied++] = ch;
        if (ch == ' ')
            break;
    }
    return copied;
}

INT4 mGetNumberOfArgs() {
    return g_StatementState.iArgCount;
}

INT4 mGetArgumentKind(const INT4* n) {
    return n != nullptr ? mGetArgKind(*n) : 0;
}

INT4 mGetArgumentIndex(const INT4* n) {
    return n != nullptr ? mGetArgId(*n) : 0;
}
