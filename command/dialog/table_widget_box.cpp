#include "command/dialog/table_widget_box.h"

#include "command/dialog/dialog_window.h"

bool mRunTableBox(int box, const std::vector<std::string>& entries, std::string& result) {
    CmTableBoxResult shown;
    if (!mOpenTableCellBox(box, entries, shown))
        return false;
    const CmDialogRecord* record = mDialogRecord();
    if (record != nullptr && box == record->word(kHdrChooserBox)) {
        if (shown.pick < 0 || shown.pick >= static_cast<int>(entries.size()))
            return false;
        result = entries[static_cast<std::size_t>(shown.pick)];
        return true;
    }
    if (!shown.text)
        return false;
    result = *shown.text;
    return true;
}
