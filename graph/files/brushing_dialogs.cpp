#include "graph/files/brushing_dialogs.h"
#include "host/gdi/color_dialog.h"

#include "command/dialog/entry_check.h"
#include "graph/files/brush_palette.h"
#include "graph/files/brushing.h"
#include "graphdoc/graph_colors.h"
#include "graphdoc/host_calls.h"
#include "graphdoc/user_options.h"
#include "host/exports/exports.h"
#include "host/gfx/gfx.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

constexpr UINT4 kIDVarsHelpContext = 55419, kIndicatorHelpContext = 4280;
constexpr int kIDListLimit = 255, kIndicatorColumnLimit = 33, kCommandsLimit = 255;

void showMessageNow(UINT4 id) {
    mWriteMessageArgs(g_MessageCollector, id, MSG_TO_BOX, ERROR_MSG, {});
}

std::string editText(host::WindowId dialog, uint32_t id) {
    return host::windowTitle(host::childById(dialog, id));
}

void selectAll(host::WindowId dialog, uint32_t id) {
    host::editSetSelection(dialog, id, 0, static_cast<int>(editText(dialog, id).size()));
}

void enable(host::WindowId dialog, uint32_t id, bool on) {
    host::enableWindow(host::childById(dialog, id), on);
}

// The first column that holds nothing and has no name; 0 when every column is taken.
INT4 firstUnusedColumn() {
    for (INT4 c = 1; c <= kMaxColumns; ++c)
        if (mIsRCVarInUse(COLUMN_VARIABLE, c) == 0 && mIsVarNamed(COLUMN_VARIABLE, c) == 0)
            return c;
    return 0;
}

// Runs the column check of a dialog field; the parsed items, or the failure's code.
int checkField(const CmEntrySpec& spec, const std::string& text, std::vector<CmEntryItem>& items, int& start,
               int& length) {
    mOpenEntryTables();
    int names[3] = {0, 0, 0};
    CmEntryError error;
    items.clear();
    const int code = mCheckTextBox(spec, text, names, items, kItemTableSize, true, error);
    mCloseEntryTables();
    start = error.start;
    length = error.length;
    if (code != 0)
        mShowEntryError(error, spec);
    return code;
}

// ---- "GESETIDVAR" ----

int runIDVarsDialog(BrushIDSettings& settings) {
    using namespace host;
    const bool initialDefault = settings.useAsDefault;
    const WindowId dialog =
        createDialog(mainWindow(), "GESETIDVAR", "Set ID Variables", [&](const Message& m) -> LRESULT {
            const WindowId d = m.window;
            if (m.message == WM_INITDIALOG) {
                std::string list;
                for (const INT4 c : settings.columns) {
                    list += 'C';
                    list += std::to_string(c);
                    list += ' ';
                }
                setWindowText(childById(d, IDC_ID_COLUMNS_EDIT), list);
                selectAll(d, IDC_ID_COLUMNS_EDIT);
                setCheck(d, IDC_ID_USE_COLUMNS, settings.showColumns);
                enable(d, IDC_ID_COLUMNS_EDIT, settings.showColumns);
                setCheck(d, IDC_ID_USE_ROWS, settings.showRows);
                setCheck(d, settings.useAsDefault ? IDC_ID_AS_DEFAULT : IDC_ID_THIS_GRAPH, true);
                setFocus(childById(d, IDC_ID_USE_ROWS));
                return 0;
            }
            if (m.message != WM_COMMAND)
                return 0;
            switch (m.wParam & 0xFFFF) {
            case IDC_ID_USE_COLUMNS:
                enable(d, IDC_ID_COLUMNS_EDIT, isChecked(d, IDC_ID_USE_COLUMNS));
                if (isChecked(d, IDC_ID_USE_COLUMNS))
                    setFocus(childById(d, IDC_ID_COLUMNS_EDIT));
                break;
            case IDOK: {
                const bool rows = isChecked(d, IDC_ID_USE_ROWS);
                const bool columns = isChecked(d, IDC_ID_USE_COLUMNS);
                settings.useAsDefault = isChecked(d, IDC_ID_AS_DEFAULT);
                if (!rows && !columns) {
                    showMessageNow(MSG_CHOOSE_ROWS_OR_COLUMNS);
                    break;
                }
                settings.showRows = rows;
                settings.showColumns = columns;
                if (columns) {
                    std::string text = editText(d, IDC_ID_COLUMNS_EDIT);
                    if (text.size() > static_cast<std::size_t>(kIDListLimit))
                        text.resize(kIDListLimit);
                    int start = 0, length = 0;
                    if (!mGEVerifyVariableList(text, settings, initialDefault, start, length)) {
                        editSetSelection(d, IDC_ID_COLUMNS_EDIT, start, length);
                        setFocus(childById(d, IDC_ID_COLUMNS_EDIT));
                        break;
                    }
                }
                endDialog(d, IDOK);
                break;
            }
            case IDCANCEL:
                endDialog(d, 0);
                break;
            case IDC_BRUSH_HELP:
                ged::mWinHelp(kIDVarsHelpContext, 1);
                break;
            default:
                break;
            }
            return 0;
        });
    addControl(dialog, ControlKind::CheckBox, IDC_ID_USE_ROWS, "Use &row numbers");
    addControl(dialog, ControlKind::CheckBox, IDC_ID_USE_COLUMNS, "Use &columns:");
    addControl(dialog, ControlKind::Edit, IDC_ID_COLUMNS_EDIT, "");
    addControl(dialog, ControlKind::RadioButton, IDC_ID_AS_DEFAULT, "Use as &default for all graphs");
    addControl(dialog, ControlKind::RadioButton, IDC_ID_THIS_GRAPH, "Use &for this graph only");
    addControl(dialog, ControlKind::Button, IDOK, "&OK");
    addControl(dialog, ControlKind::Button, IDCANCEL, "Cancel");
    addControl(dialog, ControlKind::Button, IDC_BRUSH_HELP, "Help");
    return mRunModalDialog(dialog);
}

// ---- "CREATEINDVAR" ----

int runIndicatorDialog(IndicatorState& state) {
    using namespace host;
    const uint32_t controls[] = {IDC_IND_COLUMN, IDC_IND_CODE_ZERO, IDC_IND_UPDATE, IDC_IND_NO_UPDATE,
                                 IDC_IND_COMMANDS};
    const WindowId dialog = createDialog(
        mainWindow(), "CREATEINDVAR", "Create Indicator Variable", [&](const Message& m) -> LRESULT {
            const WindowId d = m.window;
            if (m.message == WM_INITDIALOG) {
                setCheck(d, IDC_IND_CREATE, true);
                setCheck(d, IDC_IND_STOP, false);
                setWindowText(childById(d, IDC_IND_COLUMN),
                              state.columnText.substr(0, kIndicatorColumnLimit));
                selectAll(d, IDC_IND_COLUMN);
                setCheck(d, IDC_IND_CODE_ZERO, state.codeAsZero);
                setCheck(d, state.updateOnChange ? IDC_IND_UPDATE : IDC_IND_NO_UPDATE, true);
                setWindowText(childById(d, IDC_IND_COMMANDS), state.commands.substr(0, kCommandsLimit));
                selectAll(d, IDC_IND_COMMANDS);
                setFocus(childById(d, IDC_IND_COLUMN));
                return 0;
            }
            if (m.message != WM_COMMAND)
                return 0;
            switch (m.wParam & 0xFFFF) {
            case IDC_IND_CREATE:
            case IDC_IND_STOP: {
                const bool on = (m.wParam & 0xFFFF) == IDC_IND_CREATE;
                // The two choices answer each other across the controls between them.
                setCheck(d, on ? IDC_IND_STOP : IDC_IND_CREATE, false);
                for (const uint32_t id : controls)
                    enable(d, id, on);
                break;
            }
            case IDOK: {
                const bool create = isChecked(d, IDC_IND_CREATE);
                std::string column = editText(d, IDC_IND_COLUMN);
                if (column.size() > static_cast<std::size_t>(kIndicatorColumnLimit))
                    column.resize(kIndicatorColumnLimit);
                if (create) {
                    IndicatorCheck check;
                    if (!mGEVerifyIndiColumn(column, check)) {
                        editSetSelection(d, IDC_IND_COLUMN, check.errorStart, check.errorLength);
                        setFocus(childById(d, IDC_IND_COLUMN));
                        break;
                    }
                    state.column = check.column;
                }
                state.active = create;
                state.columnText = column;
                state.codeAsZero = isChecked(d, IDC_IND_CODE_ZERO);
                state.updateOnChange = isChecked(d, IDC_IND_UPDATE);
                state.commands = editText(d, IDC_IND_COMMANDS);
                endDialog(d, IDOK);
                break;
            }
            case IDCANCEL:
                endDialog(d, 0);
                break;
            case IDC_BRUSH_HELP:
                ged::mWinHelp(kIndicatorHelpContext, 1);
                break;
            default:
                break;
            }
            return 0;
        });
    addControl(dialog, ControlKind::RadioButton, IDC_IND_CREATE, "&Create indicator variable");
    addControl(dialog, ControlKind::Static, 0, "C&olumn:");
    addControl(dialog, ControlKind::Edit, IDC_IND_COLUMN, "");
    addControl(dialog, ControlKind::CheckBox, IDC_IND_CODE_ZERO, "Code &brushed points as zero");
    addControl(dialog, ControlKind::RadioButton, IDC_IND_UPDATE, "&Update when brushed set changes");
    addControl(dialog, ControlKind::RadioButton, IDC_IND_NO_UPDATE,
               "&Do not update when brushed set changes");
    addControl(dialog, ControlKind::Static, 0, "Commands to &execute:");
    addControl(dialog, ControlKind::Edit, IDC_IND_COMMANDS, "");
    addControl(dialog, ControlKind::RadioButton, IDC_IND_STOP, "&Stop creating indicator variable");
    addControl(dialog, ControlKind::Button, IDOK, "&OK");
    addControl(dialog, ControlKind::Button, IDCANCEL, "Cancel");
    addControl(dialog, ControlKind::Button, IDC_BRUSH_HELP, "Help");
    return mRunModalDialog(dialog);
}

// ---- the brush colour ----

// The colour dialog, starting from the brush colour; its custom colours last for the program.
bool chooseBrushColor(UINT4& rgb) {
    static std::array<host::gdi::Colour, 16> custom{};
    host::gdi::ColorDialogRequest request;
    request.owner = host::mainWindow();
    request.initial = rgb;
    request.custom = &custom;
    const std::optional<host::gdi::Colour> chosen = host::gdi::showColorDialog(request);
    if (!chosen)
        return false;
    rgb = *chosen & 0x00FFFFFFu;
    return true;
}

} // namespace

int mRunModalDialog(uint32_t dialog) {
    const int result = host::runModalDialog(dialog);
    if (const host::WindowId main = host::mainWindow())
        for (const host::WindowId child : host::childWindows(main))
            if (host::windowKind(child) == host::WindowKind::MdiClient)
                if (const host::WindowId active = host::activeMdiChild(child))
                    host::setFocus(active);
    return result;
}

bool mGEVerifyVariableList(const std::string& text, BrushIDSettings& settings, bool, int& errorStart,
                           int& errorLength) {
    CmEntrySpec spec;
    spec.flags = kEntryColumns;
    spec.columnsAllowed = true;
    spec.constantsAllowed = false;
    spec.minItems = 1;
    spec.maxItems = 10;
    spec.label = "ID variables";
    std::vector<CmEntryItem> items;
    if (checkField(spec, text, items, errorStart, errorLength) != 0)
        return false;
    settings.columns.clear();
    for (const CmEntryItem& item : items)
        settings.columns.push_back(item.number);
    return true;
}

bool mGEVerifyIndiColumn(const std::string& text, IndicatorCheck& check) {
    CmEntrySpec spec;
    spec.flags = kEntryColumns;
    spec.columnsAllowed = true;
    spec.constantsAllowed = false;
    spec.minItems = 1;
    spec.maxItems = 1;
    spec.needsData = false;
    spec.label = "storage column";
    std::vector<CmEntryItem> items;
    if (checkField(spec, text, items, check.errorStart, check.errorLength) != 0 || items.empty())
        return false;
    check.column = items.front().number;
    if (check.column != -1)
        return true;
    // A new name: without its quotes, on the first unused column.
    std::string name = text.substr(static_cast<std::size_t>(std::max(items.front().start, 0)),
                                   static_cast<std::size_t>(std::max(items.front().length, 0)));
    const auto first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string()
                                      : name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (name.size() >= 2 && (name.front() == '\'' || name.front() == '"') && name.back() == name.front())
        name = name.substr(1, name.size() - 2);
    check.newName = name;
    const INT4 unused = firstUnusedColumn();
    if (unused == 0) {
        showMessageNow(MSG_NO_UNUSED_COLUMN);
        check.errorStart = 0;
        check.errorLength = static_cast<int>(text.size());
        return false;
    }
    check.column = -unused;
    return true;
}

bool mGESetBrushIDVars() {
    bool usesDefaults = true;
    const BrushIDState& inForce = mBrushIDSettingsInForce(&usesDefaults);
    BrushIDSettings settings;
    settings.useAsDefault = usesDefaults;
    settings.columns = inForce.columns;
    settings.showRows = inForce.showRows;
    settings.showColumns = inForce.showColumns;
    if (runIDVarsDialog(settings) != host::IDOK)
        return false;
    mShowBrushHandles({});
    BrushIDState stored;
    stored.showRows = settings.showRows;
    stored.showColumns = settings.showColumns;
    stored.columns = settings.columns;
    if (!settings.showColumns) // the list shown stays the one in force
        stored.columns = inForce.columns;
    mSetBrushIDSettings(stored, settings.useAsDefault);
    mGBDisplayIDs();
    return true;
}

void mGBCreateIndicatorVariable() {
    IndicatorState state = mGetIndicatorState();
    if (host::gfx::segmentKey("?Current") != 0) {
        host::gfx::openSegment("?Current");
        state.rowCount = ged::mShowUserInteger("BrushRows");
        host::gfx::closeSegment();
    }
    if (runIndicatorDialog(state) != host::IDOK)
        return;
    mSetIndicatorState(state);
    if (state.active)
        mUpdateIndicatorColumn(state.rowCount, state.codeAsZero);
}

bool mGESetBrushingColor() {
    UINT4 rgb = mGetBrushColor();
    if (!chooseBrushColor(rgb))
        return false;
    const float r = static_cast<float>(rgb & 0xFF) / 255.0f;
    const float g = static_cast<float>((rgb >> 8) & 0xFF) / 255.0f;
    const float b = static_cast<float>((rgb >> 16) & 0xFF) / 255.0f;
    const INT4 index = ged::mGEGetColorIndexFromRGB(r, g, b);
    if (index < 0 || rgb == mGetBrushColor())
        return false;
    mSetBrushColor(rgb, index);
    mGBDisplayIDs();
    host::gfx::updateDisplay();
    return true;
}

void mRegisterBrushingDialogExports() {
    auto as = [](auto fn) { return reinterpret_cast<host::ExportedFunction>(fn); };
    host::registerExport("mGESetBrushIDVars", as(&mGESetBrushIDVars));
    host::registerExport("mGBCreateIndicatorVariable", as(&mGBCreateIndicatorVariable));
    host::registerExport("mGESetBrushingColor", as(&mGESetBrushingColor));
    // The library takes the palette as a pointer-sized window handle.
    using Palette = void* (*)();
    const Palette show = [] { return reinterpret_cast<void*>(static_cast<uintptr_t>(mShowBrushPalette())); };
    const Palette hide = [] { return reinterpret_cast<void*>(static_cast<uintptr_t>(mHideBrushPalette())); };
    const Palette get = [] { return reinterpret_cast<void*>(static_cast<uintptr_t>(mGetBrushPalette())); };
    host::registerExport("mShowBrushPalette", as(show));
    host::registerExport("mHideBrushPalette", as(hide));
    host::registerExport("mGetBrushPalette", as(get));
}
