// The window front end: the narrow interface between the program and the module that shows its
// window model in real windows (libksx_qt.so, loaded only when windows open). Both sides include
// this header alone: the module never calls the program's functions, it reads the model and acts
// on it through the WindowModelAccess object the program hands it, and the program drives the
// module through the WindowFrontEnd object it gets back. Everything runs on the one thread of the
// user interface: the program's message loops wait in pump(), which processes the window system's
// events and returns. Texts cross the interface in UTF-8.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace host::front {

// Raised when the interface changes incompatibly; a module of another version is not used.
inline constexpr int kFrontEndVersion = 24;
// The module's file name (beside the program) and the name of its entry point.
inline constexpr const char* kFrontEndModule = "libksx_qt.so";
inline constexpr const char* kFrontEndEntry = "ksxCreateWindowFrontEnd";

// One item of a menu: a command, a separator (id 0, no text, no items) or a popup (items).
struct MenuEntry {
    uint32_t id = 0;
    std::string text; // "&" marks the access key, a tab precedes the accelerator hint
    bool separator = false;
    std::vector<MenuEntry> items;
    // An entry drawn as a swatch of colour `rgb` (red in the low byte) in place of a text.
    bool swatch = false;
    uint32_t rgb = 0;
    bool newColumn = false; // the entry begins a new column of the menu
    // An entry drawn as a picture in place of its text (which names it): rows from the top, 3
    // bytes a pixel (red, green, blue).
    int pictureWidth = 0, pictureHeight = 0;
    std::vector<uint8_t> picture;
    // A pop-up whose owner answers its commands itself (not the frame's update handlers): the
    // entry shows as the menu holds it, enabled unless `enabled` is false.
    bool fixedState = false;
    bool enabled = true;
};

// A command's state after the program's update handlers.
struct CommandState {
    bool enabled = true;
    bool checked = false;
    bool radio = false;
    bool hasText = false;
    std::string text;
    std::string tip; // a toolbar button's tooltip ("" when it has none)
};

// A toolbar: its title and its buttons by command (0: a separator).
struct ToolbarSpec {
    std::string title;
    std::vector<uint32_t> commands;
    bool visible = true;
};

// A message box: text, caption and style (buttons and icon, by the MB_ values of host/win).
struct MessageBoxSpec {
    std::string text, caption;
    unsigned type = 0;
};

// A control of a dialog, as the model holds it; `kind` is host::ControlKind's value.
struct ControlSpec {
    uint32_t id = 0;
    int kind = 0;
    std::string text;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    bool multiSelect = false;
    bool groupStart = false; // a radio button that starts a new group
    bool fixedPitch = false; // its text is shown in a font whose characters have one width
    bool dropDown = false;   // a list box shown as a drop-down list (one line, opening on demand)
    // A list box's scroll bars down and across: 0 as its items need them, 1 always, 2 never.
    int scrollDown = 0, scrollAcross = 0;
    int dropRows = 0;       // a drop-down list: the most items it shows open at once (0: the windows' own)
    bool multiLine = false; // an edit field of several lines (its text's lines end with "\r\n")
    bool readOnly = false;  // an edit field that shows its text only
    // An edit field's selected characters as the model holds them (-1: not known).
    int selectionStart = -1, selectionLength = 0;
    int maxLength = 0; // an edit field: the most characters the user may type (0: no limit)
    std::vector<std::string> items;
    std::vector<int> selected;
    int position = 0, minimum = 0, maximum = 100; // track bars
    int32_t width = 0, height = 0;                // dialog tables: the drawing area's size
    // Where the dialog's definition places the control, in pixels of the dialog's client area
    // (all 0 when it gives no place).
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// A control of kind kDialogTableKind is a table of a generated dialog: the module offers a Canvas
// of the control's size, the program paints the table on it (paintDialogTable) and what the user
// does in it goes back as ViewInput (dialogTableInput), after which the module asks for the
// picture again.
inline constexpr int kDialogTableKind = 100;

struct DialogSpec {
    std::string caption;
    std::vector<ControlSpec> controls; // in their declared order
    int32_t width = 0, height = 0;     // the client area the controls are placed in (0: not known)
    uint32_t focus = 0;                // the control that has the focus (0: none)
    bool focusOnBox = false;           // the dialog itself is to take the focus, from its controls
    // A dialog that keeps its place between showings: it opens at `place` (its client area in
    // screen pixels) unless that is empty, and the windows tell the model where the user puts it
    // (dialogPlaced).
    bool keepsPlace = false;
    int32_t placeLeft = 0, placeTop = 0, placeRight = 0, placeBottom = 0;
};

// What the user does to a dialog's control besides pressing a button (dialogNotify): the focus
// entered it, or (a list) its selection changed or an item was double-clicked. kNotifyPosted
// comes once the toolkit's event that moved the focus is over: the model then delivers what the
// dialog posted to itself meanwhile (a field's check message, shown after the focus change).
inline constexpr uint32_t kNotifyFocus = 0, kNotifySelectionChange = 1, kNotifyDoubleClick = 2,
                          kNotifyPosted = 3;
// F1 in a dialog (control 0): the model gives the dialog the help request the key makes.
inline constexpr uint32_t kNotifyHelp = 4;
// The user changed an edit field's text (each key typed, cut or pasted): the model takes the new
// text with its change notice at once, so that what the field controls follows it while typing.
inline constexpr uint32_t kNotifyEdited = 5;

// The font dialog: the font it opens on, and what the user chose (sizes in tenths of a point).
struct FontRequest {
    std::string face;
    int32_t pointTenths = 0;
    bool bold = false, italic = false, underline = false;
    bool fixedPitchOnly = false;
};

struct FontChoice {
    std::string face;
    int32_t pointTenths = 0;
    bool bold = false, italic = false, underline = false;
};

// What the user did in a dialog: the state of each control when a button was pressed.
struct ControlAnswer {
    uint32_t id = 0;
    bool checked = false;
    std::string text;
    std::vector<int> selected;
    int position = 0;
    // An edit field's selected characters (the caret alone: length 0); start -1: not told.
    int selectionStart = -1, selectionLength = 0;
};

// A font of a data window: its face, size in points and style bits as the worksheet keeps them.
struct GridFont {
    enum : int32_t { kUnderline = 1, kBold = 2, kItalic = 4, kStrikeOut = 8 };
    std::string face = "Arial"; // UTF-8
    int32_t points = 10;
    int32_t style = 0;
    friend bool operator==(const GridFont&, const GridFont&) = default;
};

// A worksheet's data window (grid) as the model holds it. Rows and columns count from 1; columns
// are display positions (the model maps them to worksheet columns).
struct GridInfo {
    uint32_t grid = 0;    // the worksheet window's id
    std::string title;    // the window's caption
    bool current = false; // the current worksheet's grid
    int32_t rows = 0;     // rows the grid offers (the longest column and room to type below it)
    int32_t columns = 0;  // display positions the grid offers
    int32_t currentRow = 1, currentColumn = 1; // the current cell (display position)
    int32_t anchorRow = 1, anchorColumn = 1;   // the other corner of the selection
    int32_t firstRow = 1, firstColumn = 1;     // the first visible cell
    int32_t lastRow = 0;                       // the longest column's rows
    int32_t lastColumn = 0; // the display position of the rightmost column in use (0: none)
    bool editing = false;
    std::string editText;
    uint32_t generation = 0; // grows with every change the grid should show
    // The frame of the window model that stands for the data windows in the stack of windows
    // (as FrameModelAccess's frames do), given to the data window in front of the others; 0 for
    // the others and when the model has none.
    uint32_t frame = 0;
    // The cells' font, and the labels' font (column labels and names, row numbers).
    GridFont dataFont, labelFont;
};

// The header of one grid column.
struct GridColumn {
    int32_t column = 0; // the worksheet column at this display position
    std::string label;  // "C1"
    std::string name;   // the column's name ("" when it has none)
    bool text = false;  // a text column (left-aligned)
    bool hidden = false;
    double width = 0; // in characters
};

// What a user does in a window drawn through a Canvas.
struct ViewInput {
    enum Kind {
        KeyDown, // `key`: a virtual key code (letters and digits are their upper-case characters,
                 // 0 for a key the program does not know); `text`: what it typed (UTF-8)
        KeyUp,
        MouseDown, // left button (`middle` for the middle one) at (x, y)
        MouseUp,
        MouseMove,
        DoubleClick,
        Wheel,   // `delta`: 120 per notch, away from the user positive
        VScroll, // `code`: the scroll bar action (0 line up, 1 line down, 2 page up, 3 page
        HScroll, // down, 4 the box let go at `position`, 5 dragging the box to `position`, 8 done)
        Resize,  // the drawing area's new size is the canvas's clientSize()
        FocusIn,
        FocusOut,
        Held, // the left button has stayed down kButtonHoldMilliseconds since it went down (once
              // for each press)
    };
    // How long the left button stays down before a window sends Held.
    static constexpr int32_t kButtonHoldMilliseconds = 300;
    Kind kind = KeyDown;
    uint32_t key = 0;
    std::string text;
    int32_t x = 0, y = 0;
    bool shift = false, control = false, alt = false, middle = false;
    int32_t delta = 0, code = 0, position = 0;
};

// A font's metrics on a canvas, in pixels.
struct CanvasFontMetrics {
    int32_t height = 0, ascent = 0, externalLeading = 0, averageWidth = 0, internalLeading = 0;
};

// The drawing surface of a window, offered by the module: fonts, metrics, text and fills drawn
// at once into the window's picture (shown when the windows next process their events), the
// caret, the scroll bars. Colours are 0x00BBGGRR; coordinates are pixels of the drawing area.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual int32_t dotsPerInch() = 0;
    virtual void clientSize(int32_t& width, int32_t& height) = 0;
    // Whether a face (or a face that stands for it) is installed, and whether it is fixed-pitch.
    virtual bool fontFamily(const std::string& face, bool& fixedPitch) = 0;
    // A font of `pixelHeight` pixels of character height; `style` has the bits of host/gdi's
    // FONT_ values. Never 0.
    virtual int32_t createFont(const std::string& face, int32_t pixelHeight, unsigned style) = 0;
    virtual void deleteFont(int32_t font) = 0;
    virtual bool fontMetrics(int32_t font, CanvasFontMetrics& out) = 0;
    // The advance of one character (UTF-8).
    virtual int32_t charWidth(int32_t font, const std::string& character) = 0;
    // Text with its cell's top-left at (x, y) on the background colour.
    virtual void drawText(int32_t x, int32_t y, const std::string& text, int32_t font, uint32_t ink,
                          uint32_t background) = 0;
    virtual void fillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour) = 0;
    // Shows the picture again (the part given, or all of it when `whole`).
    virtual void invalidate(bool whole, int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void setCaret(int32_t x, int32_t y, int32_t width, int32_t height, bool visible) = 0;
    virtual void setScroll(bool vertical, int32_t position, int32_t minimum, int32_t maximum) = 0;
    virtual void beep() = 0;
};

// A graph window: its picture is drawn by the program at the size the window asks.
struct GraphWindowSpec {
    uint32_t graph = 0; // the graph's number
    std::string title;
    double aspect = 1; // height over width
    // Changes whenever the program's pictures may have changed (the window draws itself again).
    uint64_t version = 0;
    // The graph's frame, a window of the model placed as FrameModelAccess's placements say (0:
    // none; the windows place the graph themselves).
    uint32_t frame = 0;
    // A response-optimizer plot lays itself out in the whole window; other graphs keep their
    // aspect ratio there.
    bool fillsWindow = false;
};

// A window of the model made of controls side by side in a splitter (the project manager): its
// panes from left to right. A pane is a tree, a report-style list, a rich-text window, a form (a
// window of labels and edit fields), a text pane (one edit control), or a pane the windows do not
// show yet (`Other`).
struct PaneSpec {
    enum Kind { Other, Tree, List, RichText, Form, Text };
    uint32_t window = 0; // the control's window id (the rich-text window's for RichText)
    int kind = Other;
    int32_t width = 0;   // the splitter's width for the column in pixels; 0 when hidden
    bool active = false; // the splitter's active pane
};

struct ControlWindowSpec {
    uint32_t window = 0; // the MDI child frame
    std::string title;
    bool minimized = false;
    std::vector<PaneSpec> panes;
};

// A tree's nodes, each after its parent and in order among its siblings.
struct TreeItemSpec {
    uint32_t node = 0, parent = 0; // parent 0: a top node
    std::string text;
    bool expanded = false;
    bool hasChildren = false;
    int32_t image = -1, selectedImage = -1; // indices of the node images (-1: none)
    bool operator==(const TreeItemSpec&) const = default;
};

struct TreeSpec {
    std::vector<TreeItemSpec> items;
    uint32_t caret = 0; // the selected node, 0 when none
    bool operator==(const TreeSpec&) const = default;
};

struct ListColumnSpec {
    std::string title;
    int32_t width = 0; // pixels
    bool operator==(const ListColumnSpec&) const = default;
};

// A report-style list: its columns, its row count and the rows' states. The cells are read a row
// at a time (listRow) for the rows in view only.
struct ListSpec {
    std::vector<ListColumnSpec> columns;
    int32_t rows = 0;
    std::vector<int32_t> selected; // rows from 0, ascending
    int32_t focused = -1;
    bool operator==(const ListSpec&) const = default;
};

// Rich text as the control holds it: paragraphs of runs with their character formats. A picture
// is one run of its own (its bytes are read with richPicture).
struct RichRunSpec {
    std::string text; // UTF-8
    std::string face;
    int32_t pointTenths = 120;
    bool bold = false, italic = false, underline = false;
    uint32_t colour = 0xFF000000u; // 0x00BBGGRR; 0xFF000000: the automatic colour
    bool picture = false;
    int32_t pictureWidth = 0, pictureHeight = 0; // pixels a picture takes on the screen
    bool operator==(const RichRunSpec&) const = default;
};

struct RichParagraphSpec {
    std::vector<RichRunSpec> runs;
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    bool operator==(const RichParagraphSpec&) const = default;
};

// Positions count characters; a paragraph mark and a picture count one each.
struct RichTextSpec {
    std::vector<RichParagraphSpec> paragraphs;
    int32_t selectionStart = 0, selectionEnd = 0;
    uint64_t changes = 0; // grows with every change of the text
    bool operator==(const RichTextSpec&) const = default;
};

// What the user does to a control: `window` is the control's (the frame's for CloseWindow).
struct ControlAction {
    enum Kind {
        TreeSelect,      // `item`: the node
        TreeExpand,      // `item`: the node; `value` 1 expands, 0 collapses
        ListClick,       // `item`: the row (-1: none); with `shift` the range from the anchor,
                         // with `control` the row's selection toggled
        ListDoubleClick, // `item`: the row
        ListColumnWidth, // `item`: the column, `value`: its new width in pixels
        PaneActivated,   // the pane (a control of a splitter) took the focus
        RichTextSelect,  // `item`: the anchor, `value`: the caret
        RichTextType,    // `text` replaces the selection (a typed character, a pasted line)
        RichTextErase,   // `value` 0: Backspace, 1: Delete
        PaneWidth,       // the user dragged the bar after column `item` of the frame's splitter:
                         // `value` is the column's new width in pixels
        KeyDown,         // a key pressed in a tree or list: `item` its virtual key code (host/win),
                         // `shift` and `control` the modifiers held
        LabelEditBegin,  // a click on the selected label: `item` the node (tree) or row (list)
        LabelEditEnd,    // the open label edit ends: `text` the new label, `value` 1 cancels
        LabelEditText,   // the open label edit holds `text` so far (typed; the edit stays open)
        ContextMenu,     // a right click on `item` (node or row; 0 / -1: the empty area), or with
                         // `value` 1 the menu key (the caret node's or selected rows' menu)
        FieldText,       // a form's or text pane's edit control (`window`) now holds `text`;
                         // `value` 1: the field lost the focus
    };
    Kind kind = TreeSelect;
    uint32_t window = 0;
    int32_t item = 0, value = 0;
    std::string text;
    bool shift = false, control = false;
};

// An open label edit: the node (tree) or row (list) edited and the edit's text.
struct LabelEditSpec {
    bool open = false;
    int32_t item = 0;
    std::string text;
    bool operator==(const LabelEditSpec&) const = default;
};

// A control of a form or text pane, in the order the form made them: a label (`edit` false; `id`
// 0 for a caption, which names the control after it) or an edit field.
struct FieldSpec {
    uint32_t window = 0;
    uint32_t id = 0;
    bool edit = false;
    bool multiLine = false;
    bool readOnly = false;
    std::string text;
    int32_t leftMargin = 0; // pixels
    bool operator==(const FieldSpec&) const = default;
};

// An embedded picture as its run holds it: the bytes in the form named (PNG, JPEG, a bitmap
// with or without its file header, a metafile) and the size it is shown at.
struct PictureSpec {
    enum Kind { Png, Jpeg, Dib, Bitmap, Wmf, Emf, Other };
    int kind = Other;
    int32_t width = 0, height = 0; // pixels on the screen
    std::string bytes;
};

// The program's side of the windows made of controls.
class ControlModelAccess {
public:
    virtual ~ControlModelAccess() = default;
    // The windows made of controls that are shown, oldest first.
    virtual std::vector<ControlWindowSpec> controlWindows() = 0;
    virtual TreeSpec tree(uint32_t tree) = 0;
    virtual ListSpec list(uint32_t list) = 0;
    // The texts of one row's cells, column by column.
    virtual std::vector<std::string> listRow(uint32_t list, int32_t row) = 0;
    virtual RichTextSpec richText(uint32_t window) = 0;
    // The action goes to the model as the control's notifications to its parent; the program's
    // waiting loop then runs what they queued.
    virtual void act(const ControlAction& action) = 0;

    // ---- Label edits, row images, forms and text panes, pictures.
    // The label edit open in a tree or list: the node or row, and the edit's text.
    virtual LabelEditSpec labelEdit(uint32_t control) = 0;
    // The image index of a list row (-1: none).
    virtual int32_t listRowImage(uint32_t list, int32_t row) = 0;
    // A form's fields or a text pane's one field.
    virtual std::vector<FieldSpec> fields(uint32_t pane) = 0;
    // The picture run that starts at character `position` of a rich-text window.
    virtual bool richPicture(uint32_t window, int32_t position, PictureSpec& picture) = 0;
};

// What the windows do to the frames of the model beyond typing into them: closing a graph window,
// the main frame's shortcut keys from any window, the data window's frame and its exchange of
// cell blocks with the clipboard, the session window's context menu, and the program's clock.
class FrameModelAccess {
public:
    virtual ~FrameModelAccess() = default;
    // The user closed graph window `graph`; false when it is gone or still being drawn.
    virtual bool closeGraph(uint32_t graph) = 0;
    // A key pressed in a window other than the session window: queues the main frame's
    // accelerator command it matches; false when it matches none (the window takes the key).
    virtual bool frameKey(uint32_t key, bool shift, bool control, bool alt) = 0;
    // The user closed a data window (the model may keep it; the grid goes when it goes).
    virtual void closeGrid(uint32_t grid) = 0;
    // The user minimised (or restored) a data window.
    virtual void gridMinimized(uint32_t grid, bool minimized) = 0;
    // Whether the model holds the data window minimised.
    virtual bool gridIsMinimized(uint32_t grid) = 0;
    // The selected cells as text: rows by lines, cells by tabs.
    virtual std::string gridCopy(uint32_t grid) = 0;
    // Stores a block of text (rows by lines, cells by tabs) from the current cell on, each
    // value checked as typed values are; false when one was refused (the model told why).
    virtual bool gridPaste(uint32_t grid, const std::string& text) = 0;
    // The user asked for the session window's context menu at (x, y) of its drawing area
    // (-1, -1 from the keyboard).
    virtual void sessionContextMenu(int32_t x, int32_t y) = 0;
    // The user clicked the right button on the menu bar, (x, y) pixels from its top left (where
    // a maximised window shows its system-menu icon at the left, that window may show a menu).
    virtual void menuBarRightClick(int32_t /*x*/, int32_t /*y*/) {}
    // The user released the right button on the system-menu icon of the model's frame `frame`
    // at screen point (x, y): the frame shows its menu there (a graph window its file menu).
    virtual void systemIconRightClick(uint32_t /*frame*/, int32_t /*x*/, int32_t /*y*/) {}
    // The program's clock in milliseconds (it moves with real time while the windows wait).
    virtual uint32_t clock() = 0;
    // The user moved or sized a data window: its normal rectangle in the main window's client
    // area. The rectangle the model holds for it (a project opened may have set one); false
    // when it holds none and the windows place it themselves.
    virtual void gridPlaced(uint32_t grid, int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual bool gridRect(uint32_t grid, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) = 0;
    // What the program asks of a data window's frame. Each request raises `serial`; the windows
    // carry out the requests newer than the last they did: the rectangle when `placed` is newer
    // (the frame shown normal there), then the show state (0 normal, 1 minimised, 2 maximised),
    // then the activation when `activated` is newer.
    struct GridFrameRequest {
        uint32_t serial = 0, activated = 0, placed = 0;
        int32_t show = 0;
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    };
    virtual GridFrameRequest gridFrameRequest(uint32_t /*grid*/) { return {}; }
    // The user maximised, minimised or restored a data window (0 normal, 1 minimised, 2
    // maximised).
    virtual void gridShown(uint32_t grid, int32_t show) { gridMinimized(grid, show == 1); }
    // The size of the area the data windows are placed in (it changes with the main window).
    virtual void gridArea(int32_t /*width*/, int32_t /*height*/) {}

    // The frames of the session window, of the graph windows and of the windows made of controls
    // are windows of the model: `frame` is the session's (sessionFrame), a GraphWindowSpec's
    // `frame` or a ControlWindowSpec's `window`. Their placement is the normal rectangle in the
    // main window's client area and how the frame is shown (0 normal, 1 minimised, 2 maximised).
    // The windows carry out a placement the program changed since they last looked (a project
    // opened, the project manager's browse arrangement, graphs tiled; a graph window so placed
    // comes to the front, behind the project manager when the model has it there) and tell the
    // model the placement the user gave a frame.
    struct ChildPlacement {
        int32_t show = 0;
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const ChildPlacement&) const = default;
    };
    // The session window's frame (0: none).
    virtual uint32_t sessionFrame() { return 0; }
    // The project manager's frame (0: none).
    virtual uint32_t projectManagerFrame() { return 0; }
    // The frame's placement as the model holds it; false when the frame is no window of the
    // model or has no rectangle.
    virtual bool childPlacement(uint32_t /*frame*/, ChildPlacement& /*out*/) { return false; }
    // True when the frame's placement is the one the window layout preferences saved: the windows
    // show the frame there when they first show it (otherwise they tell the model where they put
    // it).
    virtual bool childPlacementSaved(uint32_t /*frame*/) { return false; }
    virtual void childPlaced(uint32_t /*frame*/, const ChildPlacement& /*placement*/) {}
    // The frame's place among the windows inside the main window as the model stacks them: 0
    // the front one, larger further back; -1 when the model does not know it.
    virtual int32_t childStackPosition(uint32_t /*frame*/) { return -1; }
    // When the program last put the frame in another place of that order without moving it (a
    // graph brought forward behind the project manager): a number that grows with each such
    // change of any frame, 0 for none.
    virtual uint64_t childRestacked(uint32_t /*frame*/) { return 0; }
    // The user made a window inside the main window the active one: the session window
    // (kActivatedSession), graph window `id` (kActivatedGraph) or another one (kActivatedOther;
    // `id` its frame when it is a window of the model, such as the project manager, else 0), so
    // that the main window's commands go where the user sees them go.
    enum : int32_t { kActivatedSession = 0, kActivatedGraph = 1, kActivatedOther = 2 };
    virtual void windowActivated(int32_t /*kind*/, uint32_t /*id*/) {}
    // The program's requests to bring the session window to the front and give it the focus
    // (restored when minimised): a number that grows with each; the windows carry out one when
    // it is newer than the last they did.
    virtual uint32_t sessionActivation() { return 0; }
    // The program's requests to bring a window of the model inside the main window (a graph's
    // frame) to the front as the active one: a number that grows with each, and the frame of the
    // newest; carried out as the session's activations are.
    virtual uint32_t frontRequest(uint32_t& frame) {
        frame = 0;
        return 0;
    }
    // The window of the model inside the main window that the model holds active: its frame (0:
    // none). A graph's frame becomes the active one once its graph is complete.
    virtual uint32_t activeFrame() { return 0; }
    // The frame the windows draw around the drawing area of a window inside the main window: its
    // title bar with the frame above (`top`) and the frame's sides and bottom, in pixels. A new
    // graph window is made that much larger than its drawing area, and the next one opens `top`
    // pixels further right and down.
    virtual void childFrameMargins(int32_t /*left*/, int32_t /*top*/, int32_t /*right*/, int32_t /*bottom*/) {
    }
};

// The program's side: the model the windows show and the actions the user takes on it.
class WindowModelAccess {
public:
    virtual ~WindowModelAccess() = default;
    virtual std::string frameTitle() = 0;
    virtual std::vector<MenuEntry> menuBar() = 0;
    virtual std::vector<ToolbarSpec> toolbars() = 0;
    virtual CommandState commandState(uint32_t id) = 0;
    // Queues the command for the program's message loop (menu item, toolbar button).
    virtual void runCommand(uint32_t id) = 0;
    // The modifier keys held as the user chose the command that runCommand is given next.
    virtual void commandKeys(bool shift, bool control) { (void)shift, (void)control; }
    virtual std::string statusText() = 0;
    // The Window menu's item for the window titled `title` in place `number` (from 1) of the list
    // of windows, with the key that reaches it; number 0 gives the item that opens the dialog of
    // all the windows (`title` unused).
    virtual std::string windowMenuItem(int32_t number, const std::string& title) {
        return number == 0 ? std::string("&More Windows...") : "&" + std::to_string(number) + " " + title;
    }
    // The session window: its title, its text as the session holds it (lines joined by "\n"), and
    // what the user does in it (keys, characters, mouse, wheel, scroll bars, size, focus), which
    // the program hands to the session's view as window messages.
    virtual std::string sessionTitle() = 0;
    virtual std::string sessionWindowText() = 0;
    virtual void sessionInput(const ViewInput& input) = 0;
    // The user closed the main window.
    virtual void closeRequested() = 0;
    // Dialogs: the controls after a button press are applied to the model, then the button is
    // clicked there; true when the dialog ended.
    virtual bool dialogButton(uint32_t dialog, const std::vector<ControlAnswer>& controls,
                              uint32_t button) = 0;
    // The dialog's controls as the model now holds them (a click may change them).
    virtual DialogSpec dialogSpec(uint32_t dialog) = 0;
    // Where a dialog that keeps its place is now (its client area in screen pixels), told as it
    // is shown, moved or sized.
    virtual void dialogPlaced(uint32_t dialog, int32_t left, int32_t top, int32_t right, int32_t bottom) {
        (void)dialog, (void)left, (void)top, (void)right, (void)bottom;
    }
    // The controls' states are applied as for a button, then the model hears `code` (kNotify...)
    // about control `id`; true when the dialog ended.
    virtual bool dialogNotify(uint32_t /*dialog*/, const std::vector<ControlAnswer>& /*controls*/,
                              uint32_t /*id*/, uint32_t /*code*/) {
        return false;
    }

    // Graph windows that are shown, oldest first, and the picture of one at `width` x `height`
    // pixels (rows from the top, 3 bytes a pixel: red, green, blue); false when it is gone.
    virtual std::vector<GraphWindowSpec> graphWindows() = 0;
    virtual bool graphPicture(uint32_t graph, int32_t width, int32_t height, std::vector<uint8_t>& rgb) = 0;
    // Mouse and key input of graph window `graph` shown `width` x `height` pixels, its points in
    // those pixels (MouseDown, MouseMove, MouseUp, DoubleClick of the left button; KeyDown):
    // whether its picture changed, so that the window asks for it again.
    virtual bool graphInput(uint32_t graph, int32_t width, int32_t height, const ViewInput& input) {
        (void)graph, (void)width, (void)height, (void)input;
        return false;
    }
    // The scroll bars graph window `graph` shows (a response-optimizer plot's view over more panels
    // than fit): each one's position and largest position, in panels. Their actions come back as
    // HScroll and VScroll input.
    struct GraphScrollBar {
        bool shown = false;
        int32_t position = 0, maximum = 0, page = 1;
    };
    virtual void graphScrollBars(uint32_t graph, GraphScrollBar& horizontal, GraphScrollBar& vertical) {
        (void)graph, (void)horizontal, (void)vertical;
    }
    // The user asked for graph window `graph`'s context menu at (x, y) of the window (-1, -1 from
    // the keyboard): the model shows the graph's edit menu and carries out the command chosen.
    virtual void graphContextMenu(uint32_t graph, int32_t x, int32_t y) { (void)graph, (void)x, (void)y; }
    // The pointer's shape over graph window `graph`, the pointer at (x, y) of its drawing area
    // of width x height pixels (x or y negative: not over it): kGraphCursorArrow,
    // kGraphCursorDraw (a drawing tool is chosen), kGraphCursorBrush (brush mode, and a
    // rectangle dragged around objects), kGraphCursorMove (the selection being moved) or
    // kGraphCursorHandle (an object reshaped by its handle, and the pointer over a selected
    // object's handle). Asked as the pointer moves, with or without a button down: the answer
    // changes nothing in the graph.
    enum : int32_t {
        kGraphCursorArrow = 0,
        kGraphCursorDraw = 1,
        kGraphCursorBrush = 2,
        kGraphCursorMove = 3,
        kGraphCursorHandle = 4
    };
    virtual int32_t graphCursor(uint32_t graph, int32_t x, int32_t y, int32_t width, int32_t height) {
        (void)graph, (void)x, (void)y, (void)width, (void)height;
        return kGraphCursorArrow;
    }
    // The top-left corner of graph window `graph`'s view on the model's screen: a context menu's
    // point that the model gives popupMenu while the window asks for it is relative to it.
    // False when the window is gone.
    virtual bool graphViewOrigin(uint32_t graph, int32_t& left, int32_t& top) {
        (void)graph, (void)left, (void)top;
        return false;
    }
    // The objects selected in graph window `graph`, in the order they were selected: each one's
    // kind (1 marker, 3 polygon, 4 polyline, 5 ellipse, 6 text object, 7 mesh, 9 3-D text) and
    // its box in the pixels of the graph's own window.
    struct GraphObjectBox {
        int32_t kind = 0;
        double left = 0, top = 0, right = 0, bottom = 0;
    };
    virtual std::vector<GraphObjectBox> graphSelection(uint32_t graph) {
        (void)graph;
        return {};
    }

    // Worksheet grids: the open worksheet windows, oldest first.
    virtual std::vector<uint32_t> grids() = 0;
    virtual GridInfo gridInfo(uint32_t grid) = 0;
    // Headers of `count` display positions from `first` on.
    virtual std::vector<GridColumn> gridColumns(uint32_t grid, int32_t first, int32_t count) = 0;
    // The texts of the cells in view, row by row: only these are read, nothing is copied.
    virtual std::vector<std::string> gridCells(uint32_t grid, int32_t firstRow, int32_t rows,
                                               int32_t firstColumn, int32_t columns) = 0;
    // The brushed rows among `rows` rows from `firstRow` on: 1 for a row whose points are brushed
    // in a graph, else 0 (empty when none is); `rgb` the brush colour (red in the low byte).
    virtual std::vector<uint8_t> gridBrushedRows(uint32_t /*grid*/, int32_t /*firstRow*/, int32_t /*rows*/,
                                                 uint32_t& /*rgb*/) {
        return {};
    }
    // The user scrolled or resized the grid: the first visible cell and how many fit.
    virtual void gridScrolled(uint32_t grid, int32_t firstRow, int32_t firstColumn, int32_t rows,
                              int32_t columns) = 0;
    // The user activated the grid (its worksheet becomes current).
    virtual void gridActivated(uint32_t grid) = 0;
    // The user moved the current cell (with `extend`, the selection grows to it); false when a
    // pending edit was refused and the cell stays.
    virtual bool gridSetCurrent(uint32_t grid, int32_t row, int32_t column, bool extend) = 0;
    // The user dragged the right edge of the column at display position `column` to `width`
    // characters (at least 0.25).
    virtual void gridSetColumnWidth(uint32_t grid, int32_t column, double width) = 0;
    // The user typed `text` into cell (row, column) and pressed Enter (or left the cell): the
    // value is stored with the checks of the data entry commands; false when it was refused
    // (the model has told the user why).
    virtual bool gridEnter(uint32_t grid, int32_t row, int32_t column, const std::string& text) = 0;
    // The user typed `name` into the name cell of display position `column` and pressed Enter: the
    // column is named (an empty name removes its name) with the checks of the NAME command;
    // false when the name was refused (the model has told the user why).
    virtual bool gridSetName(uint32_t /*grid*/, int32_t /*column*/, const std::string& /*name*/) {
        return false;
    }

    // The windows made of controls; null when the program offers none.
    virtual ControlModelAccess* controls() { return nullptr; }

    // Dialog tables (controls of kind kDialogTableKind): the picture of table `id` of `dialog`
    // drawn on `canvas`, and what the user did in it.
    virtual void paintDialogTable(uint32_t /*dialog*/, uint32_t /*id*/, Canvas& /*canvas*/) {}
    virtual void dialogTableInput(uint32_t /*dialog*/, uint32_t /*id*/, const ViewInput& /*input*/) {}

    // The frames' operations; null when the program offers none.
    virtual FrameModelAccess* frames() { return nullptr; }

    // ---- Dialog tables' scroll bars, cursor and Tab.
    // A scroll bar of a dialog table: its place in the table's drawing area, its range, the
    // thumb's position and how many rows or columns one page shows.
    struct TableScrollBar {
        bool vertical = true;
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        int32_t position = 0, minimum = 0, maximum = 0, page = 1;
    };
    // The bars of table `id` of `dialog` as they now stand (none, one or both). What the user does
    // with them goes back through dialogTableInput as VScroll and HScroll.
    virtual std::vector<TableScrollBar> dialogTableScrollBars(uint32_t /*dialog*/, uint32_t /*id*/) {
        return {};
    }
    // The cursor over point (x, y) of the table (after the pointer moved there): 0 for the
    // arrow, otherwise the program's cursor resource (301: the cell cursor).
    virtual uint32_t dialogTableCursor(uint32_t /*dialog*/, uint32_t /*id*/, int32_t /*x*/, int32_t /*y*/) {
        return 0;
    }
    // Tab (Shift+Tab with `back`) in the table goes through the dialog's key handling: true when
    // the focus is to move on to the next (previous) control, false when the dialog kept the key.
    virtual bool dialogTableTab(uint32_t /*dialog*/, uint32_t /*id*/, bool /*back*/) { return true; }
    // True while the table shows an open drop-down list: Esc then closes the list, not the dialog.
    virtual bool dialogTableListOpen(uint32_t /*dialog*/, uint32_t /*id*/) { return false; }
    // The drop-down list the windows showed for the table (openDialogTableList) closed: `index` is
    // the item chosen, -1 when the list was dismissed (Esc, a click outside it).
    virtual void dialogTableListChosen(uint32_t /*dialog*/, uint32_t /*id*/, int32_t /*index*/) {}
    // The controls' states as the user left them, put into the model before a table of the dialog
    // acts on the focus it takes (the field the focus leaves is then checked on its current text).
    virtual void dialogAnswers(uint32_t /*dialog*/, const std::vector<ControlAnswer>& /*controls*/) {}
    // A key the dialog hears before its controls act on it (Escape: the dialog is closing; Enter
    // in a field of several lines, 0x10000 added when Ctrl is held); true when the dialog kept
    // it, `ended` when that ended the dialog.
    virtual bool dialogKey(uint32_t /*dialog*/, uint32_t /*key*/, bool& ended) {
        ended = false;
        return false;
    }

    // ---- Tool windows.
    // The model's modeless tool windows that are shown (the palettes all graph windows share),
    // oldest first: each is a dialog whose controls dialogSpec gives; a button pressed in one
    // goes back through dialogButton (with no other controls' states).
    virtual std::vector<uint32_t> toolWindows() { return {}; }
    // The user closed tool window `dialog` with its close box: the model hears it as the
    // window's close, and the window goes when toolWindows no longer holds it.
    virtual void toolWindowClosed(uint32_t /*dialog*/) {}

    // ---- Modeless dialogs.
    // The model's modeless dialogs that are shown (not the tool windows, not a dialog in a modal
    // run), oldest first. Each is shown as a dialog of its own beside the main window, made from
    // dialogSpec when it first appears; its presses go back through dialogButton with the
    // controls' states, after which dialogSpec is applied again. It goes when dialogButton says it
    // ended or this list no longer holds it.
    virtual std::vector<uint32_t> modelessDialogs() { return {}; }

    // ---- The graph editor's main window, and dragging and dropping.
    // Whether the main window holds the session window (the graph editor's holds graph windows
    // only: each new one becomes the active window).
    virtual bool sessionWindowShown() { return true; }
    // Whether a left-button drag that starts in graph window `graph` carries the graph out to
    // other programs (a graph in view mode) instead of going to the graph as mouse input.
    virtual bool graphDragsOut(uint32_t /*graph*/) { return false; }
    // What graph window `graph` is dragged out as: the same desktop types and bytes as its Copy
    // Graph puts on the clipboard; empty when it cannot be rendered.
    virtual std::vector<std::pair<std::string, std::string>> graphDragData(uint32_t /*graph*/) { return {}; }
    // Files dropped on the main window (local paths): the program opens them as it opens files
    // named on its command line.
    virtual void filesDropped(const std::vector<std::string>& /*paths*/) {}
    // Data of desktop type `type` dropped on the main window; the types the program takes are
    // droppedTypes() (the program's own graph type opens as an editable graph window).
    virtual std::vector<std::string> droppedTypes() { return {}; }
    virtual void dataDropped(const std::string& /*type*/, const std::string& /*bytes*/) {}
};

// The open and save file dialogs. An extra control of the dialog (`kind` is host::ControlKind's
// value: a button, check box or radio button).
struct FileDialogControlSpec {
    uint32_t id = 0;
    int kind = 0;
    std::string text; // "&" marks the access key
    bool enabled = true, visible = true, checked = false;
};

struct FileDialogSpec {
    bool save = true;
    std::string title;
    // The type list: each type's description and its patterns ("*.KPJ;*.MPJ").
    std::vector<std::pair<std::string, std::string>> filters;
    int filterIndex = 1; // from 1
    std::string folder, fileName;
    std::string defaultExtension; // added to a name typed without one ("" for none)
    bool overwritePrompt = false, fileMustExist = false;
    std::vector<FileDialogControlSpec> controls;
};

// What the user does in a file dialog goes to the program while the dialog is up.
class FileDialogEvents {
public:
    virtual ~FileDialogEvents() = default;
    // Another type was chosen (from 1): the controls' states after the program answered it (the
    // Options and Preview buttons follow the type).
    virtual std::vector<FileDialogControlSpec> typeChanged(int filterIndex) = 0;
    // An extra control was clicked: the controls' states after the program answered it.
    virtual std::vector<FileDialogControlSpec> clicked(uint32_t id) = 0;
    // OK on the file's full path with the type shown: false when the program refused it (it has
    // told the user why) and the dialog stays open.
    virtual bool accepted(const std::string& path, int filterIndex) = 0;
    // A file chosen in the list (its full path), or a name typed in the name field (as typed,
    // with the folder shown): the controls' states after the program answered it.
    virtual std::vector<FileDialogControlSpec> fileSelected(const std::string&) { return {}; }
    virtual std::vector<FileDialogControlSpec> nameTyped(const std::string&, const std::string&) {
        return {};
    }
};

// The print dialog's choice: a printer by name, or a PDF file to print to.
struct PrintDialogChoice {
    std::string printer;
    std::string outputFile;
    bool selectionOnly = false;
    int32_t copies = 1;
};

// What the help window reads from the program: the pages as HTML (links "page:ID"), the contents
// by subject, the index and the search. Texts are UTF-8.
enum class HelpPane { Page, Contents, Index, Search };
class HelpBookAccess {
public:
    struct ContentsEntry {
        std::string text;
        std::string page; // empty for a subject that only holds others
        std::vector<ContentsEntry> items;
    };
    struct Entry {
        std::string text;
        std::string page;
    };
    virtual ~HelpBookAccess() = default;
    virtual std::vector<ContentsEntry> contents() = 0;
    virtual std::vector<Entry> index() = 0;
    // The pages holding all the words, best first (the text is the page's title).
    virtual std::vector<Entry> search(const std::string& words) = 0;
    // The title and HTML of a page; false when there is none.
    virtual bool page(const std::string& id, std::string& title, std::string& html) = 0;
};

// The module's side.
class WindowFrontEnd {
public:
    virtual ~WindowFrontEnd() = default;
    // Opens the main window with its menus, bars and the session window; false when no window
    // can be opened (then the program runs at the console).
    virtual bool open(WindowModelAccess& model) = 0;
    // Shows the model's current state (session text, status, title); cheap when nothing changed.
    virtual void refresh() = 0;
    // Processes the window system's events; with `wait`, sleeps until at least one came.
    virtual void pump(bool wait) = 0;
    // Processes the window system's events other than the user's input (drawing, mostly), without
    // waiting: the windows stay drawn while the program works through a long step.
    virtual void repaint() {}
    // Processes the window system's events that have come, the user's input among them, without
    // waiting: the yield loop's turn while the program works through a command (the windows
    // repaint and a break can be asked for). A front end without such events does nothing.
    virtual void pumpWhileBusy() {}
    // The answer by the ID values of host/win/msgbox.h; 0 when nobody answered (a scripted run):
    // the box then takes its default button.
    virtual int messageBox(const MessageBoxSpec& box) = 0;
    // Shows the dialog modally until the model ends it (dialogButton returns true) or the user
    // closes it; true when the model ended it.
    virtual bool runDialog(uint32_t dialog, const DialogSpec& spec) = 0;
    // Closes every window.
    virtual void close() = 0;
    // The session window's drawing surface while the windows are open, else null.
    virtual Canvas* sessionCanvas() = 0;
    // The system clipboard's text: put there (what the program copied), and read (false when it
    // holds no text).
    virtual void setClipboardText(const std::string& text) = 0;
    virtual bool clipboardText(std::string& text) = 0;
    // The same text with a link beside it (the "Link" data: server, topic and item as
    // zero-terminated texts), offered to other programs as the type "application/x-kestrix-link";
    // and the link that the system clipboard holds (false for none).
    virtual void setClipboardTextAndLink(const std::string& text, const std::string& link) {
        (void)link;
        setClipboardText(text);
    }
    virtual bool clipboardLink(std::string& link) {
        (void)link;
        return false;
    }
    // The size in pixels of the screen area windows may use (without the desktop's panels);
    // false when it is not known.
    virtual bool screenSize(int32_t& width, int32_t& height) = 0;
    // Shows the font dialog; true with `choice` set when the user pressed OK.
    virtual bool fontDialog(const FontRequest& request, FontChoice& choice) = 0;

    // ---- Context menus.
    // Shows a pop-up menu (the entries' states are the model's commandState) at the pointer and
    // returns the command chosen, 0 when the menu was dismissed (as a front end without menus
    // does). (x, y) is the point the model tracked it at, (-1, -1) when asked from the keyboard.
    virtual uint32_t popupMenu(const std::vector<MenuEntry>& items, int32_t x, int32_t y) {
        (void)items, (void)x, (void)y;
        return 0;
    }

    // Processes the window system's events, sleeping at most `milliseconds` until one comes
    // (the program's timers are due then).
    virtual void pumpFor(int32_t milliseconds) {
        (void)milliseconds;
        pump(true);
    }
    // Shows help text in the help window (opened when it is not open), titled `title`.
    virtual void showHelp(const std::string& title, const std::string& text) { (void)title, (void)text; }
    // Shows the help book's window at page `page` (HelpBookAccess) with `pane` forward; false
    // when the front end has no such window (the program then shows the page's text through
    // showHelp). The book outlives the front end.
    virtual bool showHelpBook(HelpBookAccess& book, const std::string& page, HelpPane pane) {
        (void)book, (void)page, (void)pane;
        return false;
    }

    // ---- The colour dialog.
    // Shows the colour dialog on `initial` (colours as 0x00BBGGRR) with the sixteen custom
    // colours, which the user may change (they are written back whether or not OK was
    // pressed); true with `chosen` set when the user pressed OK.
    virtual bool colorDialog(uint32_t initial, std::array<uint32_t, 16>& custom, uint32_t& chosen) {
        (void)initial, (void)custom, (void)chosen;
        return false;
    }

    // ---- The open list of a drop-down cell of a dialog's table.
    // Shows `items` (UTF-8) as a list of its own, over the windows, below the cell (`cell`: left,
    // top, right and bottom in pixels of the table's drawing area; above it when the screen has
    // no room below) of table `id` of `dialog`, item `selection` highlighted (-1: none). The user
    // chooses with the mouse or the keys; the choice, or -1 when the list is dismissed, goes to
    // the model through dialogTableListChosen. False when the list cannot be shown (the program
    // then shows it inside the table).
    virtual bool openDialogTableList(uint32_t dialog, uint32_t id, const std::array<int32_t, 4>& cell,
                                     const std::vector<std::string>& items, int32_t selection) {
        (void)dialog, (void)id, (void)cell, (void)items, (void)selection;
        return false;
    }

    // ---- File and print dialogs.
    // Shows the file dialog until the program accepts a file (true) or the user cancels.
    virtual bool fileDialog(const FileDialogSpec& spec, FileDialogEvents& events) {
        (void)spec, (void)events;
        return false;
    }
    // Shows the print dialog ("Selection" offered when `selectionAllowed`); true with `choice`
    // set when the user pressed Print.
    virtual bool printDialog(bool selectionAllowed, PrintDialogChoice& choice) {
        (void)selectionAllowed, (void)choice;
        return false;
    }

    // ---- Data of several types on the system clipboard.
    // Puts one thing in several desktop types at once ("image/png", "application/pdf", ...: each
    // type with its bytes), replacing what the clipboard held.
    virtual void setClipboardData(const std::vector<std::pair<std::string, std::string>>& typed) {
        (void)typed;
    }
    // The bytes the system clipboard holds in `type`; false when it holds none of that type.
    virtual bool clipboardData(const std::string& type, std::string& bytes) {
        (void)type, (void)bytes;
        return false;
    }
    // A number that grows whenever the system clipboard changes (whoever changed it), so that
    // the program asks for a type only after a change.
    virtual uint32_t clipboardChanges() { return 0; }
    // The windows inside the main window as the Window menu lists them (the session window, the
    // project manager, then the others from the front one back): the titles they show and the
    // place of the active one (-1: none).
    struct ScreenWindows {
        std::vector<std::string> titles;
        int32_t active = -1;
    };
    virtual ScreenWindows screenWindows() { return {}; }
    // Window `index` of that list made the active one (restored when minimised); false when no
    // window has that place.
    virtual bool activateScreenWindow(int32_t /*index*/) { return false; }
};

// The entry point the module exports: a front end for a program started with argc/argv, or null
// when the version differs or no display can be opened.
using CreateFrontEndFunction = WindowFrontEnd* (*)(int version, int argc, char** argv);

} // namespace host::front
