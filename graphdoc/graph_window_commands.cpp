#include "graphdoc/graph_window_commands.h"

#include "base/assert.h"
#include "graphdoc/graph_doc.h"
#include "graphdoc/graph_edit_dialogs.h"
#include "graphdoc/graph_edit_ops.h"
#include "graphdoc/graph_mouse.h"
#include "graphdoc/graph_placement.h"
#include "graphdoc/graph_prefs.h"
#include "graphdoc/host_calls.h"
#include "graphdoc/user_options.h"
#include "host/gfx/gfx.h"
#include "host/win/message_queue.h"
#include "host/win/popup_menu.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace ged {

namespace {

struct CommandState {
    GraphWindowServices services;
    std::optional<bool> retainTool; // unset: the preference "RetainToolAfterDrawing"
};

CommandState& commandState() {
    static CommandState s;
    return s;
}

// The kit shows what changed.
void update() {
    host::gfx::updateDisplay();
}

void optimizer(INT4 code, bool thenUpdate) {
    mOptiPlotCmnd(code);
    if (thenUpdate)
        update();
}

// The library runs in the main program, whose application title this is.
constexpr const char* kMainProgramTitle = "kestrix ";

bool sameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

void mSetGraphWindowServices(GraphWindowServices services) {
    commandState().services = std::move(services);
}

const GraphWindowServices& mGraphWindowServices() {
    return commandState().services;
}

bool mGetRetainTool() {
    return commandState().retainTool.value_or(mGraphPrefs().retainToolAfterDrawing);
}

void mSetRetainTool(bool retain) {
    commandState().retainTool = retain;
}

void mGetGraphFileExtension(INT4 format, std::string& extension) {
    if (format == 1)
        extension = ".KGF";
    else if (format == 2)
        extension = ".JPG";
    else if (format >= 3 && format <= 5)
        extension = ".PNG";
    else if (format == 6 || format == 7)
        extension = ".TIF";
    else if (format >= 8 && format <= 10)
        extension = ".BMP";
    else
        KSX_CHECK(false);
}

INT4 mGetActiveGraphModeMenuID(const CmGraphDoc* doc) {
    switch (doc ? doc->mGEGetMode() : -1) {
    case GRAPH_MODE_VIEW:
        return kCmdViewMode;
    case GRAPH_MODE_EDIT:
        return kCmdEditMode;
    case GRAPH_MODE_BRUSH:
        return kCmdBrushMode;
    case GRAPH_MODE_LAYOUT:
        return kCmdLayoutMode;
    default:
        KSX_CHECK(false);
        return 0;
    }
}

INT4 mGetSessionLineNumber(CmGraphDoc* doc) {
    if (!CmGraphDoc::mIsOpen(doc))
        return 0;
    CmGraphDoc::mSetCurrentGraph(doc);
    if (host::gfx::segmentKey("?Current") == 0)
        return 0;
    host::gfx::openSegment("?Current");
    const INT4 line = mShowUserInteger("SessionLine");
    host::gfx::closeSegment();
    return line;
}

void mReorderAnnotation(CmGraphDoc* doc, bool toFront) {
    doc->mSetGraphEdited(true);
    // The order of the drawing cannot be taken back.
    doc->mDiscardUndo();
    if (host::gfx::segmentKey("?Current/annotation") == 0) {
        update();
        return;
    }
    // The annotation objects in their drawing order, each with whether it shows handles.
    std::vector<std::pair<std::string, bool>> objects;
    host::gfx::defineSystemOptions("C string length = 9");
    host::gfx::beginContentsSearch("?Current/annotation", "segments");
    host::gfx::ContentsItem item;
    while (host::gfx::findContents(item)) {
        const std::string path = host::gfx::segmentPath(item.key);
        if (path.empty())
            continue;
        host::gfx::openSegmentByKey(item.key);
        host::gfx::beginSegmentSearch("./.../handle");
        const bool selected = host::gfx::showSegmentCount() > 0;
        host::gfx::endSegmentSearch();
        host::gfx::closeSegment();
        objects.emplace_back(path, selected);
    }
    host::gfx::defineSystemOptions("C string length = 256");
    host::gfx::endContentsSearch();
    // Bringing to the front one after the other keeps their order among themselves: to the front
    // go the selected objects, or to send those back, every object that is not selected.
    for (const auto& object : objects)
        if (object.second == toFront)
            host::gfx::bringToFront(object.first);
    update();
}

bool mDoMenuCommand(CmGraphDoc* doc, uint32_t id) {
    if (!CmGraphDoc::mIsOpen(doc))
        return false;
    CmGraphDoc::mSetCurrentGraph(doc);
    const GraphWindowServices& services = commandState().services;
    if (id >= kCmdRotateFirst && id <= kCmdRotateLast && (id - kCmdRotateFirst) % 5 == 0) {
        mDoRotateCommand(doc, id);
        return true;
    }
    if (id >= kCmdTurn3DFirst && id <= kCmdTurn3DLast) {
        if (services.turn3D)
            services.turn3D(doc, static_cast<int>(id - kCmdTurn3DFirst) + 1);
        return true;
    }
    // The attribute palette's menus change the selected objects (or the tool's defaults).
    if (mDoAttributeCommand(doc, id))
        return true;
    switch (id) {
    case kCmdRenameGraph:
        if (services.renameGraph)
            services.renameGraph(doc, doc->mGetFrameWindow());
        break;
    case kCmdSaveGraphAs:
        SetDialogHelp("Save Window As");
        if (services.saveGraphAs && services.saveGraphAs(doc)) {
            doc->mSetNotSaved(false);
            doc->mSetGraphEdited(false);
        }
        update();
        ClearDialogHelp();
        break;
    case kCmdPrintGraph:
        SetDialogHelp("Print Window");
        if (services.printGraph)
            services.printGraph(doc, true);
        ClearDialogHelp();
        break;
    case kCmdCopyGraph:
        if (services.copyGraph)
            services.copyGraph(doc);
        break;
    case kCmdOptiReset:
        optimizer(4, true);
        break;
    case kCmdRefresh:
        update();
        break;
    case kCmdSetGraphPlacement:
        doc->mNoteGraphWindowPlacement();
        break;
    case kCmdSwitchTo:
        if (services.switchToAssociate)
            services.switchToAssociate(doc);
        break;
    case kCmdViewMode:
        doc->mChangeMode(GRAPH_MODE_VIEW);
        break;
    case kCmdEditMode:
        doc->mChangeMode(GRAPH_MODE_EDIT);
        break;
    case kCmdBrushMode:
        doc->mChangeMode(GRAPH_MODE_BRUSH);
        break;
    case kCmdLayoutMode:
        doc->mChangeMode(GRAPH_MODE_LAYOUT);
        break;
    case kCmdBringToFront:
    case kCmdSendToBack:
        mReorderAnnotation(doc, id == kCmdBringToFront);
        break;
    case kCmdToolPalette:
    case kCmdAttributePalette:
        // The palettes are the documents' shared windows: the document shows or hides them.
        doc->mToggleSharedPalette(id);
        break;
    case kCmdRetainTool:
        mSetRetainTool(!mGetRetainTool());
        break;
    case kCmdUnlockData:
        doc->mSetDataUnlocked(!doc->mIsDataUnlocked());
        break;
    case kCmdGrids: {
        // The Grids dialog on a copy: Cancel leaves the settings as they were.
        ged::GRIDINFO grid = doc->mGridInfo();
        if (mGEGridsDialog(doc->mGetViewWindow(), grid) != 0) {
            doc->mGridInfo() = grid;
            update(); // the grid shows or goes
        }
        break;
    }
    case kCmdBrushPalette: {
        if (mIsBrushPaletteVisible()) {
            doc->mSetBrushPaletteShown(false);
            mHideBrushPalette();
        } else {
            doc->mSetBrushPaletteShown(true);
            mShowBrushPalette();
        }
        break;
    }
    case kCmdSetIDVariables:
        mGESetBrushIDVars();
        break;
    case kCmdBrushingColor:
        mGESetBrushingColor();
        break;
    case kCmdIndicatorVariable:
        mGBCreateIndicatorVariable();
        break;
    case kCmdGoToSessionLine:
        mSessionGoToSection(doc->mGetSessionSection());
        break;
    case kCmdOptiSaveDialog:
        optimizer(10, false);
        break;
    case kCmdOptiSave:
        optimizer(1, true);
        break;
    case kCmdOptiDelete:
        optimizer(2, true);
        break;
    case kCmdOptiInitial:
    case kCmdOptiBeginning:
        optimizer(3, true);
        break;
    case kCmdOptiNext:
        optimizer(7, true);
        break;
    case kCmdOptiPrevious:
        optimizer(6, true);
        break;
    case kCmdOptiList:
        optimizer(9, false);
        break;
    case kCmdOptiEnd:
        optimizer(8, true);
        break;
    case kCmdAppendToReport:
        mAppendGraphToReport(doc);
        break;
    case kCmdCopy:
        // In edit mode the selected objects are the editor's to copy; otherwise (and always on an
        // optimizer plot) the whole graph goes to the clipboard.
        if (doc->mIsEditMode() && doc->mGetOptiPlot() == 0)
            mGECopyToClipboard(doc);
        else if (services.copyGraph)
            services.copyGraph(doc);
        break;
    case kCmdDelete:
        // A response-optimizer plot never loses its objects.
        if (doc->mGetOptiPlot() == 0)
            mGEDelete(doc);
        break;
    case kCmdDuplicate:
        mGEDuplicate(doc);
        break;
    case kCmdCut:
        mGECutToClipboard(doc);
        break;
    case kCmdPaste:
        mGEPasteFromClipboard(doc);
        break;
    case kCmdSelectAll:
        // A response-optimizer plot's objects are not the editor's: its lines move by the mouse.
        if (doc->mGetOptiPlot() == 0)
            mGESelectAll(doc);
        break;
    case kCmdAlign:
        mGEAlign(doc);
        break;
    case kCmdFlipHorizontal:
    case kCmdFlipVertical:
        mGEFlip(doc, id == kCmdFlipHorizontal);
        break;
    case kCmdUndo:
        return mGEUndo(doc);
    default:
        // The editor's commands (align, flip, grids, cut, select all, undo, toolbar) and any id
        // that is not a graph window command.
        return false;
    }
    return true;
}

host::MenuHandle mBuildGraphEditMenu(const CmGraphDoc* doc, const std::string& applicationTitle) {
    using host::MenuTemplate;
    const MenuTemplate bar("", 0);
    const MenuTemplate graph("Graph", 0,
                             {{"Switch to: ", kCmdSwitchTo},
                              {"Go To Session Line", kCmdGoToSessionLine},
                              bar,
                              {"Vie&w", kCmdViewMode},
                              {"&Edit", kCmdEditMode},
                              {"Br&ush", kCmdBrushMode},
                              bar,
                              {"Turn &Left\tLeft", kCmdTurn3DFirst},
                              {"Turn &Right\tRight", kCmdTurn3DFirst + 1},
                              {"Turn U&p\tUp", kCmdTurn3DFirst + 2},
                              {"Turn Dow&n\tDown", kCmdTurn3DFirst + 3},
                              {"&Zoom In\t+", kCmdTurn3DFirst + 4},
                              {"Zoom &Out\t-", kCmdTurn3DFirst + 5},
                              {"Reset &View\tHome", kCmdTurn3DLast},
                              bar,
                              {"&Set ID Variables...", kCmdSetIDVariables},
                              {"Set Brus&hing Color...", kCmdBrushingColor},
                              {"Create &Indicator Variable...", kCmdIndicatorVariable},
                              bar,
                              {"Copy Graph", kCmdCopyGraph},
                              {"Append Graph to Report", kCmdAppendToReport},
                              bar,
                              {"&Undo\tCtrl+Z", kCmdUndo},
                              {"&Delete\tDel", kCmdDelete},
                              {"&Copy\tCtrl+C", kCmdCopy},
                              {"Cu&t\tCtrl+X", kCmdCut},
                              {"&Paste\tCtrl+V", kCmdPaste},
                              {"&Duplicate\tF3", kCmdDuplicate},
                              bar,
                              {"&Bring to Front", kCmdBringToFront},
                              {"Send to Ba&ck", kCmdSendToBack},
                              {"Alig&n...", kCmdAlign},
                              {"Unloc&k Data Display", kCmdUnlockData},
                              bar,
                              {"&Save Current Settings\tCtrl+Shift+S", kCmdOptiSave},
                              {"&Delete Current Settings\tCtrl+Shift+D", kCmdOptiDelete},
                              {"Reset to &Initial Settings\tCtrl+Shift+I", kCmdOptiInitial},
                              {"Reset to &Optimal Settings\tCtrl+Shift+O", kCmdOptiReset},
                              {"Go to &Beginning of List\tCtrl+Shift+B", kCmdOptiBeginning},
                              {"Go to &Next Setting\tCtrl+Shift+N", kCmdOptiNext},
                              {"Go to &Previous Setting\tCtrl+Shift+P", kCmdOptiPrevious},
                              {"Go to &End of List\tCtrl+Shift+E", kCmdOptiEnd},
                              {"Display Settings &List\tCtrl+Shift+L", kCmdOptiList},
                              {"Show Optimum Save Dialog", kCmdOptiSaveDialog},
                              {"&Toolbar\tCtrl+Shift+T", kCmdOptiToolbar},
                              bar,
                              {"Lucidora\tShift+F1", kCmdLucidora}});
    const host::MenuHandle resource = host::buildMenu(MenuTemplate("", 0, {graph}));
    host::MenuHandle menu = host::subMenu(resource, 0);
    if (!KSX_CHECK(menu != 0)) {
        host::destroyMenu(resource);
        return 0;
    }
    // Detach the pop-up from its resource so the caller owns only the pop-up.
    host::removeMenuItem(resource, 0, host::MF_BYPOSITION);
    host::destroyMenu(resource);
    host::checkMenuItem(menu, kCmdOptiToolbar, 0u, true);

    const auto remove = [menu](std::initializer_list<uint32_t> ids) {
        for (uint32_t id : ids)
            host::deleteMenuItem(menu, id, 0u);
    };
    if (!sameNoCase(applicationTitle, "kestrix "))
        remove({kCmdSwitchTo, kCmdGoToSessionLine, kCmdAppendToReport, kCmdLucidora});
    const GraphWindowServices& services = commandState().services;
    if (!services.canTurn3D || !services.canTurn3D(doc) || doc->mIsEditMode())
        remove({kCmdTurn3DFirst, kCmdTurn3DFirst + 1, kCmdTurn3DFirst + 2, kCmdTurn3DFirst + 3,
                kCmdTurn3DFirst + 4, kCmdTurn3DFirst + 5, kCmdTurn3DLast});
    if (!mIsBrushingInitialized())
        remove({kCmdBrushMode, kCmdSetIDVariables, kCmdBrushingColor, kCmdIndicatorVariable});
    if (!doc->mIsEditMode())
        remove({kCmdUndo, kCmdDelete, kCmdCopy, kCmdCut, kCmdPaste, kCmdDuplicate, kCmdBringToFront,
                kCmdSendToBack, kCmdAlign, kCmdUnlockData});
    if (doc->mGetOptiPlot() != 0)
        remove({kCmdBrushMode, kCmdEditMode, kCmdViewMode, kCmdDelete, kCmdCopy, kCmdCut, kCmdPaste,
                kCmdDuplicate, kCmdCopyGraph, kCmdSetIDVariables, kCmdBrushingColor, kCmdIndicatorVariable,
                kCmdBringToFront, kCmdSendToBack, kCmdAlign, kCmdUnlockData});
    else
        remove({kCmdOptiSave, kCmdOptiDelete, kCmdOptiInitial, kCmdOptiReset, kCmdOptiBeginning,
                kCmdOptiPrevious, kCmdOptiNext, kCmdOptiEnd, kCmdOptiList, kCmdOptiSaveDialog,
                kCmdOptiToolbar});

    // No separator twice in a row, none first and none last.
    const auto separatorAt = [menu](int position) {
        const auto item = host::menuItem(menu, static_cast<uint32_t>(position), host::MF_BYPOSITION);
        return item && item->isSeparator();
    };
    for (int i = 0; i + 1 < host::menuItemCount(menu);) {
        if (separatorAt(i) && separatorAt(i + 1))
            host::deleteMenuItem(menu, static_cast<uint32_t>(i), host::MF_BYPOSITION);
        else
            ++i;
    }
    if (host::menuItemCount(menu) > 0 && separatorAt(0))
        host::deleteMenuItem(menu, 0, host::MF_BYPOSITION);
    if (const int n = host::menuItemCount(menu); n > 0 && separatorAt(n - 1))
        host::deleteMenuItem(menu, static_cast<uint32_t>(n - 1), host::MF_BYPOSITION);
    return menu;
}

uint32_t mGEPopupGraphEditMenu(CmGraphDoc* doc, int32_t x, int32_t y) {
    if (!CmGraphDoc::mIsOpen(doc))
        return 0;
    const GraphWindowServices& services = commandState().services;
    const host::MenuHandle menu =
        mBuildGraphEditMenu(doc, services.applicationTitle ? services.applicationTitle() : kMainProgramTitle);
    if (menu == 0)
        return 0;
    const uint32_t chosen =
        host::trackPopupMenu(menu, host::TPM_LEFTALIGN | host::TPM_RIGHTBUTTON, x, y, host::mainWindow());
    host::destroyMenu(menu);
    return chosen;
}

void mResetGraphWindowCommands() {
    commandState() = CommandState{};
}

} // namespace ged
