// The main window: the model's main frame as a Qt main window with its menu bar, toolbars, status
// bar and an MDI area holding the session window and one data window per open worksheet.
#pragma once
#include "host/front/front_end.h"
#include "host/qt/qt_control_window.h"
#include "host/qt/qt_graph_widget.h"
#include "host/qt/qt_grid_widget.h"
#include "host/qt/qt_session_widget.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QStyleOptionTitleBar>
#include <QToolBar>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QDialog;
class QMdiSubWindow;

namespace host::qt {

// A child window's caption as its style lays it out (the rectangle in the window's coordinates),
// from which the style finds the caption's parts (its system-menu icon, its buttons).
QStyleOptionTitleBar captionOption(const QMdiSubWindow& frame);

class MainWindow : public QMainWindow {
public:
    explicit MainWindow(front::WindowModelAccess& model);
    // Reads the model again: title, menus when they changed, toolbar states, status text and
    // the session text.
    void refresh();
    SessionWidget* session() const { return session_; }
    front::WindowModelAccess& model() const { return model_; }
    // The data window of the current worksheet (else the first one), or null.
    GridWidget* currentGrid() const;
    // The windows made of controls (the project manager), oldest first.
    std::vector<ControlWindow*> controlWindows() const;
    // The MDI children (session, data and graph windows) in the order they opened.
    QList<QMdiSubWindow*> childWindows() const;
    // The shown MDI children as the Window menu lists them: the session window, the project
    // manager, then the others from the front one back.
    QList<QMdiSubWindow*> menuWindows() const;
    // The window chosen from the Window menu or its dialog: restored when minimised, made the
    // active one with the focus.
    void activateChosen(QMdiSubWindow* sub);
    // Closing asks the model; the window goes only when the model ends the session.
    void allowClose() { closeAllowed_ = true; }
    // The graph window of graph `number` (from 0), or null.
    QMdiSubWindow* graphWindow(uint32_t number) const;
    QMdiArea* mdiArea() const { return mdi_; }
    // The tool windows shown (the graph palettes), oldest first.
    std::vector<QWidget*> toolWindows() const;
    // The model's modeless dialogs shown (the session's Find, the data window's Find), oldest
    // first, and what is told of each as it first appears (the test hook logs it).
    std::vector<QDialog*> modelessDialogs() const;
    void setModelessShown(std::function<void(const front::DialogSpec&)> shown) {
        modelessShown_ = std::move(shown);
    }
    // Shows the text in the help window, opened when it is not open.
    void showHelp(const QString& title, const QString& text);
    QWidget* helpWindow() const { return help_; }
    // A key pressed in a data or graph window: the main frame's shortcut it matches runs.
    bool frameKey(QKeyEvent* event);
    // The modifier keys taken as held when the next menu command is chosen (the test hook's
    // "#command ID shift ctrl"); else the keyboard's own state is read.
    void holdKeysForNextCommand(Qt::KeyboardModifiers keys) { heldForCommand_ = keys; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A right click on the menu bar goes to the program; the bars show no menu of their own.
    void contextMenuEvent(QContextMenuEvent* event) override;

    void closeEvent(QCloseEvent* event) override;
    // Graph files and graphs of the program's own type dropped on the window go to the model.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

public:
    // What a drop carries that the model takes: true when it took something (files, or data of
    // a type it takes). The drop events and the test script come here.
    bool dropped(const QMimeData* data);
    // Whether a drag carries something the model takes.
    bool acceptsDrop(const QMimeData* data) const;

private:
    // Tells the model which modifier keys are held as a menu command is chosen, then runs it.
    void runMenuCommand(uint32_t id);
    std::optional<Qt::KeyboardModifiers> heldForCommand_;
    // Where a new graph window goes in an area of `area` pixels: its rectangle, inside the area.
    QRect newGraphPlace(const QSize& area, double aspect, int index) const;
    // Graph windows opened before the area had its size are placed again once it has one.
    std::vector<QPointer<QMdiSubWindow>> unplacedGraphs_;

private:
    void buildMenus(const std::vector<front::MenuEntry>& entries);
    void fillMenu(QMenu* menu, const std::vector<front::MenuEntry>& entries);
    void updateMenuStates(QMenu* menu);
    void applyMenuStates(QMenu* menu);
    void buildToolbars(const std::vector<front::ToolbarSpec>& bars);

public:
    // How many toolbars the window has made since it opened (a bar is made once and kept).
    int toolbarsMade() const { return toolbarsMade_; }

private:
    QString commandLabel(uint32_t id) const;
    // Opens a data window for each new worksheet window of the model, closes those it no longer
    // has and refreshes the others.
    void syncGrids();
    // Opens a window for each graph window the model shows and closes those it no longer has.
    void syncGraphs();
    // Opens a window for each window made of controls that the model shows, closes those it no
    // longer has and shows the others' panes as the model has them.
    void syncControls();
    // Shows the model's tool windows (the graph palettes) as tool windows of buttons, hides
    // those it no longer shows and follows the buttons' states.
    void syncToolWindows();
    // Lays out the buttons of a palette: pictures in the grid of their sections, others in a column.
    void fillToolWindow(QWidget& tool, uint32_t id, const front::DialogSpec& spec);
    // Shows each modeless dialog the model newly shows as a dialog over the main window and
    // removes those it no longer has; the ones kept are left as the user has them (their
    // controls follow the model after each press, not at each look, so typing is not undone).
    void syncModelessDialogs();
    // The command of a menu item or toolbar button: the Window menu's arrangements are done on
    // the windows here as well, then the model runs it.
    void command(uint32_t id);
    // Cascade: the shown windows stepped down from the top left, each of a size that the area
    // holds.
    void cascade();
    // The Window menu's list of windows replaces the model's placeholder items.
    void fillWindowList(QMenu* menu);
    // Tells the program which data window or window of its own (the project manager) was chosen.
    void tellChosen(QMdiSubWindow* sub);
    // Brings the session window to the front with the focus when the model asked for it since
    // the last time.
    void applySessionActivation();

    front::WindowModelAccess& model_;
    QMdiArea* mdi_ = nullptr;
    SessionWidget* session_ = nullptr;
    QMdiSubWindow* sessionWindow_ = nullptr;
    struct GridWindow {
        QMdiSubWindow* window = nullptr;
        GridWidget* grid = nullptr;
        uint32_t applied = 0; // the last of the model's frame requests carried out
    };
    std::map<uint32_t, GridWindow> grids_;
    // Carries out the model's requests on a data window's frame that are newer than the last done.
    void applyGridRequests(uint32_t id, GridWindow& window);
    std::map<uint32_t, QMdiSubWindow*> graphs_;
    // The graph and data windows opened since the last line was entered at the session window,
    // in the order they opened: they stay in front of it and of the windows before them when the
    // program brings the session window forward (for its output or its errors), so that a
    // command's graphs and new worksheets are seen when it ends.
    std::vector<QPointer<QMdiSubWindow>> freshWindows_;
    // Whether the windows the program starts with are open (a data window opened later was made
    // by a command or a file).
    bool started_ = false;
    struct ControlChild {
        QMdiSubWindow* window = nullptr;
        ControlWindow* controls = nullptr;
    };
    std::map<uint32_t, ControlChild> controls_;
    // The placements of the frames that are windows of the model (the session window, the graph
    // windows, the windows made of controls), as the windows and the model last agreed on them.
    struct ChildSync {
        bool known = false;
        front::FrameModelAccess::ChildPlacement last;
    };
    std::map<uint32_t, ChildSync> childSync_;
    // Set while a placement of the model is being carried out (the moves it makes are not the
    // user's), and after an arrangement of the Window menu (the model follows the windows).
    bool placing_ = false;
    // The graphs the program placed in this pass, raised once it is over in the model's order.
    std::vector<std::pair<QPointer<QMdiSubWindow>, uint32_t>> placedGraphs_;
    bool arranged_ = false;
    // The frame's placement as the window shows it; a minimised or maximised one keeps the
    // normal rectangle of `known`.
    front::FrameModelAccess::ChildPlacement
    shownPlacement(QMdiSubWindow* sub, front::FrameModelAccess::ChildPlacement known) const;
    // Carries out the model's placement of the frame when the program changed it since the last
    // look; the first look (and a look after an arrangement) tells the model the window's instead.
    void syncChildPlacement(QMdiSubWindow* sub, uint32_t frame);
    // The same for the session window, each graph window and each window made of controls; then
    // followRestacking, the data windows left out until they were synced in this pass (which one
    // carries the frame of the data windows changes with them).
    void syncChildPlacements(bool gridsSynced);
    // The user moved, sized, minimised or maximised the frame: the model is told.
    void childMoved(QMdiSubWindow* sub);
    // Tells the model the frame around a window's drawing area (its title bar with the frame
    // above it, the frame's sides and bottom) when it changed: new graph windows are made that
    // much larger than their drawing area and cascade by the title bar.
    void tellFrameMargins();
    QMargins toldMargins_;
    // The frames the program restacked without moving them since the last look (a graph brought
    // forward by the project manager) go to the same place on the screen: the windows in front of
    // them in the model's order are the ones in front of them, in that order. The data windows
    // count only when `withGrids`.
    void followRestacking(bool withGrids);
    std::map<uint32_t, uint64_t> restacks_; // per frame, the model's restack last carried out
    std::map<uint32_t, QWidget*> tools_;
    std::map<uint32_t, QDialog*> modeless_;
    std::function<void(const front::DialogSpec&)> modelessShown_;
    QLabel* status_ = nullptr;
    std::vector<front::MenuEntry> menus_;
    std::vector<QToolBar*> toolbars_;
    int toolbarsMade_ = 0;
    std::map<uint32_t, QString> labels_;
    bool closeAllowed_ = false;
    QWidget* help_ = nullptr;
    uint32_t sessionActivation_ = 0; // the last of the model's session activations carried out
    uint32_t frontRequest_ = 0;      // the last of the model's requests to bring a frame forward
};

} // namespace host::qt
