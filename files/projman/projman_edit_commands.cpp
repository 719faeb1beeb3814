#include "files/projman/projman_edit_commands.h"

#include "files/projman/projman_commands.h"
#include "host/app/cmd_target.h"
#include "host/clipboard/clipboard.h"
#include "host/win/edit_control.h"

namespace {
const char* s_undoPrompt = "Can't Undo";
}

bool mIsProjManEditCommand(UINT4 id) {
    switch (id) {
    case kCmdEditUndo:
    case kCmdEditDelete:
    case kCmdEditCopy:
    case kCmdEditCut:
    case kCmdEditPaste:
    case kCmdEditSelectAll:
    case kCmdEditClear:
        return true;
    default:
        return false;
    }
}

void mProjManEditCommand(UINT4 edit, UINT4 id) {
    if (edit == 0 || !host::isEditControl(edit))
        return;
    switch (id) {
    case kCmdEditUndo:
        host::editUndo(edit);
        break;
    case kCmdEditDelete:
        host::editClear(edit);
        break;
    case kCmdEditCopy:
        host::editCopy(edit);
        break;
    case kCmdEditCut:
        host::editCut(edit);
        break;
    case kCmdEditPaste:
        host::editPaste(edit);
        break;
    case kCmdEditSelectAll:
        host::editSetSelection(edit, 0, -1);
        break;
    default:
        break;
    }
}

void mProjManEditUpdate(UINT4 edit, UINT4 id, host::app::CommandUI& ui) {
    const bool open = edit != 0 && host::isEditControl(edit);
    switch (id) {
    case kCmdEditUndo: {
        const bool can = open && host::editCanUndo(edit);
        ui.setText(can ? "&Undo " : "Can't &Undo");
        ui.enable(can);
        s_undoPrompt = can ? "Undo" : "Can't Undo";
        break;
    }
    case kCmdEditDelete:
        ui.setText("&Delete\tDel");
        ui.enable(open && host::editHasSelection(edit));
        break;
    case kCmdEditCopy:
        ui.setText("&Copy\tCtrl+C");
        ui.enable(open && host::editHasSelection(edit));
        break;
    case kCmdEditCut:
        ui.setText("Cu&t\tCtrl+X");
        ui.enable(open && host::editHasSelection(edit));
        break;
    case kCmdEditPaste:
        ui.setText("&Paste\tCtrl+V");
        ui.enable(open && host::clipboard::hasData(host::clipboard::CF_TEXT));
        break;
    case kCmdEditSelectAll:
        ui.setText("Select &All\tCtrl+A");
        ui.enable(open && !host::editText(edit).empty());
        break;
    case kCmdEditClear:
        ui.setText("Cl&ear");
        ui.enable(false);
        break;
    default:
        break;
    }
}

const char* mProjManUndoPrompt() {
    return s_undoPrompt;
}
