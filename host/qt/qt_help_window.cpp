#include "host/qt/qt_help_window.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace host::qt {
namespace {

constexpr int kPageRole = Qt::UserRole + 1;

// The window; it tells its place whenever it moves or changes size, so that a new window (after
// the dialog that owned it ended) opens where the last one was.
class HelpDialog : public QDialog {
public:
    HelpDialog(QWidget* owner, QRect* place) : QDialog(owner, Qt::Window), place_(place) {}

protected:
    void moveEvent(QMoveEvent* event) override {
        QDialog::moveEvent(event);
        remember();
    }
    void resizeEvent(QResizeEvent* event) override {
        QDialog::resizeEvent(event);
        remember();
    }

private:
    void remember() {
        if (isVisible())
            *place_ = geometry();
    }
    QRect* place_;
};

void addContents(QTreeWidgetItem* parent, QTreeWidget* tree,
                 const std::vector<front::HelpBookAccess::ContentsEntry>& entries) {
    for (const front::HelpBookAccess::ContentsEntry& entry : entries) {
        auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, QString::fromStdString(entry.text));
        item->setData(0, kPageRole, QString::fromStdString(entry.page));
        addContents(item, tree, entry.items);
    }
}

} // namespace

QWidget* HelpWindow::widget() const {
    return window_.data();
}

void HelpWindow::create(QWidget* owner) {
    auto* window = new HelpDialog(owner, &geometry_);
    window->setObjectName("helpBookWindow");
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(window);
    auto* buttons = new QHBoxLayout;
    auto* back = new QPushButton("&Back", window);
    back->setObjectName("helpBack");
    auto* forward = new QPushButton("&Forward", window);
    forward->setObjectName("helpForward");
    auto* home = new QPushButton("&Contents", window);
    home->setObjectName("helpHome");
    for (QPushButton* button : {back, forward, home}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    auto* splitter = new QSplitter(Qt::Horizontal, window);
    auto* tabs = new QTabWidget(splitter);
    tabs->setObjectName("helpTabs");
    auto* tree = new QTreeWidget(tabs);
    tree->setObjectName("helpContents");
    tree->setHeaderHidden(true);
    tabs->addTab(tree, "Contents");

    auto* indexPane = new QWidget(tabs);
    auto* indexLayout = new QVBoxLayout(indexPane);
    auto* indexWord = new QLineEdit(indexPane);
    indexWord->setObjectName("helpIndexWord");
    indexWord->setPlaceholderText("Type the first letters of a word");
    auto* indexList = new QListWidget(indexPane);
    indexList->setObjectName("helpIndex");
    indexLayout->addWidget(indexWord);
    indexLayout->addWidget(indexList);
    tabs->addTab(indexPane, "Index");

    auto* searchPane = new QWidget(tabs);
    auto* searchLayout = new QVBoxLayout(searchPane);
    auto* searchWords = new QLineEdit(searchPane);
    searchWords->setObjectName("helpSearchWords");
    searchWords->setPlaceholderText("Words to find, then Enter");
    auto* searchList = new QListWidget(searchPane);
    searchList->setObjectName("helpSearchResults");
    searchLayout->addWidget(searchWords);
    searchLayout->addWidget(searchList);
    tabs->addTab(searchPane, "Search");

    auto* browser = new QTextBrowser(splitter);
    browser->setObjectName("helpText");
    browser->setOpenLinks(false);
    splitter->addWidget(tabs);
    splitter->addWidget(browser);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);

    QObject::connect(back, &QPushButton::clicked, window, [this] { step(-1); });
    QObject::connect(forward, &QPushButton::clicked, window, [this] { step(1); });
    QObject::connect(home, &QPushButton::clicked, window, [this] { open("Contents", true); });
    auto* backKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), window);
    QObject::connect(backKey, &QShortcut::activated, window, [this] { step(-1); });
    auto* forwardKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), window);
    QObject::connect(forwardKey, &QShortcut::activated, window, [this] { step(1); });
    QObject::connect(browser, &QTextBrowser::anchorClicked, window, [this](const QUrl& url) {
        const QString link = url.toString();
        if (link.startsWith("page:"))
            open(link.mid(5).toStdString(), true);
    });
    auto openItem = [this](const QString& page) {
        if (!page.isEmpty())
            open(page.toStdString(), true);
    };
    QObject::connect(tree, &QTreeWidget::itemActivated, window, [openItem](QTreeWidgetItem* item, int) {
        openItem(item->data(0, kPageRole).toString());
    });
    QObject::connect(tree, &QTreeWidget::itemClicked, window, [openItem](QTreeWidgetItem* item, int) {
        openItem(item->data(0, kPageRole).toString());
    });
    for (QListWidget* list : {indexList, searchList}) {
        QObject::connect(list, &QListWidget::itemActivated, window,
                         [openItem](QListWidgetItem* item) { openItem(item->data(kPageRole).toString()); });
        QObject::connect(list, &QListWidget::itemClicked, window,
                         [openItem](QListWidgetItem* item) { openItem(item->data(kPageRole).toString()); });
    }
    // The index follows the letters typed; Enter opens the word found.
    QObject::connect(indexWord, &QLineEdit::textChanged, window, [indexList](const QString& text) {
        for (int row = 0; row < indexList->count(); ++row)
            if (indexList->item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
                indexList->setCurrentRow(row);
                indexList->scrollToItem(indexList->item(row), QAbstractItemView::PositionAtTop);
                return;
            }
    });
    QObject::connect(indexWord, &QLineEdit::returnPressed, window, [indexList, openItem] {
        if (QListWidgetItem* item = indexList->currentItem(); item != nullptr)
            openItem(item->data(kPageRole).toString());
    });
    QObject::connect(searchWords, &QLineEdit::returnPressed, window, [this, searchWords, searchList] {
        searchList->clear();
        if (book_ == nullptr)
            return;
        const std::vector<front::HelpBookAccess::Entry> found =
            book_->search(searchWords->text().toStdString());
        for (const front::HelpBookAccess::Entry& entry : found) {
            auto* item = new QListWidgetItem(QString::fromStdString(entry.text), searchList);
            item->setData(kPageRole, QString::fromStdString(entry.page));
        }
        if (found.empty())
            new QListWidgetItem("(no page holds all these words)", searchList);
        else
            searchList->setCurrentRow(0);
    });
    window_ = window;
    if (geometry_.isValid())
        window->setGeometry(geometry_);
    else
        window->resize(760, 520);
    fillContents();
}

void HelpWindow::fillContents() {
    if (window_ == nullptr || book_ == nullptr)
        return;
    auto* tree = window_->findChild<QTreeWidget*>("helpContents");
    tree->clear();
    addContents(nullptr, tree, book_->contents());
    auto* index = window_->findChild<QListWidget*>("helpIndex");
    index->clear();
    for (const front::HelpBookAccess::Entry& entry : book_->index()) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry.text), index);
        item->setData(kPageRole, QString::fromStdString(entry.page));
    }
}

void HelpWindow::open(const std::string& page, bool remember) {
    if (window_ == nullptr || book_ == nullptr)
        return;
    std::string title, html;
    if (!book_->page(page, title, html)) {
        title = page;
        html = "<p>There is no page \"" + page + "\" in the help.</p>";
    }
    auto* browser = window_->findChild<QTextBrowser*>("helpText");
    browser->setHtml(QString::fromStdString(html));
    window_->setWindowTitle("Kestrix Help - " + QString::fromStdString(title));
    if (remember) {
        if (at_ >= 0 && at_ < static_cast<int>(history_.size()) &&
            history_[static_cast<std::size_t>(at_)] == page)
            return;
        history_.resize(static_cast<std::size_t>(at_ + 1));
        history_.push_back(page);
        at_ = static_cast<int>(history_.size()) - 1;
    }
    window_->findChild<QPushButton*>("helpBack")->setEnabled(at_ > 0);
    window_->findChild<QPushButton*>("helpForward")->setEnabled(at_ + 1 < static_cast<int>(history_.size()));
}

void HelpWindow::step(int by) {
    const int to = at_ + by;
    if (to < 0 || to >= static_cast<int>(history_.size()))
        return;
    at_ = to;
    open(history_[static_cast<std::size_t>(at_)], false);
}

void HelpWindow::show(QWidget* owner, front::HelpBookAccess& book, const std::string& page,
                      front::HelpPane pane) {
    const bool newBook = book_ != &book;
    book_ = &book;
    if (window_ != nullptr && window_->parentWidget() != owner) {
        // Another owner (a modal dialog came or went): the same window, handed over.
        const QRect place = geometry_;
        window_->setParent(owner, Qt::Window);
        if (place.isValid())
            window_->setGeometry(place);
    }
    if (window_ == nullptr)
        create(owner);
    else if (newBook)
        fillContents();
    auto* tabs = window_->findChild<QTabWidget*>("helpTabs");
    switch (pane) {
    case front::HelpPane::Index:
        tabs->setCurrentIndex(1);
        break;
    case front::HelpPane::Search:
        tabs->setCurrentIndex(2);
        break;
    case front::HelpPane::Contents:
        tabs->setCurrentIndex(0);
        break;
    case front::HelpPane::Page:
        break;
    }
    open(page.empty() ? std::string("Contents") : page, true);
    window_->show();
    window_->raise();
    window_->activateWindow();
    if (pane == front::HelpPane::Index)
        window_->findChild<QLineEdit*>("helpIndexWord")->setFocus();
    else if (pane == front::HelpPane::Search)
        window_->findChild<QLineEdit*>("helpSearchWords")->setFocus();
}

} // namespace host::qt
