// Change notices of the worksheet data model. When something that other parts keep or show
// changes (a column's data, a worksheet's description, title, presence or currency, the variables
// listed for a worksheet, its brushing), the worksheet code sends one notice; every listener
// added gets it, in the order the listeners were added. The exchange links, the project manager,
// the graphs and the windows listen; the worksheet knows none of them.
//
// A listener is a function with a context pointer (a window listens with itself as the context).
// Adding the same function with the same context again gives the id it already has, so that
// installing the listeners twice changes nothing. Listeners may be added and removed while a
// notice is being delivered: one removed then gets no further notices, not even the rest of that
// one; one added then gets the notices sent after it. The worksheet data model runs on one
// thread, and so do its notices.
#pragma once
#include "base/types.h"

#include <cstddef>

class CmString;
class CmWorksheet;

enum class CmChangeKind : INT4 {
    // The data of column `number` of `worksheet` changed (`worksheet` may be null: no worksheet
    // is current).
    ColumnData,
    // What the project manager lists for `worksheet` changed: a variable's data, name or
    // description (`variableKind` and `number` name the variable when one is known).
    Folders,
    // The description or the file name of `worksheet` changed.
    WorksheetEdited,
    // The title of `worksheet` changed.
    WorksheetRenamed,
    // `worksheet` joined the open worksheets.
    WorksheetAdded,
    // `worksheet` is about to leave the open worksheets; it is still whole.
    WorksheetRemoved,
    // `worksheet` became the current worksheet in place of `previous` (either may be null).
    CurrentWorksheet,
    // The graphs drawn from the worksheet titled `previousTitle` follow `worksheet`, which now
    // has another title, and show its brushed rows again.
    GraphsRetitled,
    // The variables of `worksheet` (the current one) are about to be erased by a reset; the
    // brushing of its data window goes with them.
    VariablesReset,
    // Of constant `number` of `worksheet` only the value changed: what the project manager lists
    // for it but not the list of variables (a macro's loop sets its constants at every turn).
    ConstantValue,
};

struct CmChangeNotice {
    CmChangeKind kind = CmChangeKind::ColumnData;
    const CmWorksheet* worksheet = nullptr;
    // The variable concerned, when one is: CONSTANT_VARIABLE, COLUMN_VARIABLE or MATRIX_VARIABLE
    // and its number; 0 and 0 when none.
    INT4 variableKind = 0;
    INT4 number = 0;
    // CurrentWorksheet: the worksheet current before.
    const CmWorksheet* previous = nullptr;
    // GraphsRetitled: the title before.
    const CmString* previousTitle = nullptr;
};

using CmChangeListener = void (*)(const CmChangeNotice& notice, void* context);
// Names an added listener; 0 names none.
using CmChangeListenerId = INT4;

// A set of change kinds, one bit per kind. A listener names the kinds it wants, so that a notice
// nobody wants (a column's data changes with every value stored) costs one test.
using CmChangeKinds = UINT4;
constexpr CmChangeKinds mChangeKindBit(CmChangeKind kind) {
    return CmChangeKinds{1} << static_cast<INT4>(kind);
}
inline constexpr CmChangeKinds kAllChangeKinds = ~CmChangeKinds{0};

// Adds the listener after those already there and returns its id; it gets the notices of the
// given kinds. When the same function with the same context is already there, it also gets these
// kinds from now on; its id is returned and nothing is added. A null function gives 0.
CmChangeListenerId mAddChangeListener(CmChangeListener listener, void* context = nullptr,
                                      CmChangeKinds kinds = kAllChangeKinds);
// Removes the listener; false when the id names none.
bool mRemoveChangeListener(CmChangeListenerId id);
namespace change_notices_detail {
// What a notice needs to know before anything is walked: which kinds some listener wants, and
// the listener of each kind that exactly one listener wants (a column's data changes with every
// value stored, so its notice goes straight to its one listener). Kept up to date by adding and
// removing listeners; constant-initialised, so valid before any listener is added.
struct SoleListener {
    CmChangeListener listener = nullptr;
    void* context = nullptr;
};
inline constexpr std::size_t kKindCount = static_cast<std::size_t>(CmChangeKind::ConstantValue) + 1;
extern constinit CmChangeKinds g_wantedKinds;
extern constinit SoleListener g_soleListeners[kKindCount];
// Gives the notice to every listener that wants its kind, walking the list.
void mDeliverChangeNotice(const CmChangeNotice& notice);
} // namespace change_notices_detail

// Gives the notice to every listener that wants its kind, in the order they were added.
inline void mSendChangeNotice(const CmChangeNotice& notice) {
    using namespace change_notices_detail;
    if ((g_wantedKinds & mChangeKindBit(notice.kind)) == 0)
        return;
    // One listener: nothing to walk, so nothing that it adds or removes can disturb the delivery
    // (a removal takes effect at once, an addition with the next notice).
    const SoleListener sole = g_soleListeners[static_cast<std::size_t>(notice.kind)];
    if (sole.listener != nullptr)
        sole.listener(notice, sole.context);
    else
        mDeliverChangeNotice(notice);
}
