// The report pad's window: the one view of the report document, an editor over the report's
// rich-text control. It is shown inside the project manager while the report's item is selected
// there (that item is its owner). It edits and formats the text, saves the report as an RTF file,
// marks the project changed on every edit and refreshes the copies of the report that other
// windows show once, one second after the last change (a coalescing timer).
#pragma once
#include "base/types.h"
#include "host/app/frame.h"
#include "host/win/menu.h"
#include "host/win/rich_text.h"

#include <functional>
#include <optional>
#include <string>

class CmReportDoc;

// The owner item's side of the four report commands it answers (the project manager's report
// item).
class CmReportOwner {
public:
    virtual ~CmReportOwner() = default;
    virtual void mDoCopyToWordProcessor() = 0;
    virtual void mDoMoveToWordProcessor() = 0;
    virtual void mDoPrint() = 0;
    virtual void mDoSaveAs() = 0;
    virtual void mUpdatePrint(host::app::CommandUI& ui) = 0;
    virtual void mUpdateSaveAs(host::app::CommandUI& ui) = 0;
};

// What the view needs of the layers above it, installed at start-up.
struct CmReportViewHooks {
    // Whether the application runs (edits count as changes of the project only then).
    std::function<bool()> running;
    // The main frame's command prompt text for the Undo entry ("Undo" 5911 or "Can't Undo" 5909).
    std::function<void(const std::string& text, UINT4 id)> commandPrompt;
    // The font dialog for the selection's format: the chosen format, or nothing when cancelled.
    std::function<std::optional<host::RichCharFormat>(const host::RichCharFormat&)> fontDialog;
    // The view became the active view: the main toolbar and menu bar for window type 6.
    std::function<void()> activated;
    // Prints the report (the print dialog first unless `direct`); false when not printed.
    std::function<bool(const CmReportDoc& doc, bool direct)> print;
};
void mSetReportViewHooks(CmReportViewHooks hooks);

// The view's style: child, maximized, both scroll bars; multi-line edit with automatic scrolling
// that keeps its selection shown.
inline constexpr UINT4 kReportViewStyle = 0x413081C4u;
// The view kind (the toolbar layout numbering of the program's windows).
inline constexpr int kReportViewKind = 7;
// The edit-coalescing timer.
inline constexpr UINT4 kReportTimerId = 1;
inline constexpr UINT4 kReportTimerPeriod = 1000;

class CmReportView : public host::app::View {
public:
    CmReportView();
    ~CmReportView() override;

    CmReportDoc& mDoc() const;
    host::RichTextControl& mControl() const;

    void onInitialUpdate() override;
    host::LRESULT windowProc(const host::Message& message) override;

    // The owner item (set by the project manager's report pane while the item is selected).
    void mSetOwner(CmReportOwner* owner) { m_pOwner = owner; }
    CmReportOwner* mGetOwner() const { return m_pOwner; }

    // Typing: the text replaces the selection (one undo step while typing goes on).
    void mTypeText(const std::string& text);
    // Every change of the text (the control's change notice).
    void mOnTextChanged();
    // The copies of the report in other windows were refreshed this many times.
    INT4 mUpdateCount() const { return m_updates; }
    UINT4 mTimerId() const { return m_uTimerID; }

    // The report pop-up menu (menu 5220, pop-up "Report") with the entries' states set by this
    // view's update handlers; 0 when the selected object is of type 3 or 4. The caller destroys it.
    host::MenuHandle mGetContextMenu(int selectedObjectType);
    // Shift+F10 and the context-menu key: the parent gets a context-menu message at the caret.
    virtual void mShowCaretContextMenu();
    // Where the caret is, in the view's client coordinates (the window front end tells it).
    static void mSetCaretLocator(std::function<host::Rect(std::size_t position)> locator);

    // The Save Report As command (41015): a file dialog, then the report is written there.
    // A failure is told to the user; false when nothing was saved.
    bool mSaveReportAs();

    // Page margins in twips (left, top, right, bottom) and whether lines wrap to the printer.
    const host::Rect& mMargins() const { return m_margins; }
    bool mWrapsToPrinter() const { return m_wrapToPrinter; }

    // Whether `window` has the keyboard focus; with 0, whether no window has it.
    static bool mWindowHasFocus(host::WindowId window);

private:
    void mRegisterCommands();
    void mUpdateItems();
    void mFlushTimer();

    CmReportOwner* m_pOwner = nullptr;
    UINT4 m_uTimerID = 0;
    bool m_bPendingUpdate = false;
    INT4 m_updates = 0;
    host::Rect m_margins{};
    bool m_wrapToPrinter = false;
};

// The report view the application made at start-up, or null.
CmReportView* mReportView();
