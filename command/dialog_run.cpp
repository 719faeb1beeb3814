#include "command/dialog_run.h"

#include "base/assert.h"
#include "command/command_feed.h"
#include "command/dialog_generator.h"
#include "command/dialog_memory.h"
#include "command/dialog_record.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"

#include <vector>

namespace {

// A generator failure shows the dialog again; a responder that keeps giving the same entries
// must not keep the run going for ever.
constexpr int kMaxShowings = 100;

enum : int { kConfirmed = 0, kCancelled = 1 };

int16_t valueWord(const std::vector<uint8_t>& entry, int index) {
    const std::size_t at = 2 + 2 * static_cast<std::size_t>(index);
    return at + 1 < entry.size() ? static_cast<int16_t>(entry[at] | entry[at + 1] << 8) : 0;
}

std::string valueText(const std::vector<uint8_t>& entry, int elements, int index) {
    std::size_t b =
        2 + 2 * static_cast<std::size_t>(elements) + static_cast<uint16_t>(valueWord(entry, index));
    std::string out;
    while (b < entry.size() && entry[b] != 0)
        out += static_cast<char>(entry[b++]);
    return out;
}

// The main box as a window-model dialog; the current values in `values`/`texts` are shown and,
// on OK, collected back. The box's result: kConfirmed or kCancelled.
int showMainBox(const CmDialogRecord& record, std::vector<int16_t>& values, std::vector<std::string>& texts) {
    if (!host::hasDialogResponder())
        return kCancelled;
    const int first = record.boxWord(0, 4), last = record.boxWord(0, 5);
    const std::string title = record.poolText(record.boxWord(0, 9));
    host::WindowId dialog = 0;
    auto collect = [&] {
        for (int i = first; i <= last; ++i) {
            const int kind = record.elementWord(i, 0), sub = record.elementWord(i, 1);
            const uint32_t id = mDialogControlId(i, kind, sub);
            const std::size_t at = static_cast<std::size_t>(i);
            switch (kind) {
            case kElemCheckBox:
            case kElemRadioButton:
                if (!(kind == kElemCheckBox && sub == 4) && !(kind == kElemRadioButton && sub == 1))
                    values[at] = host::isChecked(dialog, id) ? 1 : 0;
                break;
            case kElemTextBox:
                texts[at] = host::windowTitle(host::childById(dialog, id));
                break;
            case kElemPopup:
                values[at] = static_cast<int16_t>(std::max(0, host::listSelection(dialog, id)));
                break;
            default:
                break;
            }
        }
    };
    dialog = host::createDialog(0, "KSXDLG", title, [&](const host::Message& m) -> host::LRESULT {
        if (m.message != host::WM_COMMAND)
            return 0;
        const uint32_t id = static_cast<uint32_t>(m.wParam & 0xFFFF);
        if (id == 1) {
            collect();
            host::endDialog(dialog, kConfirmed);
            return 1;
        }
        if (id < static_cast<uint32_t>(record.elementCount()) &&
            record.elementWord(static_cast<int>(id), 0) == kElemPushButton &&
            record.elementWord(static_cast<int>(id), 1) == 1) {
            host::endDialog(dialog, kCancelled);
            return 1;
        }
        return 0;
    });
    if (dialog == 0)
        return kCancelled;
    for (int i = first; i <= last; ++i) {
        const int kind = record.elementWord(i, 0), sub = record.elementWord(i, 1);
        const uint32_t id = mDialogControlId(i, kind, sub);
        const std::size_t at = static_cast<std::size_t>(i);
        switch (kind) {
        case kElemCheckBox:
            if (sub != 4) {
                host::addControl(dialog, host::ControlKind::CheckBox, id,
                                 record.poolText(record.elementWord(i, 7)));
                host::setCheck(dialog, id, values[at] > 0);
            }
            break;
        case kElemRadioButton:
            if (sub != 1) {
                host::addControl(dialog, host::ControlKind::RadioButton, id,
                                 record.poolText(record.elementWord(i, 8)));
                if (values[at] > 0)
                    host::setCheck(dialog, id, true);
            }
            break;
        case kElemTextBox:
            host::addControl(dialog, host::ControlKind::Edit, id, texts[at]);
            break;
        case kElemListBox:
            host::addControl(dialog, host::ControlKind::ListBox, id, "");
            break;
        case kElemPushButton:
            host::addControl(dialog, host::ControlKind::Button, id,
                             record.poolText(record.elementWord(i, 8)));
            break;
        case kElemPopup: {
            host::addControl(dialog, host::ControlKind::ListBox, id,
                             record.poolText(record.elementWord(i, 8)));
            for (int item = 0; item < record.elementWord(i, 7); ++item)
                host::listAddString(dialog, id, record.poolText(record.elementWord(i, 9 + item)));
            host::listSetSelection(dialog, id, values[at]);
            break;
        }
        case kElemStaticText:
            host::addControl(dialog, host::ControlKind::Static, id,
                             record.poolText(record.elementWord(i, 10)));
            break;
        default:
            break;
        }
    }
    return host::runModalDialog(dialog) == kConfirmed ? kConfirmed : kCancelled;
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

INT4 mRunDialogCommand(INT4 number) {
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
    if ((record->flags() & 2) != 0) {
        // Generated from the defaults without showing the dialog; no last entry is kept.
        mGenerateCommand(*record, record->defaults(), cancelled);
        result = 1;
    } else {
        const CmLastEntry entry = mReadLastEntry(number, *record, stored);
        if (entry == CmLastEntry::Failed)
            return 0;
        const std::vector<uint8_t> start = entry == CmLastEntry::Stored ? stored : record->defaults();
        const int elements = record->elementCount();
        std::vector<int16_t> values(static_cast<std::size_t>(elements));
        std::vector<std::string> texts(values.size());
        for (int i = 0; i < elements; ++i) {
            values[static_cast<std::size_t>(i)] = valueWord(start, i);
            if (record->elementWord(i, 0) == kElemTextBox)
                texts[static_cast<std::size_t>(i)] = valueText(start, elements, i);
        }
        std::vector<uint8_t> confirmed;
        for (int showing = 0; showing < kMaxShowings; ++showing) {
            if (showMainBox(*record, values, texts) != kConfirmed) {
                cancelled = 1;
                break;
            }
            std::vector<int16_t> words = values;
            for (int i = 0; i < elements; ++i)
                if (record->elementWord(i, 0) == kElemTextBox)
                    words[static_cast<std::size_t>(i)] = 0;
            confirmed = mBuildValueEntry(words, texts);
            if (mGenerateCommand(*record, confirmed, cancelled) == 0 || cancelled != 0)
                break;
            clearSlots();
        }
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
    return result;
}
