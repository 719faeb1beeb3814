// The macro processor's work space: numbered objects of two sorts that bound what one macro
// invocation may keep. Integer blocks (kind 11) lie in the worksheet's cell store, so that a
// macro competes with the worksheet's data for room; texts (kinds 12 and 14) lie in one text
// pool of 72,000 bytes. The compiler and the executor keep their code, texts and tables in
// ordinary containers; they take an object of the size those would have in the store for each
// area they build and give it back when the area goes, so that the limits below fall where
// they belong and are reported with their macro errors.
//
// Slots: integer blocks 1 to 199 (the next-free counter may not pass 200), texts of kind 12
// 1 to 24 (counter limit 25), both taken upward and released newest first; texts of kind 14
// 26 to 50, each taking the highest empty slot. A text object is a length header (one byte
// for 1 to 115 characters, three bytes up to 158,760) followed by its content.
#pragma once
#include "base/types.h"

#include <cstdint>
#include <vector>

enum : INT4 {
    MOBJ_INTEGERS = 11,     // integer block in the cell store, measured in 32-bit words
    MOBJ_TEXT = 12,         // text in the text pool
    MOBJ_TEXT_CONSTANT = 14 // text constant in the text pool
};

inline constexpr INT4 kMacroTextPoolSize = 72000;
inline constexpr INT4 kMacroLargestText = 158760;

// Empties every slot and the text pool, releasing the integer blocks still held (start of an
// invocation; engine reset).
void mResetMacroObjects();

// Allocates an object of `requested` words (kind 11) or bytes (kinds 12, 14). `granted` is what
// was given, `slot` the slot taken (-1 after a failed kind 11 or 12 request), `contentPosition`
// the first word (an integer slot of the cell store) or byte (1-based in the text pool) of the
// content. A request that cannot be met in full is macro error 46 ("MGOBJ"), for a text
// constant (kind 14) also macro error 56 and message 24.
void MGOBJ(const INT4& kind, const INT4& requested, INT4& granted, INT4& slot, INT4& contentPosition);
// Releases the newest object of kind 11 or 12; an older one is an internal-error report.
void MROBJ(const INT4& kind, const INT4& slot);
// Releases a text constant (kind 14) of slot 26 to 50.
void mMacroReleaseTextConstant(INT4 slot);

// How much a request of `requested` would be given now.
INT4 mMacroObjectCapacity(INT4 kind, INT4 requested);

// Grows text object `slot` to `newLength`: a new copy at the end of the pool (macro error 46
// "IKEXPN" when it does not fit). Shrinks it in place, keeping its content where it is.
void IKEXPN(const INT4& slot, const INT4& newLength);
void mMacroShrinkTextObject(INT4 slot, INT4 newLength);
// Records a smaller size for integer block `slot`; the cells are given back when the store is
// compacted.
void mMacroShrinkIntegerObject(INT4 slot, INT4 newWords);
// Moves the text objects down over the gaps between them.
void mMacroCompactTextPool();

// Position of a text object's first content byte, its content length; 0 for an empty slot.
INT4 mMacroTextObjectPosition(INT4 slot);
INT4 mMacroTextObjectLength(INT4 slot);
// The next free byte of the text pool (1-based).
INT4 mMacroTextPoolNextFree();
// Size in words of integer block `slot` (0 when empty) and how many integer blocks are held.
INT4 mMacroIntegerObjectSize(INT4 slot);
INT4 mMacroIntegerObjectsHeld();
// How many kind 12 objects are held (the next-free counter less one).
INT4 mMacroTextObjectsHeld();

// The length header of a content of `length` bytes; empty (and an internal-error report) for
// a length outside 1 to 158,760.
std::vector<std::uint8_t> mMacroWriteLengthHeader(INT4 length);
// Reads the header at `position` of `bytes` (0-based): the content's position, its length and
// the header and content together.
void mMacroReadLengthHeader(const std::vector<std::uint8_t>& bytes, std::size_t position,
                            std::size_t& content, INT4& length, INT4& total);

// Test access: places a text object of `length` bytes (header included) in `slot` at
// `position`, as a compaction would find it.
void mMacroPlaceTextObjectForTest(INT4 slot, INT4 position, INT4 contentLength);

// The sizes of the invocation's areas: W words (the cell store's cells / 8, within 1536 and
// 25000) and T characters (57,600, or 20 x W/5 when W/5 is below T/20).
INT4 mMacroWorkWords();
INT4 mMacroTextChars();
