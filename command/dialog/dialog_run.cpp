#include "command/dialog/dialog_run.h"

#include "base/assert.h"
#include "command/command_feed.h"
#include "command/dialog/dialog_generator.h"
#include "command/dialog/dialog_memory.h"
#include "command/dialog/dialog_record.h"
#include "command/dialog/dialog_window.h"
#include "command/dialog/entry_check.h"
#include "command/dialog/table_book.h"
#include "command/dialog/time_scale.h"
#include "host/bytes/little_endian.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "session/session_output.h"

#include <vector>

namespace {

std::function<bool()>& useAllColumnsHook() {
    static std::function<bool()> hook;
    return hook;
}

// A generator failure shows the dialog again; a responder that keeps giving the same entries
// must not keep the run going for ever.
constexpr int kMaxShowings = 100;

enum : int { kConfirmed = 0, kCancelled = 1 };

int16_t runValueWord(const std::vector<uint8_t>& entry, int index) {
    const std::size_t at = 2 + 2 * static_cast<std::size_t>(index);
    return at + 1 < entry.size() ? host::le::getI16(&entry[at]) : 0;
}

std::string valueText(const std::vector<uint8_t>& entry, int elements, int index) {
    std::size_t b =
        2 + 2 * static_cast<std::size_t>(elements) + static_cast<uint16_t>(runValueWord(entry, index));
    std::string out;
    while (b < entry.size() && entry[b] != 0)
        out += static_cast<char>(entry[b++]);
    return out;
}

bool anySlotHoldsText() {
    for (int slot = 0; slot < 3; ++slot)
        if (const auto& text = mPendingCommandSlot(slot); text && !text->empty())
            return true;
    return false;
}

void clearSlots() {
    for (int slot = 0; slot < 3; ++slot)
        mPendingCommandSlot(slot).reset();
}

} // namespace

uint32_t mDialogControlId(INT4 element, INT4 kind, INT4 subkind) {
    return kind == kElemPushButton && subkind == 0 ? 1u : static_cast<uint32_t>(element);
}

namespace {
bool s_lastRunHidden = false;
} // namespace

bool mLastDialogRunWasHidden() {
    return s_lastRunHidden;
}

INT4 mRunDialogCommand(INT4 number) {
    s_lastRunHidden = false;
    if (number < 1)
        return 0;
    std::vector<uint8_t> stored;
    if (!mCheckLastValuesFile() && !mOpenLastValuesFile()) {
        mMessageBox(MSG_FILE_NOT_FOUND, g_DialogMemoryFile.c_str(), host::MB_OK | host::MB_ICONSTOP);
        return 0;
    }
    clearSlots();
    auto record = mLoadDialogRecord(number);
    if (!record)
        return 0;
    INT4 cancelled = 0;
    INT4 result = 0;
    mBeginTableBook(&*record);
    mBeginGeneratorSession(number);
    if ((record->flags() & kTimeScaleDialogFlag) != 0) {
        bool stamp = false;
        mSetupTimeScale(kTimeScaleButton, stamp);
    }
    if ((record->flags() & 2) != 0) {
        mCreateMissingTables();
        // Generated from the defaults without showing the dialog; no last entry is kept.
        s_lastRunHidden = true;
        CmDialogFocus unused;
        mGenerateCommand(*record, record->defaults(), cancelled, unused, true);
        result = 1;
    } else {
        const CmLastEntry entry = mReadLastEntry(number, *record, stored);
        if (entry == CmLastEntry::Failed) {
            mEndGeneratorSession(number, false);
            mBeginTableBook(nullptr);
            return 0;
        }
        const std::vector<uint8_t> start = entry == CmLastEntry::Stored ? stored : record->defaults();
        const int elements = record->elementCount();
        std::vector<int16_t> values(static_cast<std::size_t>(elements));
        std::vector<std::string> texts(values.size());
        for (int i = 0; i < elements; ++i) {
            values[static_cast<std::size_t>(i)] = runValueWord(start, i);
            if (record->elementWord(i, 0) == kElemTextBox)
                texts[static_cast<std::size_t>(i)] = valueText(start, elements, i);
        }
        std::vector<uint8_t> confirmed;
        mBeginDialogWindow(*record, number, values, texts, entry == CmLastEntry::Stored);
        for (int showing = 0; showing < kMaxShowings; ++showing) {
            mSetUseHiddenColumns(useAllColumnsHook() && useAllColumnsHook()());
            if (mMakeDialogBox(0) != kBoxConfirmed) {
                cancelled = 1;
                break;
            }
            std::vector<int16_t> words = mDialogValues();
            texts = mDialogTexts();
            for (int i = 0; i < elements; ++i)
                if (record->elementWord(i, 0) == kElemTextBox)
                    words[static_cast<std::size_t>(i)] = 0;
            confirmed = mBuildValueEntry(words, texts);
            CmDialogFocus focus;
            if (mGenerateCommand(*record, confirmed, cancelled, focus, true) == 0 || cancelled != 0)
                break;
            // Shown again at the failing element; nothing is queued until a valid OK or Cancel.
            clearSlots();
            mSetDialogError(focus);
        }
        mEndDialogWindow();
        // The entries are kept for the next showing; when they cannot be, the command still runs
        // rather than waiting unseen in its slot.
        if (cancelled == 0 && anySlotHoldsText()) {
            mWriteLastEntry(number, *record, confirmed);
            result = 1;
        }
    }
    if (cancelled != 0) {
        clearSlots();
        result = 0;
    }
    // Where the session hides commands, what the queued command echoes and reports before its
    // output is collected for the error box.
    if (result != 0)
        mBeginDialogCommand();
    mEndGeneratorSession(number, result != 0);
    mBeginTableBook(nullptr);
    return result;
}

void mSetUseAllColumnsHook(std::function<bool()> hook) {
    useAllColumnsHook() = std::move(hook);
}
