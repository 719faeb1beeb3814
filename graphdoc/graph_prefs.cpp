#include "graphdoc/graph_prefs.h"

#include "base/cmstring.h"
#include "base/engine_text.h"
#include "base/preferences.h"
#include "graphdoc/attribute_palette.h"
#include "graphdoc/graph_colors.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/host_calls.h"
#include "graphdoc/library_frame.h"
#include "graphdoc/tool_palette.h"
#include "graphdoc/user_options.h"
#include "host/gfx/gfx.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

namespace ged {

using namespace host;

namespace {

constexpr UINT4 kSection = STR_GPREF_SECTION;
constexpr INT4 kMaxGraphLimit = 100;
constexpr UINT4 kHelpGraphics = 55387, kHelpGraphEditing = 55404;

struct PageFlags {
    bool accepted = false;
    bool changed = false;
};

struct PrefState {
    GraphPrefs current;
    GraphPrefs edit;
    PageFlags graphics;
    PageFlags editing;
    bool savePaletteLayout = false;
    double dragThresholdSquared = 0.0125 * 0.0125;
    bool retainTool = false;
};

PrefState& P() {
    static PrefState p;
    return p;
}

// ---- values of the store --------------------------------------------------------------------

INT4 readLong(ZHANDLE store, UINT4 key, INT4 fallback) {
    _PREFDATA d{};
    d.iType = PREF_LONG;
    d.value.lValue = fallback;
    mPREF_GetItemValue(store, kSection, key, &d);
    return d.value.lValue;
}

bool readBool(ZHANDLE store, UINT4 key, bool fallback) {
    _PREFDATA d{};
    d.iType = PREF_BOOL;
    d.value.bValue = fallback;
    mPREF_GetItemValue(store, kSection, key, &d);
    return d.value.bValue;
}

double readDouble(ZHANDLE store, UINT4 key, double fallback) {
    _PREFDATA d{};
    d.iType = PREF_DOUBLE;
    d.value.dValue = fallback;
    mPREF_GetItemValue(store, kSection, key, &d);
    return d.value.dValue;
}

void writeLong(ZHANDLE store, UINT4 key, INT4 value) {
    _PREFDATA d{};
    d.iType = PREF_LONG;
    d.value.lValue = value;
    mPREF_SetItemValue(store, kSection, key, &d);
}

void writeBool(ZHANDLE store, UINT4 key, bool value) {
    _PREFDATA d{};
    d.iType = PREF_BOOL;
    d.value.bValue = value;
    mPREF_SetItemValue(store, kSection, key, &d);
}

void writeDouble(ZHANDLE store, UINT4 key, double value) {
    _PREFDATA d{};
    d.iType = PREF_DOUBLE;
    d.value.dValue = value;
    mPREF_SetItemValue(store, kSection, key, &d);
}

// ---- the Graphics page ------------------------------------------------------------------------

void loadGraphics(ZHANDLE store) {
    GraphPrefs& p = P().current;
    const GraphPrefs d;
    p.gammaCorrection = readBool(store, STR_GPREF_GAMMA_CORRECTION, d.gammaCorrection);
    p.confirmCloseAll = readBool(store, STR_GPREF_CONFIRM_CLOSE_ALL, d.confirmCloseAll);
    p.promptBeforeClose = readLong(store, STR_GPREF_PROMPT_BEFORE_CLOSE, d.promptBeforeClose);
    p.whenTooManyGraphs = readLong(store, STR_GPREF_WHEN_TOO_MANY_GRAPHS, d.whenTooManyGraphs);
    p.maxGraphs = readLong(store, STR_GPREF_MAX_GRAPHS, d.maxGraphs);
    if (p.maxGraphs > kMaxGraphLimit - 1)
        p.maxGraphs = kMaxGraphLimit;
    p.closesBetweenResets = readLong(store, STR_GPREF_CLOSES_BETWEEN_RESETS, d.closesBetweenResets);
    p.gdiRequired = readLong(store, STR_GPREF_GDI_REQUIRED, d.gdiRequired);
    p.memoryRequired = readDouble(store, STR_GPREF_MEMORY_REQUIRED, d.memoryRequired);
    p.printTextBlack = readBool(store, STR_GPREF_PRINT_TEXT_BLACK, d.printTextBlack);
    p.printFillsBlackOnWhite = readBool(store, STR_GPREF_PRINT_FILLS_BLACK, d.printFillsBlackOnWhite);
    p.printLinesBlack = readBool(store, STR_GPREF_PRINT_LINES_BLACK, d.printLinesBlack);
    p.printMarkersBlack = readBool(store, STR_GPREF_PRINT_MARKERS_BLACK, d.printMarkersBlack);
    p.printUsingMetafiles = readBool(store, STR_GPREF_PRINT_USING_METAFILES, d.printUsingMetafiles);
    p.writeMetafileFormat = !readBool(store, STR_GPREF_SUPPRESS_METAFILE_FORMAT, !d.writeMetafileFormat);
    P().edit = p;
}

void saveGraphics(ZHANDLE store) {
    if (!P().graphics.changed)
        return;
    P().graphics.changed = false;
    const GraphPrefs& p = P().current;
    writeLong(store, STR_GPREF_PROMPT_BEFORE_CLOSE, p.promptBeforeClose);
    writeLong(store, STR_GPREF_WHEN_TOO_MANY_GRAPHS, p.whenTooManyGraphs);
    writeBool(store, STR_GPREF_CONFIRM_CLOSE_ALL, p.confirmCloseAll);
    writeLong(store, STR_GPREF_MAX_GRAPHS, p.maxGraphs);
    mApplyEditingPrefs();
    writeBool(store, STR_GPREF_PRINT_TEXT_BLACK, p.printTextBlack);
    writeBool(store, STR_GPREF_PRINT_FILLS_BLACK, p.printFillsBlackOnWhite);
    writeBool(store, STR_GPREF_PRINT_LINES_BLACK, p.printLinesBlack);
    writeBool(store, STR_GPREF_PRINT_MARKERS_BLACK, p.printMarkersBlack);
    writeBool(store, STR_GPREF_PRINT_USING_METAFILES, p.printUsingMetafiles);
    writeBool(store, STR_GPREF_GAMMA_CORRECTION, p.gammaCorrection);
}

constexpr uint32_t kPrompt[3] = {12030, 12031, 12032};
constexpr uint32_t kTooMany[3] = {12033, 12034, 12035};
// The captions of the groups of choices.
constexpr uint32_t kPromptCaption = 12143, kTooManyCaption = 12144, kPrintCaption = 12145;
constexpr uint32_t kPrintText = 12036, kPrintFills = 12037, kPrintLines = 12038, kPrintMarkers = 12039,
                   kGamma = 12040, kConfirmCloseAll = 12041, kMetafiles = 12042, kMaxGraphsBox = 12142;

void showGraphics(WindowId dlg, const GraphPrefs& p) {
    setCheck(dlg, kPrompt[p.promptBeforeClose == 0 ? 0 : p.promptBeforeClose == 1 ? 1 : 2], true);
    setCheck(dlg, kTooMany[p.whenTooManyGraphs == 0 ? 0 : p.whenTooManyGraphs == 1 ? 1 : 2], true);
    setCheck(dlg, kPrintText, p.printTextBlack);
    setCheck(dlg, kPrintFills, p.printFillsBlackOnWhite);
    setCheck(dlg, kPrintLines, p.printLinesBlack);
    setCheck(dlg, kPrintMarkers, p.printMarkersBlack);
    setCheck(dlg, kMetafiles, p.printUsingMetafiles);
    setCheck(dlg, kConfirmCloseAll, p.confirmCloseAll);
    setCheck(dlg, kGamma, p.gammaCorrection);
    setWindowText(childById(dlg, kMaxGraphsBox), std::to_string(p.maxGraphs));
}

// A whole number (blanks around it allowed); none for anything else.
std::optional<long> wholeNumber(std::string text) {
    if (text.size() > 255)
        text.resize(255);
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    const auto last = text.find_last_not_of(' ');
    const char* b = text.data() + first;
    const char* e = text.data() + last + 1;
    if (*b == '+')
        ++b;
    long value = 0;
    const auto [end, error] = std::from_chars(b, e, value);
    if (error != std::errc() || end != e || b == e)
        return std::nullopt;
    return value;
}

void complain(WindowId dlg, const std::string& text) {
    showMessageBox(dlg, text, "KESTRIX", MB_OK | MB_ICONEXCLAMATION);
}

bool acceptGraphics(WindowId dlg) {
    const std::optional<long> n = wholeNumber(windowTitle(childById(dlg, kMaxGraphsBox)));
    if (!n || *n < 1 || *n > kMaxGraphLimit) {
        complain(dlg, CmString(static_cast<int>(STR_GPREF_MAX_GRAPHS_RANGE)).str());
        return false;
    }
    if (*n < mOpenGraphCount()) {
        complain(dlg, "The number of open graphs is already > " + std::to_string(*n));
        return false;
    }
    GraphPrefs& e = P().edit;
    e.promptBeforeClose = isChecked(dlg, kPrompt[0]) ? 0 : isChecked(dlg, kPrompt[1]) ? 1 : 2;
    e.whenTooManyGraphs = isChecked(dlg, kTooMany[0]) ? 0 : isChecked(dlg, kTooMany[1]) ? 1 : 2;
    e.printTextBlack = isChecked(dlg, kPrintText);
    e.printFillsBlackOnWhite = isChecked(dlg, kPrintFills);
    e.printLinesBlack = isChecked(dlg, kPrintLines);
    e.printMarkersBlack = isChecked(dlg, kPrintMarkers);
    e.printUsingMetafiles = isChecked(dlg, kMetafiles);
    e.confirmCloseAll = isChecked(dlg, kConfirmCloseAll);
    e.gammaCorrection = isChecked(dlg, kGamma);
    e.maxGraphs = static_cast<INT4>(*n);
    P().graphics.accepted = true;
    return true;
}

LRESULT graphicsDialogProc(const Message& m) {
    const WindowId dlg = m.window;
    if (m.message == WM_INITDIALOG) {
        showGraphics(dlg, P().graphics.accepted ? P().edit : P().current);
        return 1;
    }
    if (m.message != WM_COMMAND)
        return 0;
    const uint32_t id = m.wParam & 0xFFFF;
    if (id == IDOK) {
        if (acceptGraphics(dlg))
            endDialog(dlg, IDOK);
    } else if (id == IDCANCEL) {
        endDialog(dlg, IDCANCEL);
    } else if (id == 12000 || id == 12029) {
        mWinHelp(kHelpGraphics, 1);
    }
    return 0;
}

bool showGraphicsDialog(void* request) {
    const auto* r = static_cast<const GraphPrefShowRequest*>(request);
    const WindowId dlg =
        createDialog(r ? r->owner : 0, "GraphicsPrefDlg", "Graphics Preferences", graphicsDialogProc);
    // Each group of choices after its caption.
    addControl(dlg, ControlKind::Static, kPromptCaption, "Ask before closing:");
    addControl(dlg, ControlKind::RadioButton, kPrompt[0], "Graphs not &saved or edited");
    addControl(dlg, ControlKind::RadioButton, kPrompt[1], "&Edited graphs only");
    addControl(dlg, ControlKind::RadioButton, kPrompt[2], "&Never");
    addControl(dlg, ControlKind::Static, kTooManyCaption, "When the maximum number of graphs is open:");
    addControl(dlg, ControlKind::RadioButton, kTooMany[0], "&Ask");
    addControl(dlg, ControlKind::RadioButton, kTooMany[1], "Close the &oldest graph");
    addControl(dlg, ControlKind::RadioButton, kTooMany[2], "Close &all graphs");
    for (const uint32_t first : {kPrompt[0], kTooMany[0]})
        setWindowStyle(childById(dlg, first), WS_GROUP);
    addControl(dlg, ControlKind::Static, kPrintCaption, "Print in black:");
    addControl(dlg, ControlKind::CheckBox, kPrintText, "&Text");
    addControl(dlg, ControlKind::CheckBox, kPrintFills, "&Fills");
    addControl(dlg, ControlKind::CheckBox, kPrintLines, "&Lines");
    addControl(dlg, ControlKind::CheckBox, kPrintMarkers, "&Markers");
    addControl(dlg, ControlKind::CheckBox, kGamma, "&Gamma correction");
    addControl(dlg, ControlKind::CheckBox, kConfirmCloseAll, "&Confirm Close All");
    addControl(dlg, ControlKind::CheckBox, kMetafiles, "Print using &metafiles");
    addControl(dlg, ControlKind::Static, 0, "Maximum number of graphs:");
    addControl(dlg, ControlKind::Edit, kMaxGraphsBox, "");
    addControl(dlg, ControlKind::Button, IDOK, "OK");
    addControl(dlg, ControlKind::Button, IDCANCEL, "Cancel");
    addControl(dlg, ControlKind::Button, 12000, "Help");
    return runModalDialog(dlg) == IDOK;
}

// ---- the Graph Editing page --------------------------------------------------------------------

void loadEditing(ZHANDLE store) {
    GraphPrefs& p = P().current;
    const GraphPrefs d;
    p.xAttributePalette = readLong(store, STR_GPREF_X_ATTRIBUTE_PALETTE, d.xAttributePalette);
    p.yAttributePalette = readLong(store, STR_GPREF_Y_ATTRIBUTE_PALETTE, d.yAttributePalette);
    p.xToolPalette = readLong(store, STR_GPREF_X_TOOL_PALETTE, d.xToolPalette);
    p.yToolPalette = readLong(store, STR_GPREF_Y_TOOL_PALETTE, d.yToolPalette);
    p.xBrushPalette = readLong(store, STR_GPREF_X_BRUSH_PALETTE, d.xBrushPalette);
    p.yBrushPalette = readLong(store, STR_GPREF_Y_BRUSH_PALETTE, d.yBrushPalette);
    p.widthBrushPalette = readLong(store, STR_GPREF_WIDTH_BRUSH_PALETTE, d.widthBrushPalette);
    p.heightBrushPalette = readLong(store, STR_GPREF_HEIGHT_BRUSH_PALETTE, d.heightBrushPalette);
    p.attributePaletteVisible =
        readBool(store, STR_GPREF_ATTRIBUTE_PALETTE_VISIBLE, d.attributePaletteVisible);
    p.toolPaletteVisible = readBool(store, STR_GPREF_TOOL_PALETTE_VISIBLE, d.toolPaletteVisible);
    p.brushPaletteVisible = readBool(store, STR_GPREF_BRUSH_PALETTE_VISIBLE, d.brushPaletteVisible);
    p.movementThreshold = readDouble(store, STR_GPREF_MOVEMENT_THRESHOLD, d.movementThreshold);
    p.selectionProximity = readDouble(store, STR_GPREF_SELECTION_PROXIMITY, d.selectionProximity);
    p.retainToolAfterDrawing = readBool(store, STR_GPREF_RETAIN_TOOL, d.retainToolAfterDrawing);
    P().edit = p;
}

void saveEditing(ZHANDLE store) {
    if (!P().editing.changed)
        return;
    P().editing.changed = false;
    const GraphPrefs& p = P().current;
    writeDouble(store, STR_GPREF_MOVEMENT_THRESHOLD, p.movementThreshold);
    writeDouble(store, STR_GPREF_SELECTION_PROXIMITY, p.selectionProximity);
    writeLong(store, STR_GPREF_X_ATTRIBUTE_PALETTE, p.xAttributePalette);
    writeLong(store, STR_GPREF_Y_ATTRIBUTE_PALETTE, p.yAttributePalette);
    writeLong(store, STR_GPREF_X_TOOL_PALETTE, p.xToolPalette);
    writeLong(store, STR_GPREF_Y_TOOL_PALETTE, p.yToolPalette);
    writeLong(store, STR_GPREF_X_BRUSH_PALETTE, p.xBrushPalette);
    writeLong(store, STR_GPREF_Y_BRUSH_PALETTE, p.yBrushPalette);
    writeLong(store, STR_GPREF_WIDTH_BRUSH_PALETTE, p.widthBrushPalette);
    writeLong(store, STR_GPREF_HEIGHT_BRUSH_PALETTE, p.heightBrushPalette);
    writeBool(store, STR_GPREF_ATTRIBUTE_PALETTE_VISIBLE, p.attributePaletteVisible);
    writeBool(store, STR_GPREF_TOOL_PALETTE_VISIBLE, p.toolPaletteVisible);
    writeBool(store, STR_GPREF_BRUSH_PALETTE_VISIBLE, p.brushPaletteVisible);
    writeBool(store, STR_GPREF_RETAIN_TOOL, p.retainToolAfterDrawing);
    mApplyEditingPrefs();
}

constexpr uint32_t kRetainTool = 12042, kSaveLayout = 12043, kProximityBox = 12044, kThresholdBox = 12045;

// A real as the dialog shows it: "%g" with the session's output decimal character.
std::string shownReal(double value) {
    std::string text = mKitReal(value);
    const auto at = text.find('.');
    if (at != std::string::npos)
        text[at] = mGetOutputDecimal();
    return text;
}

// A typed real: the session's input decimal character is the decimal point. None when the text
// holds no number.
std::optional<double> typedReal(std::string text) {
    if (text.size() > 254)
        text.resize(254);
    const auto at = text.find(mGetInputDecimal());
    if (at != std::string::npos)
        text[at] = '.';
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    const char* b = text.data() + first;
    if (*b == '+')
        ++b;
    double value = 0;
    const auto [end, error] = std::from_chars(b, text.data() + text.size(), value);
    if (error != std::errc() || end == b)
        return std::nullopt;
    return value;
}

LRESULT editingDialogProc(const Message& m) {
    const WindowId dlg = m.window;
    if (m.message == WM_INITDIALOG) {
        const bool accepted = P().editing.accepted;
        if (!accepted)
            P().savePaletteLayout = false;
        const GraphPrefs& p = accepted ? P().edit : P().current;
        setCheck(dlg, kRetainTool, p.retainToolAfterDrawing);
        setCheck(dlg, kSaveLayout, P().savePaletteLayout);
        setWindowText(childById(dlg, kProximityBox), shownReal(p.selectionProximity));
        setWindowText(childById(dlg, kThresholdBox), shownReal(p.movementThreshold));
        return 1;
    }
    if (m.message != WM_COMMAND)
        return 0;
    const uint32_t id = m.wParam & 0xFFFF;
    if (id == IDOK) {
        GraphPrefs& e = P().edit;
        // A field that holds no number keeps the value it had.
        if (const auto v = typedReal(windowTitle(childById(dlg, kProximityBox))))
            e.selectionProximity = *v;
        if (const auto v = typedReal(windowTitle(childById(dlg, kThresholdBox))))
            e.movementThreshold = *v;
        e.retainToolAfterDrawing = isChecked(dlg, kRetainTool);
        P().savePaletteLayout = isChecked(dlg, kSaveLayout);
        P().editing.accepted = true;
        endDialog(dlg, IDOK);
    } else if (id == IDCANCEL) {
        endDialog(dlg, IDCANCEL);
    } else if (id == 12000 || id == 12029) {
        mWinHelp(kHelpGraphEditing, 1);
    }
    return 0;
}

bool showEditingDialog(void* request) {
    const auto* r = static_cast<const GraphPrefShowRequest*>(request);
    const WindowId dlg =
        createDialog(r ? r->owner : 0, "GraphEdPrefDlg", "Graphics Editing Preferences", editingDialogProc);
    addControl(dlg, ControlKind::CheckBox, kRetainTool, "&Retain tool after drawing");
    addControl(dlg, ControlKind::CheckBox, kSaveLayout, "Save current &palette layout");
    addControl(dlg, ControlKind::Static, 0, "Selection proximity:");
    addControl(dlg, ControlKind::Edit, kProximityBox, "");
    addControl(dlg, ControlKind::Static, 0, "Movement threshold:");
    addControl(dlg, ControlKind::Edit, kThresholdBox, "");
    addControl(dlg, ControlKind::Button, IDOK, "OK");
    addControl(dlg, ControlKind::Button, IDCANCEL, "Cancel");
    addControl(dlg, ControlKind::Button, 12000, "Help");
    return runModalDialog(dlg) == IDOK;
}

// The palettes' present placement into the values in effect: the tool and attribute palettes'
// left and top and whether they are visible, the brush palette's rectangle and visibility. A
// palette that does not exist keeps the values it had.
void mGEGetPaletteLayout() {
    GraphPrefs& p = P().current;
    const auto place = [](WindowId window, INT4& x, INT4& y, bool& visible) {
        if (window == 0 || !isWindow(window))
            return false;
        const Rect r = windowRect(window);
        x = r.left;
        y = r.top;
        visible = isWindowShown(window);
        return true;
    };
    if (const CmToolPalette* tool = CmGraphDoc::mGetToolPalette())
        place(tool->mGetWindow(), p.xToolPalette, p.yToolPalette, p.toolPaletteVisible);
    if (const CmAttPalette* attribute = CmGraphDoc::mGetAttPalette())
        place(attribute->mGetWindow(), p.xAttributePalette, p.yAttributePalette, p.attributePaletteVisible);
    const WindowId brush = static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(mGetBrushPalette()));
    if (place(brush, p.xBrushPalette, p.yBrushPalette, p.brushPaletteVisible)) {
        const Rect r = windowRect(brush);
        p.widthBrushPalette = r.width();
        p.heightBrushPalette = r.height();
    }
}

// Commit and discard, common to both pages.
void commit(PageFlags& flags) {
    P().current = P().edit;
    if (flags.accepted) {
        flags.changed = true;
        flags.accepted = false;
    }
}

void discard(PageFlags& flags) {
    flags.accepted = false;
    P().edit = P().current;
}

} // namespace

const GraphPrefs& mGraphPrefs() {
    return P().current;
}

GraphPrefs& mGraphPrefsEdit() {
    return P().edit;
}

INT4 mDLLGraphicsDriverProc(INT4 message, ZHANDLE store, void* request) {
    switch (message) {
    case GPREF_LOAD:
        loadGraphics(store);
        return 1;
    case GPREF_SAVE:
        saveGraphics(store);
        return 1;
    case GPREF_COMMIT:
        commit(P().graphics);
        return 1;
    case GPREF_DISCARD:
    case GPREF_RESET:
    case GPREF_END:
        discard(P().graphics);
        return 1;
    case GPREF_SHOW:
        return showGraphicsDialog(request) ? 1 : 0;
    default:
        return 0;
    }
}

INT4 mDLLGraphEdDriverProc(INT4 message, ZHANDLE store, void* request) {
    switch (message) {
    case GPREF_LOAD:
        loadEditing(store);
        return 1;
    case GPREF_SAVE:
        saveEditing(store);
        return 1;
    case GPREF_COMMIT:
        commit(P().editing);
        if (P().savePaletteLayout)
            mGEGetPaletteLayout();
        return 1;
    case GPREF_DISCARD:
    case GPREF_RESET:
    case GPREF_END:
        discard(P().editing);
        return 1;
    case GPREF_SHOW:
        return showEditingDialog(request) ? 1 : 0;
    default:
        return 0;
    }
}

UINT4 mGetProfileColor(UINT4 sectionId, UINT4 keyId, UINT4 defaultColour) {
    _PREFDATA d{};
    d.iType = PREF_TEXT;
    std::snprintf(d.value.szText, sizeof d.value.szText, "%u,%u,%u", defaultColour & 0xFF,
                  (defaultColour >> 8) & 0xFF, (defaultColour >> 16) & 0xFF);
    mPREF_GetItemValue(mGraphPrefStore(), sectionId, keyId, &d);
    unsigned r = 0, g = 0, b = 0;
    if (std::sscanf(d.value.szText, "%u,%u,%u", &r, &g, &b) != 3)
        return defaultColour;
    return mRgb(r, g, b);
}

void mSetProfileColor(UINT4 sectionId, UINT4 keyId, UINT4 colour) {
    _PREFDATA d{};
    d.iType = PREF_TEXT;
    std::snprintf(d.value.szText, sizeof d.value.szText, "%u,%u,%u", colour & 0xFF, (colour >> 8) & 0xFF,
                  (colour >> 16) & 0xFF);
    mPREF_SetItemValue(mGraphPrefStore(), sectionId, keyId, &d);
}

void mLoadCustomColors() {
    std::array<GraphRgb, 16> colours{};
    for (UINT4 i = 0; i < 16; ++i) {
        const UINT4 c = mGetProfileColor(kSection, STR_GPREF_COLOR16 + i, mRgb(128, 128, 128));
        colours[i] = {static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                      static_cast<float>((c >> 16) & 0xFF) / 255.0f};
    }
    mGEUpdateCustomColors(colours, false);
}

void mSaveCustomColors() {
    for (UINT4 i = 0; i < 16; ++i) {
        INT4 r = 0, g = 0, b = 0;
        mGEGetColorRGB(static_cast<INT4>(kFirstCustomColor + i), r, g, b);
        mSetProfileColor(kSection, STR_GPREF_COLOR16 + i,
                         mRgb(static_cast<UINT4>(r), static_cast<UINT4>(g), static_cast<UINT4>(b)));
    }
}

INT4 mGetBrushPaletteX() {
    return P().current.xBrushPalette;
}
INT4 mGetBrushPaletteY() {
    return P().current.yBrushPalette;
}
INT4 mGetBrushPaletteWidth() {
    return P().current.widthBrushPalette;
}
INT4 mGetBrushPaletteHeight() {
    return P().current.heightBrushPalette;
}
bool mWriteMetafileFormat() {
    return P().current.writeMetafileFormat;
}

void mGraphInitEmbeddedPref(INT4 promptBeforeClose) {
    P().current.promptBeforeClose = promptBeforeClose;
}

double mDragThresholdSquared() {
    return P().dragThresholdSquared;
}

bool mRetainTool() {
    return P().retainTool;
}

void mApplyEditingPrefs() {
    const GraphPrefs& p = P().current;
    P().dragThresholdSquared = p.movementThreshold * p.movementThreshold;
    P().retainTool = p.retainToolAfterDrawing;
    if (mGraphicsStarted() && mOpenKitDriver()) {
        host::gfx::setDriverOptions("selection proximity = " + mKitReal(p.selectionProximity));
        host::gfx::closeSegment();
    }
}

void mResetGraphPrefs() {
    P() = PrefState{};
}

} // namespace ged
