// The test hook of the window front end. When KSX13_GUI_SCRIPT names a file, its lines are typed
// into the session window one at a time, each when the session waits for input; after the last
// one the session window's text is written to the file KSX13_GUI_TEXT names, a picture of the
// main window to the PNG file KSX13_GUI_SHOT names (each when set), and the main window is
// closed. When KSX13_GUI_STALL is a number of seconds, a run whose script stays on one line that
// long writes the line to standard error and ends with status 3. A session that ends before the script does
// (a STOP typed in it) writes them as the program closes its windows. Message boxes are then answered with
// their default button and written to standard error, as at the console, so that a scripted run never waits
// for a person. A line "#command ID" opens the menu of that command's item and chooses the item instead of
// typing (a disabled one is written to standard error and does nothing; "#command ID shift ctrl" chooses it
// with Shift and Ctrl held); "#run ID" runs the command as an item of a context menu does. Each dialog that
// opens is described in the file KSX13_GUI_DIALOGS names (caption, then its controls in the order shown:
// kind, id, text, state), and the lines after it that start "#dialog " act on it:
// "#dialog click ID" (a button, check box or radio button), "#dialog text ID TEXT" (an edit
// field), "#dialog select ID INDEX..." (the selected items of a list), "#dialog focus ID" (the
// focus enters the control; a disabled one refuses it, written as "FOCUS REFUSED ID"), "#dialog
// dblclick ID INDEX" (an item of a list double-clicked), "#dialog show ID" (writes the control's
// state: "SHOW ID kind \"TEXT\"", a field of several lines with "|" between its lines, " disabled",
// a list's items with "*" before the selected, a table's rows as the program holds them, one a line
// with " | " between the cells, the text in a cell's open editor not yet among them),
// "#dialog caret ID START [LENGTH]" (an edit field's caret put there, or LENGTH characters from it
// selected), "#dialog shot" (one more picture of the dialog as it is now), "#dialog place LEFT TOP
// WIDTH HEIGHT" (the dialog moved and sized as the user does), "#dialog where" (writes "PLACE
// CAPTION: LEFT TOP WIDTH HEIGHT"), "#dialog key F3", "#dialog
// key F1" or "#dialog key Escape" (the key pressed where the focus is; help asked for in a dialog is also
// written there as "HELP ..." lines), "#dialog press ID" (a button clicked with the mouse: it takes the focus
// first, so that the field the focus leaves is checked; a message the check shows takes the click; a disabled
// or hidden button is written as "PRESS REFUSED ID"), "#dialog close" (Escape), "#dialog realclick ID X Y"
// (the mouse clicked through the display server at pixel (X, Y) of the control), "#dialog realtype TEXT" and
// "#dialog realkey NAME" (keys sent the same way), "#dialog wait MS" (real time goes by), "#dialog screen" (a
// picture of the whole screen, shootScreen) and "#dialog droplist" (the open list of a table's drop-down
// cell, logTableList). A dialog still open when they run out is closed (a modal one). A dialog larger than
// the screen adds "DIALOG TOO LARGE WIDTHxHEIGHT" after its description. The model's modeless dialogs (the
// session's Find and Replace, the data window's) are described as they appear; while no modal dialog is open
// a "#dialog " line acts on the newest of them, and "#modeless \"CAPTION\" ACTION" acts on the one of that
// caption, ACTION as after "#dialog "
// ("press ID" is "click ID"), e.g.
// "#modeless \"Find in Session Window\" text 14019 apple". The windows file lists those still
// shown at the end as "MODELESS DIALOG CAPTION" lines, after the tool windows. "#clipboard" adds
// the system clipboard's text to the windows file ("CLIPBOARD TEXT"), "#clipboard types" the types
// it offers ("CLIPBOARD TYPES TYPE ..."), and "#exists NAME" whether
// the file NAME was written ("FILE NAME written", or "missing" when it is absent or empty);
// "#title" writes the main window's title there ("TITLE ..."), "#front" the window in front of the
// others ("FRONT TITLE"), "#menuitem ID" a menu item as its opened menu shows it ("MENU ITEM "
// and its text, "*" before it when checked, in brackets when disabled), "#toolbar" the shown toolbars'
// buttons ("TOOLBAR TITLE: " then each button's tooltip, "+" before it when it shows a picture,
// "*" when checked, "[...]" when disabled), "#toolbars made" how many toolbars the main window has
// made since it opened ("TOOLBARS MADE N").
// The front end's screen size is written to the dialogs file as "SCREEN WIDTHxHEIGHT". A font
// dialog is written there as "FONT \"FACE\" TENTHS" (then " bold", " italic", " underline",
// " fixed" as asked) and answered by the next script line when it starts "#font ": "#font SIZE
// FACE" chooses FACE at SIZE points, "#font cancel" cancels; without one the font it opened on is
// taken.
// Lines "#grid ..." act on the data window of the current worksheet: "#grid cell ROW COL TEXT"
// clicks the cell, types TEXT into it and presses Enter; "#grid select ROW COL" clicks a cell;
// "#grid key NAME" presses down, up, left, right, pagedown, delete or escape; "#grid width COL DX"
// drags the right edge of the column's header by DX pixels; "#grid name COL TEXT" clicks the
// column's name cell, types TEXT and presses Enter; "#grid menu TEXT" chooses the entry of the
// cell menu (logged as "GRID MENU ..."); "#grid show ROWS" writes the columns in view and the
// cells of ROWS rows to the windows file; "#grid widths N" the widths of the first N columns there; "#grid
// fonts" the fonts it draws in and its rows' heights there; "#grid
// current" the current cell there ("CURRENT ROW COL", "CURRENT NAME COL" on the name row, " editing" while
// its editor is open); "#grid close" presses the data window's close box; "#grid bench PAGES" scrolls down
// the grid a page at a time, each page drawn at once, and writes the mean and longest time of a redraw to the
// file KSX13_GUI_BENCH names (else to standard error). Lines "#tree ...", "#list ..." and "#report ..." act
// on the panes of the first window made of controls (the project manager): "#tree select TEXT", "#tree expand
// TEXT" and "#tree collapse TEXT" act on the first node with that label; "#list select ROW" clicks a row
// (from 0; "#list select ROW shift" and "ctrl" with that key held), "#list open ROW" double-clicks it, "#list
// show" writes the list as shown now to the windows file (as the end of the run lists it), "#pane show" the
// panes beside the tree so; "#report type TEXT" types into the rich-text pane, "#report select START END"
// selects characters; "#tree key NAME",
// "#list key NAME" and "#report key NAME" press backspace, delete, enter, home, end, left, right, up, down,
// tab, f2 or space in the pane; "#tree keys SEQ" and "#list keys SEQ" give the pane the focus and
// press a key combination ("Shift+F2", "Ctrl+F2", "Shift+F10", "Menu", "Tab", "Delete") as the
// keyboard does (through the display server). A context menu asked for from the keyboard in the
// tree or list is written with the place it opens at ("POPUP AT \"LABEL\" +10 +10" from the node's
// label, "POPUP AT ROW N +10 +10" from a list row's top-left corner, "POPUP AT LIST +10 +10" from
// the list pane's).
// "#tree menu TEXT" and "#list menu ROW" (-1: below the rows) right-click a node or row, "#tree
// menukey" and "#list menukey" ask for the context menu from the keyboard; "#tree label TEXT" and
// "#list label ROW" click the label of the selected node or row (which asks for a label edit); "#label type
// TEXT",
// "#label enter" and "#label escape" act on the open label edit of the tree or list; "#form
// text ID TEXT" puts TEXT into the form's field ID and leaves the field.
// "#wait MS" lets MS milliseconds of real time go by while the windows wait (what comes meanwhile,
// such as input sent through the display server, reaches the program as it comes); at the next
// line the windows file gets "WAITED: clock moved" (the program's clock moved by at least half of
// it, else "still") and "CARET: blinks" (the session window's caret blinked, else "steady").
// "#later MS LINE" runs LINE (another script line) once MS milliseconds of real time have gone
// by, whatever the program does then: during a "#wait", or while a command computes (as the
// program takes the windows' messages then), e.g. "#later 300 #session keys Ctrl+C" before a
// long command. "#session keys SEQ" presses a key combination in the session window and lets it
// go, the keys held last ("Ctrl+Pause" is Ctrl+Break); "#session type TEXT" types TEXT there a
// key at a time; "#session drag X0 Y0 X1 Y1" drags the left
// button across the session window's text (pixels; "alt" after them: with Alt held, "middle":
// the middle button); "#session last" writes the session's last line that is not blank
// to the windows file ("SESSION LAST ...").
// "#menubar" writes each popup of the menu bar with its items as they open ("MENU ...": "|"
// between items, "-" a separator, "(...)" disabled, "*" checked, a submenu in brackets).
// "#menubar rightclick X", "#caption menu TITLE", "#caption click TITLE", "#caption icon menu
// TITLE" and "#caption icon dblclick TITLE" click the menu bar, a window's caption or its
// system-menu icon through the display server; the click and the menu it opens go to the
// dialogs file, the menu answered by a "#popup" line (actOnCaptionOrMenuBarLine).
// "#drop file PATH" drops a file on the main window, "#drop graph PATH" the bytes of PATH in the
// program's graph type ("DROP ...: taken" or "refused"). A drag that carries a graph out of its
// window writes "DRAG OUT TITLE: TYPES" and each type's bytes as "dragged.bin", "dragged.png",
// "dragged.svg" and "dragged.pdf" in the working folder. "#graph where N" writes whether graph
// window N lies inside the window area ("GRAPH PLACE ..."); "#graph same A B" whether graph
// windows A and B show the same picture ("GRAPHS A B: ...").
// "#graph size N" writes the size of graph window N's drawing area and of the graph's picture in
// it ("GRAPH SIZE TITLE: window WxH, picture WxH"); "#graph tools" the tool palette's buttons
// that show pressed ("TOOLS PRESSED ..."); "#graph close N" presses the close box of
// graph window N; "#graph activate N" makes graph
// window N the active window ("#activate TITLE" the window of that title, its contents taking
// the focus); "#graph tool N" presses button N (from 0) of the graph tool
// palette; "#graph click X Y", "#graph dblclick X Y", "#graph drag X0 Y0 X1 Y1" and "#graph menu
// X Y" click, double-click, drag or right-click in the newest graph window at points given in
// percent of its width and height; "#graph keys SEQ" and "#grid keys
// SEQ" press a key combination ("Ctrl+L") in the newest graph window or the data window; "#grid
// copy" copies the selected cells (the windows file gets "CLIPBOARD" and the text, "|" between
// cells, "/" after rows); "#grid paste TEXT" puts TEXT so written on the clipboard and pastes
// it; "#context" asks for the session window's context menu from the keyboard (answered as
// other context menus are). "#place ..." moves, sizes, minimises or maximises a window by its
// title and "#where TITLE" writes where it is to the windows file (see placeAction); "#close
// TITLE" presses the close box of the window of that title ("NO CLOSE BOX TITLE" in the windows
// file when it has none); "#active" writes the active window
// and whether the keyboard is in it ("ACTIVE TITLE, keyboard in it" or "elsewhere"); "#frame WIDTH
// HEIGHT" sizes the main window and writes which scroll bars its window area shows ("FRAME ...");
// "#fonts" writes to the windows file the installed face that stands
// for each of "Courier New", "Arial" and "Times New Roman" ("FONT FACE -> FAMILY fixed" or
// "proportional"). Help
// shown in the help window is written there too ("HELP TITLE" and its lines indented).
// At the end the windows inside the main window are listed in the file KSX13_GUI_WINDOWS names,
// one "WINDOW TITLE" line each (a graph window's with " (drawn)" or " (blank)"; a window made of
// controls with its panes as shown: the tree's nodes indented by depth, "+" expanded, "*" the
// selected one, each after its images as "[IMAGE SELECTED]"; the list's column titles and rows,
// a row's image as "[IMAGE]"; the rich text's paragraphs with each run's format, a picture as
// "[picture WIDTHxHEIGHT]"; a form's labels and fields, a text pane's lines), then the tool
// windows (the graph palettes) as "TOOL WINDOW TITLE (N buttons, M enabled)" lines, then the
// Window menu's list of them as "MENU ITEM" lines.
#pragma once
#include "host/front/front_end.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <memory>
#include <optional>

class QDialog;
class QMenu;
class QFileDialog;
class QScrollBar;
class QWidget;

namespace host::qt {

class MainWindow;
class GridWidget;
class ControlWindow;
class ScriptStallWatch;

// The panes of a window made of controls as shown, as the windows file lists them.
QString describeControls(const ControlWindow& window);
// The pane of the window that holds the keyboard focus (or a field or editor inside it): "tree",
// "list", "rich text", "form", "text", else "none".
QString describeFocusedPane(const ControlWindow& window);

class TestScript {
public:
    // Reads the environment; inactive without KSX13_GUI_SCRIPT.
    TestScript();
    ~TestScript();
    TestScript(const TestScript&) = delete;
    TestScript& operator=(const TestScript&) = delete;
    bool active() const { return active_; }
    // One step while the session waits: types the next line, or finishes the run.
    void step(MainWindow& window);
    // The program closes its windows: a script the session's end cut short writes its files
    // (the session's text, the windows, the picture) as at its own end.
    void endedByProgram(MainWindow& window);
    void logDialog(const front::DialogSpec& spec);
    // Runs the script's dialog lines on a dialog that has just opened.
    void actOn(QDialog& dialog);
    // One dialog line's words after "#dialog " on the dialog.
    void actOnLine(QDialog& dialog, const QStringList& words);
    // "#modeless \"CAPTION\" ACTION ..." on the shown modeless dialog of that caption.
    void modelessAction(MainWindow& window, const QString& rest);
    void actOnTable(QWidget& table, const QStringList& words);
    // A "#dialog table ID ..." key, typed text or click while the table's drop-down list is open.
    void actOnTableList(QWidget& list, QWidget& table, const QStringList& words);
    // "#dialog droplist": the open drop-down list of a table ("DROPLIST ITEM | *ITEM | ... (N of
    // M seen)", "*" at the highlighted item, N the items seen without scrolling), or "DROPLIST none".
    void logTableList();
    // "#dialog screen" and "#screen": a picture of the whole screen as the display server shows
    // it (windows over others, open lists and menus), "screenN.png" beside the dialogs' pictures.
    void shootScreen();
    // "#dialog layout": whether the dialog's controls stand where its definition puts them
    // ("LAYOUT CAPTION: placed") or are laid out one below the other ("... stacked"); for a placed
    // one each shown control that reaches past its edge ("CUT ID"), each pair that overlap
    // ("OVERLAP ID ID") and each label of one line whose letters or end it cuts and each check box or
    // radio button too narrow for its text ("TEXT CUT ID \"TEXT\""). "#dialog layout deep" then opens
    // each box of the dialog's buttons whose text ends in "..." ("BOX TEXT") and describes its
    // layout the same way before closing it.
    void logLayout(QDialog& dialog);
    void pressScrollBar(QScrollBar& bar, bool drag, const QString& part);
    void logScreen(int width, int height);
    bool answerFont(const front::FontRequest& request, front::FontChoice& choice);
    // A context menu: written to the dialogs file ("POPUP ...") and answered by the next line
    // when it starts "#popup ": "#popup TEXT" chooses the entry, "#popup cancel" dismisses it;
    // without one the menu is dismissed.
    uint32_t answerPopup(front::WindowModelAccess& model, const std::vector<front::MenuEntry>& items);
    void logHelp(const QString& title, const QString& text);
    // "#help ACTION" (or "#dialog help ACTION" while a dialog is up) acts on the help window:
    // "show" writes its title and whether Back and Forward are enabled ("HELPWINDOW ..."),
    // "contents TEXT" clicks the first entry of the contents with that text, "index WORD" types
    // the first letters of a word into the index and presses Enter, "search WORDS" searches and
    // opens the first page found (the results written as "HELPSEARCH ..."), "back", "forward"
    // and "home" press those buttons.
    void helpAction(const QString& action);
    // A file dialog, shown: written to the dialogs file ("FILE DIALOG open" or "save", its title,
    // then its types with "*" at the one shown, its folder ("." for the run's own), name,
    // default extension and extra controls) and acted on by the next lines that start "#file ":
    // "#file NAME" types NAME into the name field and presses the accept button (the dialog may
    // stay open when the program refuses it), "#file type N" chooses type N, "#file click ID"
    // clicks an extra control, "#file cancel" presses Cancel; through the display server as a
    // person does: "#file realtype TEXT" clicks into the name field and types TEXT over its text,
    // "#file realclick ID" clicks an extra control, "#file realkey NAME" presses a key ("Return");
    // "#file columns" writes whether each column of the detailed list shows its texts whole
    // ("FILE COLUMNS | Name whole | Size cut ..."). A dialog they leave open is cancelled.
    void answerFileDialog(QFileDialog& dialog, const front::FileDialogSpec& spec);
    // The print dialog: written to the dialogs file ("PRINT DIALOG", " selection" when that may
    // be chosen) and answered by the next line when it starts "#print ": "#print FILE" prints to
    // the PDF file FILE, "#print cancel" cancels; without one it is cancelled.
    bool answerPrint(bool selectionAllowed, front::PrintDialogChoice& choice);
    // A message box: its text goes to standard error and the next line answers it when it
    // starts "#box ": "#box yes", "no", "cancel", "ok", "retry", "abort" or "ignore" (also between
    // a dialog's lines, where it waits briefly for the question the last action raised and the
    // dialog's lines go on after it). "#box" lines
    // met when no box is open are passed over, but those that end the script are kept for the
    // boxes of the closing that follows it. Without one, a box takes its default button, except
    // that a question put after the script ended (unsaved work at the closing) is answered No,
    // unwritten: the run ends leaving its work unsaved.
    int answerBox(const front::MessageBoxSpec& box);
    // A context menu is about to be answered: where on the screen it opens (none: at the
    // pointer), which "#graph menuat" writes.
    void notePopupPlace(const std::optional<QPoint>& at);
    // The colour dialog: written to the dialogs file ("COLOR DIALOG #RRGGBB custom #RRGGBB ...",
    // the colour it opens on and the sixteen custom colours) and answered by the "#color " lines
    // that follow (see actOnGraphEditLine); without one it is cancelled. `custom` takes the
    // user's edits, `chosen` the colour picked; false: cancelled.
    bool answerColor(uint32_t initial, std::array<uint32_t, 16>& custom, uint32_t& chosen);

    // A picture of a dialog as it opens, "dialogN.png" in the folder KSX13_GUI_DIALOG_SHOTS names
    // (when set), for a person to look at.
    void shootDialog(QWidget& dialog);

private:
    void logLine(const QString& line);
    // One control's state, as "#dialog show ID" writes it.
    void logControl(const QString& id, QWidget& control);
    // One script line (other than "#later") acts on the windows.
    void act(MainWindow& window, const QString& line);
    // The groups of script lines act() hands a line to, in turn: each acts on its own lines
    // and says whether the line was one of them.
    bool actOnWaitOrGraphWindowLine(MainWindow& window, const QString& line);
    bool actOnGraphToolLine(MainWindow& window, const QString& line);
    bool actOnFrameOrCommandLine(MainWindow& window, const QString& line);
    bool actOnMenuOrWindowListLine(MainWindow& window, const QString& line);
    bool actOnDialogOrSessionLine(MainWindow& window, const QString& line);
    // The lines that follow the graph editor step by step and read back its state
    // (qt_test_graph_edit.cpp): "#graph press X Y", "#graph move X Y" and "#graph release X Y"
    // (a drag of the left button in single steps, "shift" after them with Shift held), "#graph
    // hover X Y" (the mouse moved with no button down, as the window's mouse tracking sees it), "#graph
    // menukey" (the newest graph window's context menu asked for from the keyboard), "#graph
    // menuat" (where the last context menu opened: "GRAPH MENU AT X Y" from the newest graph
    // window's top-left corner), "#graph selection" (the selected objects and their boxes in the
    // graph's own pixels: "SELECTION KIND LEFT,TOP-RIGHT,BOTTOM | ..."), "#graph cursor" (the
    // pointer's shape over the newest graph window: "GRAPH CURSOR arrow", "draw", "brush", "move"
    // or "handle"), "#graph keep" and "#graph kept" (the newest graph window's picture kept, and
    // later whether it shows the same one: "GRAPH KEPT same picture" or "GRAPH KEPT differs in
    // LEFT-RIGHT across, TOP-BOTTOM down", in its pixels), "#graph around N" (what
    // graph window N shows beside and below its picture, and whether the picture shows
    // untouched), "#clipboard put TEXT"
    // and "#clipboard fill N TEXT" (another program puts TEXT, "\n" in it a line end, or TEXT
    // repeated to N characters, on the clipboard); the colour dialog's "#color custom N RRGGBB",
    // "#color pick RRGGBB" and "#color cancel" (answerColor).
    bool actOnGraphEditLine(MainWindow& window, const QString& line);
    bool actOnWindowStateLine(MainWindow& window, const QString& line);
    // "#grid fonts": the fonts the current data window draws in (GridWidget::describeFonts);
    // "#sysmenu TITLE": the system menu of the window of that title as it opens ("SYSTEM MENU
    // TITLE: ENTRY | - | (DISABLED) | ..."); "#pane focus": which pane of the project manager
    // holds the keyboard focus ("FOCUS tree", describeFocusedPane).
    bool actOnPaneFontOrSystemMenuLine(MainWindow& window, const QString& line);
    // "#menubar rightclick X", "#caption menu TITLE", "#caption icon menu TITLE" and "#caption icon
    // dblclick TITLE": clicks on the menu bar and on a window's caption and system-menu icon, and
    // the menus they open (qt_test_frames).
    bool actOnCaptionOrMenuBarLine(MainWindow& window, const QString& line);
    // The smallest rectangle holding every pixel where two pictures of one size differ (null
    // when none does).
    static QRect differingPixels(const QImage& a, const QImage& b);
    // Writes the session's text, the windows file and the picture; the script is finished.
    void writeResults(MainWindow& window);
    void gridAction(MainWindow& window, const QString& action);
    void benchScroll(GridWidget& grid, int pages);
    // "#real ..." lines: input sent through the display server (qt_real_input), as a person's
    // mouse and keyboard send it: "#real grid name COL" and "#real grid cell ROW COL [COUNT]"
    // click the data window's name cell or cell (COUNT 2: a double click), "#real type TEXT" types
    // where the keyboard focus is, "#real key NAME" presses a key by its X name ("Return", "Up"),
    // "#real session X Y" clicks the session window at pixel (X, Y) of its text.
    void realAction(MainWindow& window, const QString& action);
    // "#real graph drag X0 Y0 X1 Y1": the mouse drags across the newest graph window.
    void realGraphDrag(MainWindow& window, const QStringList& corners);
    // Presses a key combination ("Ctrl+L") in the widget.
    void pressKeys(QWidget* target, const QString& keys);
    // "#place LEFT TOP WIDTH HEIGHT TITLE" moves and sizes the window of that title as the user
    // does, "#place min TITLE", "#place max TITLE" and "#place normal TITLE" minimise, maximise
    // and restore it; "#where TITLE" adds "PLACE TITLE: LEFT TOP WIDTH HEIGHT" (or "minimized",
    // "maximized") to the windows file. A palette (a tool window) is moved to LEFT TOP, and its
    // place written as "PLACE TITLE: LEFT TOP".
    void placeAction(MainWindow& window, const QString& line);
    // "#graph click X Y", "#graph dblclick X Y", "#graph drag X0 Y0 X1 Y1" and "#graph menu X Y"
    // act with the mouse on the newest graph window, its points in percent of the width and
    // height of the graph's picture (the window's for a response-optimizer plot) from its top left: a left
    // click, a double click, a drag of the left button (in four steps) and a right click.
    void graphMouse(MainWindow& window, const QString& line);
    // "#menubar": the menu bar's popups and items as they open.
    static QString menuItems(QMenu* menu);
    // "#drop file PATH" and "#drop graph PATH".
    void dropAction(MainWindow& window, const QString& what);
    // "#tree", "#list" and "#report" lines.
    void controlAction(MainWindow& window, const QString& line);
    // The MDI children by title (a graph window's picture drawn or blank), then the Window
    // menu's list of windows.
    void writeWindows(MainWindow& window);

    QStringList log_; // lines added to the windows file
    bool waiting_ = false;
    int waitMilliseconds_ = 0, waitBlinks_ = 0;
    QElapsedTimer waitTimer_; // since the wait began
    QString later_;           // a "#later" line whose time came
    uint32_t waitClock_ = 0;
    bool active_ = false;
    int deepLayouts_ = 0; // "#dialog layout deep" is opening its dialog's boxes
    bool finished_ = false;
    QStringList lines_;
    std::atomic<int> next_ = 0;
    // Ends a run whose script stops moving (KSX13_GUI_STALL seconds on one line).
    std::unique_ptr<ScriptStallWatch> stallWatch_;
    int dialogShots_ = 0, screenShots_ = 0;
    bool popupShown_ = false;          // a context menu was answered
    std::optional<QPoint> popupPlace_; // where the last one opened (none: at the pointer)
    QImage keptPicture_;               // "#graph keep"'s picture of a graph window
    QString textFile_, shotFile_, dialogFile_, benchFile_, windowFile_;
};

} // namespace host::qt
