// The test hook of the window front end. When KSX13_GUI_SCRIPT names a file, its lines are typed
// into the session window one at a time, each when the session waits for input; after the last
// one the session window's text is written to the file KSX13_GUI_TEXT names, a picture of the
// main window to the PNG file KSX13_GUI_SHOT names (each when set), and the main window is
// closed. Message boxes are then answered with their default button and written to standard
// error, as at the console, so that a scripted run never waits for a person.
#pragma once
#include <QString>
#include <QStringList>

namespace host::qt {

class MainWindow;

class TestScript {
public:
    // Reads the environment; inactive without KSX13_GUI_SCRIPT.
    TestScript();
    bool active() const { return active_; }
    // One step while the session waits: types the next line, or finishes the run.
    void step(MainWindow& window);

private:
    bool active_ = false;
    bool finished_ = false;
    QStringList lines_;
    int next_ = 0;
    QString textFile_, shotFile_;
};

} // namespace host::qt
