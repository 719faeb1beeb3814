// The module's entry point and its front end: one QApplication, the main window, and the pumps
// the program's message loops call while they wait.
#include "host/front/front_end.h"
#include "host/qt/qt_dialogs.h"
#include "host/qt/qt_file_dialogs.h"
#include "host/qt/qt_fonts.h"
#include "host/qt/qt_graph_widget.h"
#include "host/qt/qt_help_window.h"
#include "host/qt/qt_main_window.h"
#include "host/qt/qt_popup_menu.h"
#include "host/qt/qt_table_control.h"
#include "host/qt/qt_test_script.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QEventLoop>
#include <QFontDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>

namespace host::qt {
namespace {

// Whether the display can be opened. The window system's library ends the process when it
// cannot connect, so the X display is tried first here; without one the program runs at the
// console. A platform chosen in the environment (QT_QPA_PLATFORM) is taken as it is.
bool displayOpens() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && *platform != '\0')
        return true;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return false;
    void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (xcb == nullptr)
        return false;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
    bool opens = false;
    if (connect != nullptr && hasError != nullptr && disconnect != nullptr) {
        void* connection = connect(nullptr, nullptr);
        opens = connection != nullptr && hasError(connection) == 0;
        if (connection != nullptr)
            disconnect(connection);
    }
    return opens;
}

class QtFrontEnd : public front::WindowFrontEnd {
public:
    QtFrontEnd(int argc, char** argv) : argc_(argc), app_(argc_, argv) {
        installFontSubstitutions();
        QFont font = systemFont("Arial", 9);
        // KSX13_GUI_FONT_SCALE (1 to 3) writes every text that many times larger, as a desktop
        // with a larger font resolution does: the window tests lay the dialogs out so.
        bool given = false;
        const double scale = qEnvironmentVariable("KSX13_GUI_FONT_SCALE").toDouble(&given);
        if (given && scale >= 1.0 && scale <= 3.0)
            font.setPointSizeF(9 * scale);
        QApplication::setFont(font);
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [this] {
            clipboardChanged_ = true;
            ++clipboardChanges_;
        });
    }
    ~QtFrontEnd() override { window_.reset(); }

    bool open(front::WindowModelAccess& model) override {
        model_ = &model;
        window_ = std::make_unique<MainWindow>(model);
        // A scripted run describes each modeless dialog as it appears, as it does modal ones.
        window_->setModelessShown([this](const front::DialogSpec& spec) {
            if (script_.active())
                script_.logDialog(spec);
        });
        window_->show();
        QApplication::processEvents();
        return true;
    }

    void refresh() override {
        if (window_)
            window_->refresh();
    }

    void pump(bool wait) override {
        if (wait && window_ && script_.active()) {
            script_.step(*window_);
            QApplication::processEvents();
            return;
        }
        QApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    }

    void pumpWhileBusy() override { QApplication::processEvents(QEventLoop::AllEvents); }

    void repaint() override {
        // A scripted run takes its steps only in the waits for input.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    void pumpFor(int32_t milliseconds) override {
        if (window_ && script_.active()) {
            pump(true);
            return;
        }
        // A timer wakes the wait when nothing else comes first.
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(std::max(0, milliseconds));
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    void showHelp(const std::string& title, const std::string& text) override {
        if (!window_)
            return;
        if (script_.active())
            script_.logHelp(QString::fromStdString(title), QString::fromStdString(text));
        window_->showHelp(QString::fromStdString(title), QString::fromStdString(text));
    }

    bool showHelpBook(front::HelpBookAccess& book, const std::string& page, front::HelpPane pane) override {
        if (!window_)
            return false;
        if (script_.active())
            script_.logHelp("page", QString::fromStdString(page));
        // While a modal dialog is up the help window belongs to it, so that it can be used there.
        QWidget* modal = QApplication::activeModalWidget();
        help_.show(modal != nullptr && modal != help_.widget() ? modal : window_.get(), book, page, pane);
        return true;
    }

    int messageBox(const front::MessageBoxSpec& box) override {
        noteMessageBox();
        if (script_.active())
            return script_.answerBox(box);
        return runMessageBox(window_.get(), box);
    }

    bool runDialog(uint32_t dialog, const front::DialogSpec& spec) override {
        if (model_ == nullptr)
            return false;
        if (!script_.active())
            return runModelDialog(window_.get(), *model_, dialog, spec);
        script_.logDialog(spec);
        return runModelDialog(window_.get(), *model_, dialog, spec,
                              [this](QDialog& shown) { script_.actOn(shown); });
    }

    void close() override {
        if (!window_)
            return;
        script_.endedByProgram(*window_);
        window_->allowClose();
        window_->close();
        QApplication::processEvents();
        window_.reset();
    }

    front::Canvas* sessionCanvas() override { return window_ ? window_->session()->canvas() : nullptr; }

    void setClipboardText(const std::string& text) override {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    }

    void setClipboardTextAndLink(const std::string& text, const std::string& link) override {
        auto* data = new QMimeData;
        data->setText(QString::fromStdString(text));
        data->setData(QStringLiteral("application/x-kestrix-link"),
                      QByteArray(link.data(), qsizetype(link.size())));
        QGuiApplication::clipboard()->setMimeData(data);
    }

    // A link from another program is taken only when it is of a sensible size.
    bool clipboardLink(std::string& link) override {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        const QString type = QStringLiteral("application/x-kestrix-link");
        if (data == nullptr || !data->hasFormat(type))
            return false;
        const QByteArray bytes = data->data(type);
        if (bytes.isEmpty() || bytes.size() > 4096)
            return false;
        link.assign(bytes.constData(), std::size_t(bytes.size()));
        return true;
    }

    void setClipboardData(const std::vector<std::pair<std::string, std::string>>& typed) override {
        auto* data = new QMimeData;
        for (const auto& [type, bytes] : typed)
            data->setData(QString::fromStdString(type), QByteArray(bytes.data(), qsizetype(bytes.size())));
        QGuiApplication::clipboard()->setMimeData(data);
    }

    bool clipboardData(const std::string& type, std::string& bytes) override {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        const QString wanted = QString::fromStdString(type);
        if (data == nullptr || !data->hasFormat(wanted))
            return false;
        const QByteArray held = data->data(wanted);
        if (held.isEmpty())
            return false;
        bytes.assign(held.constData(), std::size_t(held.size()));
        return true;
    }

    uint32_t clipboardChanges() override { return clipboardChanges_; }

    ScreenWindows screenWindows() override {
        ScreenWindows list;
        if (!window_)
            return list;
        const QList<QMdiSubWindow*> windows = window_->menuWindows();
        for (qsizetype i = 0; i < windows.size(); ++i) {
            list.titles.push_back(windows[i]->windowTitle().toStdString());
            if (windows[i] == window_->mdiArea()->activeSubWindow())
                list.active = static_cast<int32_t>(i);
        }
        return list;
    }

    bool activateScreenWindow(int32_t index) override {
        if (!window_)
            return false;
        const QList<QMdiSubWindow*> windows = window_->menuWindows();
        if (index < 0 || index >= windows.size())
            return false;
        window_->activateChosen(windows[index]);
        return true;
    }

    // Read only after it changed: asking another program for its text takes a round trip.
    bool clipboardText(std::string& text) override {
        if (!clipboardChanged_)
            return false;
        clipboardChanged_ = false;
        const QString held = QGuiApplication::clipboard()->text();
        if (held.isEmpty())
            return false;
        text = held.toStdString();
        return true;
    }

    bool screenSize(int32_t& width, int32_t& height) override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr)
            return false;
        const QRect area = screen->availableGeometry();
        if (area.width() <= 0 || area.height() <= 0)
            return false;
        width = area.width();
        height = area.height();
        if (script_.active())
            script_.logScreen(width, height);
        return true;
    }

    bool fontDialog(const front::FontRequest& request, front::FontChoice& choice) override {
        if (script_.active())
            return script_.answerFont(request, choice);
        QFont initial = systemFont(QString::fromStdString(request.face), 10);
        if (request.pointTenths > 0)
            initial.setPointSizeF(request.pointTenths / 10.0);
        initial.setBold(request.bold);
        initial.setItalic(request.italic);
        initial.setUnderline(request.underline);
        QFontDialog::FontDialogOptions options;
        if (request.fixedPitchOnly)
            options |= QFontDialog::MonospacedFonts;
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, initial, window_.get(), "Font", options);
        if (!ok)
            return false;
        choice.face = chosen.family().toStdString();
        choice.pointTenths = static_cast<int32_t>(std::lround(chosen.pointSizeF() * 10));
        choice.bold = chosen.weight() >= QFont::Bold;
        choice.italic = chosen.italic();
        choice.underline = chosen.underline();
        return true;
    }

    bool colorDialog(uint32_t initial, std::array<uint32_t, 16>& custom, uint32_t& chosen) override {
        // A scripted run is never held up by a dialog nobody answers: the script's "#color" lines
        // answer it, else it is cancelled.
        if (script_.active())
            return script_.answerColor(initial, custom, chosen);
        const auto toQt = [](uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
        const auto fromQt = [](const QColor& c) {
            return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
                   (static_cast<uint32_t>(c.blue()) << 16);
        };
        for (int i = 0; i < 16; ++i)
            QColorDialog::setCustomColor(i, toQt(custom[static_cast<size_t>(i)]));
        const QColor picked = QColorDialog::getColor(toQt(initial), window_.get(), "Color");
        for (int i = 0; i < 16; ++i)
            custom[static_cast<size_t>(i)] = fromQt(QColorDialog::customColor(i));
        if (!picked.isValid())
            return false;
        chosen = fromQt(picked);
        return true;
    }

    bool fileDialog(const front::FileDialogSpec& spec, front::FileDialogEvents& events) override {
        if (!script_.active())
            return runFileDialog(window_.get(), spec, events);
        return runFileDialog(window_.get(), spec, events,
                             [this, &spec](QFileDialog& shown) { script_.answerFileDialog(shown, spec); });
    }

    bool printDialog(bool selectionAllowed, front::PrintDialogChoice& choice) override {
        if (script_.active())
            return script_.answerPrint(selectionAllowed, choice);
        return runPrintDialog(window_.get(), selectionAllowed, choice);
    }

    bool openDialogTableList(uint32_t dialog, uint32_t id, const std::array<int32_t, 4>& cell,
                             const std::vector<std::string>& items, int32_t selection) override {
        QStringList texts;
        for (const std::string& item : items)
            texts << QString::fromStdString(item);
        return host::qt::openDialogTableList(
            dialog, id, QRect(QPoint(cell[0], cell[1]), QPoint(cell[2] - 1, cell[3] - 1)), texts, selection);
    }

    uint32_t popupMenu(const std::vector<front::MenuEntry>& items, int32_t x, int32_t y) override {
        if (model_ == nullptr || !window_)
            return 0;
        // A graph window's menu opens where the model places it on the graph's view; the others
        // at the pointer.
        std::optional<QPoint> at;
        if (GraphWidget* asker = GraphWidget::menuAsker(); asker != nullptr && x >= 0 && y >= 0) {
            int32_t left = 0, top = 0;
            if (model_->graphViewOrigin(asker->graph(), left, top))
                at = asker->mapToGlobal(QPoint(x - left, y - top));
        }
        if (script_.active()) {
            script_.notePopupPlace(at);
            return script_.answerPopup(*model_, items);
        }
        // (a menu a pane asked for from the keyboard opens at the anchor the pane set)
        return showPopupMenu(*model_, items, window_.get(), at ? at : popupAnchor());
    }

private:
    int argc_; // the application keeps a reference to it for its whole life
    QApplication app_;
    std::unique_ptr<MainWindow> window_;
    HelpWindow help_;
    front::WindowModelAccess* model_ = nullptr;
    TestScript script_;
    uint32_t clipboardChanges_ = 1; // what the system clipboard held at the start is looked at
    bool clipboardChanged_ = true;  // what the system clipboard held at the start is taken
};

} // namespace
} // namespace host::qt

extern "C" __attribute__((visibility("default"))) host::front::WindowFrontEnd*
ksxCreateWindowFrontEnd(int version, int argc, char** argv) {
    if (version != host::front::kFrontEndVersion || !host::qt::displayOpens())
        return nullptr;
    return new host::qt::QtFrontEnd(argc, argv);
}
