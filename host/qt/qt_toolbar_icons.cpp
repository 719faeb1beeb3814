#include "host/qt/qt_toolbar_icons.h"

#include <QString>

namespace host::qt {
namespace {

// A command's picture: the name in the desktop's icon theme ("" when the theme has none for
// it) and the drawing of its own.
struct ButtonIcon {
    uint32_t id;
    const char* theme;
    const char* drawing;
};

constexpr ButtonIcon kIcons[] = {
    {41069, "document-open", "open-project"},
    {40140, "document-open", "open-project"},
    {41015, "document-save-as", "save-project"},
    {41070, "document-save", "save-project"},
    {41020, "document-print", "print"},
    {57635, "edit-cut", "cut"},
    {57634, "edit-copy", "copy"},
    {57637, "edit-paste", "paste"},
    {57643, "edit-undo", "undo"},
    {40153, "", "edit-last-dialog"},
    {40581, "utilities-terminal", "session-window"},
    {40584, "x-office-spreadsheet", "data-window"},
    {40582, "", "project-manager"},
    {45055, "", "close-all-graphs"},
    {46105, "go-up", "previous-command"},
    {46100, "go-down", "next-command"},
    {46120, "edit-find", "find"},
    {46073, "", "find-next"},
    {42060, "", "insert-cells"},
    {42065, "", "insert-rows"},
    {42070, "", "insert-columns"},
    {42075, "", "move-columns"},
    {57632, "edit-clear", "clear"},
    {42025, "go-previous", "previous-column"},
    {42020, "go-next", "next-column"},
    {48002, "", "view-mode"},
    {48003, "", "edit-mode"},
    {48004, "", "brush-mode"},
    {40602, "process-stop", "cancel"},
    {43005, "help-contents", "help"},
    {40638, "", "lucidora"},
    {40710, "", "session-folder"},
    {40690, "", "worksheets-folder"},
    {40689, "", "graphs-folder"},
    {40704, "", "columns"},
    {40703, "", "history-folder"},
    {40693, "", "briefolio"},
    {40694, "", "related-documents"},
    {40723, "", "design"},
};

} // namespace

QIcon toolbarIcon(uint32_t id) {
    for (const ButtonIcon& icon : kIcons) {
        if (icon.id != id)
            continue;
        const QIcon own(QString(":/icons/%1.svg").arg(icon.drawing));
        if (*icon.theme != '\0' && QIcon::hasThemeIcon(icon.theme))
            return QIcon::fromTheme(icon.theme, own);
        return own;
    }
    return {};
}

} // namespace host::qt
