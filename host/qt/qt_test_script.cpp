#include "host/qt/qt_test_script.h"

#include "host/qt/qt_main_window.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

namespace host::qt {
namespace {

QString environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? QString::fromLocal8Bit(value) : QString();
}

// Types a line into a widget as key events, then presses Enter.
void typeInto(QWidget* widget, const QString& line) {
    for (const QChar ch : line) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(widget, &enter);
}

} // namespace

TestScript::TestScript() {
    const QString script = environment("KSX13_GUI_SCRIPT");
    if (script.isEmpty())
        return;
    active_ = true;
    textFile_ = environment("KSX13_GUI_TEXT");
    shotFile_ = environment("KSX13_GUI_SHOT");
    QFile file(script);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString all = QString::fromUtf8(file.readAll());
        lines_ = all.split('\n');
        if (!lines_.isEmpty() && lines_.back().isEmpty())
            lines_.removeLast();
    } else {
        std::fprintf(stderr, "cannot read %s\n", script.toLocal8Bit().constData());
    }
}

void TestScript::step(MainWindow& window) {
    if (finished_)
        return;
    if (next_ < lines_.size()) {
        typeInto(window.session()->input(), lines_[next_++]);
        return;
    }
    finished_ = true;
    if (!textFile_.isEmpty()) {
        QFile out(textFile_);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(window.session()->text().toUtf8());
    }
    if (!shotFile_.isEmpty() && !window.grab().save(shotFile_, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", shotFile_.toLocal8Bit().constData());
    window.close();
}

} // namespace host::qt
