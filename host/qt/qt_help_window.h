// The help window: the help book's pages with its contents, index and search at the left, Back and
// Forward through the pages read. One window for the program's life: it keeps its size, place and
// history. While a modal dialog is up it belongs to that dialog, so that it can be read, scrolled
// and moved beside it.
#pragma once
#include "host/front/front_end.h"

#include <QPointer>
#include <QRect>

#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace host::qt {

class HelpWindow {
public:
    // Shows `page` of `book` (the contents when it is empty) with `pane` forward, in a window
    // owned by `owner`.
    void show(QWidget* owner, front::HelpBookAccess& book, const std::string& page, front::HelpPane pane);
    // The window while it exists.
    QWidget* widget() const;
    // The pages read, oldest first, and the one shown.
    const std::vector<std::string>& history() const { return history_; }
    int historyPosition() const { return at_; }

private:
    void create(QWidget* owner);
    void fillContents();
    void open(const std::string& page, bool remember);
    void step(int by);

    QPointer<QDialog> window_;
    front::HelpBookAccess* book_ = nullptr;
    std::vector<std::string> history_;
    int at_ = -1;
    QRect geometry_;
};

} // namespace host::qt
