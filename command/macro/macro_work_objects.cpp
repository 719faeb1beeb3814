#include "command/macro/macro_work_objects.h"

#include "command/macro/macro_errors.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "worksheet/cell_store.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr INT4 kIntegerSlots = 200; // the next-free counter of integer blocks may not pass it
constexpr INT4 kFirstConstantSlot = 26;
constexpr INT4 kLastConstantSlot = 50;
// Kind 12 texts take slots 1 to 24, then, past those, the slots after the constants': each
// compiled macro file holds one and each call level one more, so that a chain of global macros
// as deep as the call levels allow (one macro calling itself stops at 20 layers) has its texts.
// The next-free counter may not pass kTextCountLimit.
constexpr INT4 kLowTextSlots = 24;
constexpr INT4 kTextCountLimit = 200;
constexpr INT4 textSlot(INT4 count) {
    return count <= kLowTextSlots ? count : count + (kLastConstantSlot - kLowTextSlots);
}
constexpr INT4 kLastSlot = textSlot(kTextCountLimit - 1);
constexpr INT4 kHeaderBase = 126;
constexpr INT4 kOneByteLimit = 115;

struct TextPool {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kMacroTextPoolSize, 0);
    INT4 nextFree = 1;                 // 1-based
    INT4 position[kLastSlot + 1] = {}; // first header byte of each slot; 0 empty
    INT4 nextText = 1;                 // the count of kind 12 texts plus 1 (the next one's slot: textSlot)
    INT4 nextBlock = 1;                // next kind 11 slot
};

TextPool& pool() {
    static TextPool p;
    return p;
}

void internalError(const char* label) {
    mPutInternalError("MRUTIL  ", label);
}

// A work area that cannot grow: macro error 46 under the routine's name, message 63 queued
// for the inconsistencies among them.
void noRoom(const char* routine) {
    mMacroReportError(46, 0, 6, routine);
}

bool errorPending() {
    return g_MacroErrors.currentSeverity > 2 || mGetErrorCount() > 0;
}

// Writes a text object of `length` content bytes for `slot` at the next free position.
INT4 placeText(INT4 slot, INT4 requested, INT4& granted) {
    TextPool& p = pool();
    granted = std::max<INT4>(0, std::min<INT4>(requested, kMacroTextPoolSize - p.nextFree - 4));
    if (granted <= 0) {
        granted = 0;
        return 0;
    }
    const std::vector<std::uint8_t> header = mMacroWriteLengthHeader(granted);
    std::copy(header.begin(), header.end(), p.bytes.begin() + (p.nextFree - 1));
    p.position[slot] = p.nextFree;
    p.nextFree += static_cast<INT4>(header.size()) + granted;
    return p.position[slot] + static_cast<INT4>(header.size());
}

// The content position, length and total length of the object in `slot`.
bool readObject(INT4 slot, INT4& content, INT4& length, INT4& total) {
    const INT4 at = pool().position[slot];
    if (at <= 0)
        return false;
    std::size_t c = 0;
    mMacroReadLengthHeader(pool().bytes, static_cast<std::size_t>(at - 1), c, length, total);
    content = static_cast<INT4>(c) + 1;
    return true;
}

// Kind 11: cells at the top of the store, registered as a macro area of the slot.
INT4 placeBlock(INT4 slot, INT4 requested, INT4& granted) {
    granted = 0;
    if (requested < 0) {
        internalError("345400");
        return 0;
    }
    if (slot < 1 || slot >= kIntegerSlots) {
        internalError("345200");
        return 0;
    }
    if (mGetErrorCount() > 0)
        return 0;
    const INT4 cells = std::min<INT4>((requested + 1) / 2, std::max<INT4>(mGetFreeCellCount(), 0));
    mReserveWorkCells(cells);
    if (mGetErrorCount() > 0)
        return 0;
    INT4 top = 0;
    mGetCellStoreTop(top);
    granted = 2 * cells;
    const INT4 position = 2 * top;
    mReleaseVarStorage(kMacroAreaKind, slot, cells, 0, 0);
    g_MacroAreas.offset[slot] = position;
    g_MacroAreas.size[slot] = granted;
    g_MacroAreas.count = std::max(g_MacroAreas.count, slot);
    mSetCellStoreTop(top + cells);
    return position + 1;
}

void releaseBlock(INT4 slot) {
    const INT4 first = g_MacroAreas.offset[slot] / 2;
    const INT4 cells = (g_MacroAreas.size[slot] + 1) / 2;
    mReleaseVarStorage(kMacroAreaKind, slot, 0, 0, 0);
    g_MacroAreas.size[slot] = 0;
    g_MacroAreas.offset[slot] = 0;
    // A block at the top of the store gives its cells back at once; any other waits for the
    // next compaction of the store.
    if (first >= kGuardCells && first + cells == g_CellStoreState.top) {
        g_CellStoreState.top = first;
        g_CellStoreState.mark = std::min(g_CellStoreState.mark, first);
    }
}

} // namespace

void mResetMacroObjects() {
    for (INT4 slot = 1; slot < kIntegerSlots; ++slot) {
        if (g_MacroAreas.size[slot] != 0)
            releaseBlock(slot);
    }
    g_MacroAreas.count = 0;
    pool() = TextPool{};
}

void MGOBJ(const INT4& kind, const INT4& requested, INT4& granted, INT4& slot, INT4& contentPosition) {
    TextPool& p = pool();
    granted = 0;
    contentPosition = 0;
    slot = -1;
    if (errorPending())
        mPutInternalError("MRUTIL  ", "328800");
    bool found = false;
    if (kind == MOBJ_TEXT_CONSTANT) {
        for (INT4 s = kLastConstantSlot; s >= kFirstConstantSlot && !found; --s) {
            if (p.position[s] == 0) {
                slot = s;
                found = true;
            }
        }
        if (!found) {
            noRoom("MGOBJ");
            mMacroReportError(56, 0, 4, "");
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
            slot = -1;
            return;
        }
    } else if (kind == MOBJ_TEXT && p.nextText + 1 <= kTextCountLimit) {
        slot = textSlot(p.nextText);
        found = true;
    } else if (kind == MOBJ_INTEGERS && p.nextBlock + 1 <= kIntegerSlots) {
        slot = p.nextBlock;
        found = true;
    }
    if (!found) {
        // Out of slots is a limit of the run (a macro that calls very many files), not a fault of
        // the program: the work-space error and "Completion of computation impossible."
        mMacroReportError(46, 0, 6, "MGOBJ");
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        slot = -1;
        return;
    }
    contentPosition =
        kind == MOBJ_INTEGERS ? placeBlock(slot, requested, granted) : placeText(slot, requested, granted);
    if (granted >= requested && (granted > 0 || requested == 0)) {
        if (kind == MOBJ_TEXT)
            ++p.nextText;
        else if (kind == MOBJ_INTEGERS)
            ++p.nextBlock;
        return;
    }
    // Not granted in full: undone, and reported.
    if (kind == MOBJ_INTEGERS) {
        if (g_MacroAreas.size[slot] != 0)
            releaseBlock(slot);
    } else if (p.position[slot] != 0) {
        p.nextFree = p.position[slot];
        p.position[slot] = 0;
    }
    noRoom("MGOBJ");
    if (kind == MOBJ_TEXT_CONSTANT) {
        mMacroReportError(56, 0, 4, "");
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
    }
    slot = -1;
    contentPosition = 0;
}

void MROBJ(const INT4& kind, const INT4& slot) {
    TextPool& p = pool();
    if (kind == MOBJ_INTEGERS) {
        if (slot != p.nextBlock - 1 || slot < 1) {
            internalError("336800");
            return;
        }
        --p.nextBlock;
        releaseBlock(slot);
        return;
    }
    if (kind == MOBJ_TEXT) {
        if (p.nextText <= 1 || slot != textSlot(p.nextText - 1)) {
            internalError("337600");
            return;
        }
        --p.nextText;
        // The newest object at the end of the pool gives its bytes back at once.
        INT4 content = 0, length = 0, total = 0;
        if (readObject(slot, content, length, total) && p.position[slot] + total == p.nextFree)
            p.nextFree = p.position[slot];
        p.position[slot] = 0;
        return;
    }
    mMacroReportError(45, 0, 6, "MROBJ");
    mQueueMessage(MSG_SYSTEM_ERROR, ERROR_MSG);
}

void mMacroReleaseTextConstant(INT4 slot) {
    if (slot < kFirstConstantSlot || slot > kLastConstantSlot || pool().position[slot] == 0) {
        mMacroReportError(45, 0, 6, "MROBJ");
        mQueueMessage(MSG_SYSTEM_ERROR, ERROR_MSG);
        return;
    }
    pool().position[slot] = 0;
}

INT4 mMacroObjectCapacity(INT4 kind, INT4 requested) {
    if (kind == MOBJ_TEXT || kind == MOBJ_TEXT_CONSTANT)
        return std::max<INT4>(0, std::min<INT4>(requested, kMacroTextPoolSize - pool().nextFree - 4));
    if (kind == MOBJ_INTEGERS) {
        if (requested < 0) {
            internalError("353400");
            return 0;
        }
        if (mGetErrorCount() > 0)
            return 0;
        return 2 * std::min<INT4>((requested + 1) / 2, std::max<INT4>(mGetFreeCellCount(), 0));
    }
    internalError("354700");
    return 0;
}

void IKEXPN(const INT4& slot, const INT4& newLength) {
    INT4 content = 0, length = 0, total = 0;
    if (slot < 1 || slot > kLastSlot || !readObject(slot, content, length, total)) {
        mMacroReportError(45, 0, 6, "IKEXPN");
        mQueueMessage(MSG_SYSTEM_ERROR, ERROR_MSG);
        return;
    }
    if (newLength < length) {
        internalError("297700");
        return;
    }
    TextPool& p = pool();
    const INT4 oldPosition = p.position[slot];
    INT4 granted = 0;
    const INT4 newContent = placeText(slot, newLength, granted);
    if (granted < newLength) {
        if (granted > 0)
            p.nextFree = p.position[slot];
        p.position[slot] = oldPosition;
        noRoom("IKEXPN");
        return;
    }
    std::memmove(p.bytes.data() + (newContent - 1), p.bytes.data() + (content - 1),
                 static_cast<std::size_t>(length));
}

void mMacroShrinkTextObject(INT4 slot, INT4 newLength) {
    INT4 content = 0, length = 0, total = 0;
    if (slot < 1 || slot > kLastSlot || !readObject(slot, content, length, total))
        return;
    if (newLength > length || newLength < 1) {
        internalError("300900");
        return;
    }
    TextPool& p = pool();
    const std::vector<std::uint8_t> header = mMacroWriteLengthHeader(newLength);
    const INT4 start = content - static_cast<INT4>(header.size());
    std::copy(header.begin(), header.end(), p.bytes.begin() + (start - 1));
    // The newest object also gives back the bytes after its new end.
    if (p.position[slot] + total == p.nextFree)
        p.nextFree = content + newLength;
    p.position[slot] = start;
}

void mMacroShrinkIntegerObject(INT4 slot, INT4 newWords) {
    if (slot < 1 || slot >= kIntegerSlots || g_MacroAreas.size[slot] == 0 ||
        newWords > g_MacroAreas.size[slot]) {
        internalError("336900");
        return;
    }
    // Whole cells: an odd word count keeps the half cell it needs.
    g_MacroAreas.size[slot] = std::max<INT4>(2 * ((newWords + 1) / 2), 2);
}

void mMacroCompactTextPool() {
    TextPool& p = pool();
    std::vector<INT4> slots;
    for (INT4 s = 1; s <= kLastSlot; ++s) {
        if (p.position[s] != 0)
            slots.push_back(s);
    }
    std::sort(slots.begin(), slots.end(), [&](INT4 a, INT4 b) { return p.position[a] < p.position[b]; });
    p.nextFree = 1;
    for (INT4 s : slots) {
        INT4 content = 0, length = 0, total = 0;
        readObject(s, content, length, total);
        if (p.position[s] != p.nextFree) {
            std::memmove(p.bytes.data() + (p.nextFree - 1), p.bytes.data() + (p.position[s] - 1),
                         static_cast<std::size_t>(total));
            p.position[s] = p.nextFree;
        }
        p.nextFree += total;
    }
}

INT4 mMacroTextObjectPosition(INT4 slot) {
    INT4 content = 0, length = 0, total = 0;
    if (slot < 1 || slot > kLastSlot || !readObject(slot, content, length, total))
        return 0;
    return content;
}

INT4 mMacroTextObjectLength(INT4 slot) {
    INT4 content = 0, length = 0, total = 0;
    if (slot < 1 || slot > kLastSlot || !readObject(slot, content, length, total))
        return 0;
    return length;
}

INT4 mMacroTextPoolNextFree() {
    return pool().nextFree;
}

INT4 mMacroIntegerObjectSize(INT4 slot) {
    return slot >= 1 && slot < kIntegerSlots ? g_MacroAreas.size[slot] : 0;
}

INT4 mMacroIntegerObjectsHeld() {
    return pool().nextBlock - 1;
}

INT4 mMacroTextObjectsHeld() {
    return pool().nextText - 1;
}

std::vector<std::uint8_t> mMacroWriteLengthHeader(INT4 length) {
    if (length < 1 || length > kMacroLargestText) {
        internalError("325300");
        return {};
    }
    if (length <= kOneByteLimit)
        return {static_cast<std::uint8_t>(length)};
    constexpr INT4 square = kHeaderBase * kHeaderBase;
    return {static_cast<std::uint8_t>(length / square + 116),
            static_cast<std::uint8_t>((length / kHeaderBase) % kHeaderBase),
            static_cast<std::uint8_t>(length % kHeaderBase)};
}

void mMacroReadLengthHeader(const std::vector<std::uint8_t>& bytes, std::size_t position,
                            std::size_t& content, INT4& length, INT4& total) {
    content = position;
    length = total = 0;
    if (position >= bytes.size())
        return;
    const INT4 b0 = bytes[position];
    if (b0 <= kOneByteLimit || position + 2 >= bytes.size()) {
        length = b0;
        content = position + 1;
    } else {
        length = ((b0 - 116) * kHeaderBase + bytes[position + 1]) * kHeaderBase + bytes[position + 2];
        content = position + 3;
    }
    total = static_cast<INT4>(content - position) + length;
}

void mMacroPlaceTextObjectForTest(INT4 slot, INT4 position, INT4 contentLength) {
    TextPool& p = pool();
    const std::vector<std::uint8_t> header = mMacroWriteLengthHeader(contentLength);
    std::copy(header.begin(), header.end(), p.bytes.begin() + (position - 1));
    for (INT4 i = 0; i < contentLength; ++i)
        p.bytes[static_cast<std::size_t>(position - 1) + header.size() + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>('a' + (slot + i) % 26);
    p.position[slot] = position;
    p.nextFree = std::max<INT4>(p.nextFree, position + static_cast<INT4>(header.size()) + contentLength);
}

INT4 mMacroWorkWords() {
    return std::clamp<INT4>(mGetCellStoreSize() / 8, 6 * 256, 25000);
}

INT4 mMacroTextChars() {
    constexpr INT4 t = kMacroTextPoolSize / 5 * 4;
    const INT4 w = mMacroWorkWords();
    return w / 5 < t / 20 ? (w / 5) * 20 : t;
}
