// The program's side of the windows made of controls: the window model's MDI children that hold a
// splitter (the project manager) with their tree, report-style list and rich-text panes, read for
// the window front end, and what the user does there turned into the controls' own actions, so
// that the parent hears of it by the notifications it gets from the headless controls too.
#pragma once
#include "host/front/front_end.h"
#include "host/win/window.h"

#include <functional>

namespace host {
class RichTextControl;
}

namespace host::front {

class ControlModel : public ControlModelAccess {
public:
    // The rich-text control behind a window, or null when the window has none.
    using RichTextLocator = std::function<RichTextControl*(WindowId window)>;

    // `inputCame` is told after each action (the program's waiting loop then runs);
    // `locator` finds the rich-text controls.
    ControlModel(std::function<void()> inputCame, RichTextLocator locator);

    std::vector<ControlWindowSpec> controlWindows() override;
    TreeSpec tree(uint32_t tree) override;
    ListSpec list(uint32_t list) override;
    std::vector<std::string> listRow(uint32_t list, int32_t row) override;
    RichTextSpec richText(uint32_t window) override;
    void act(const ControlAction& action) override;
    LabelEditSpec labelEdit(uint32_t control) override;
    int32_t listRowImage(uint32_t list, int32_t row) override;
    std::vector<FieldSpec> fields(uint32_t pane) override;
    bool richPicture(uint32_t window, int32_t position, PictureSpec& picture) override;

private:
    // The pane's kind and the window the front end shows for it.
    PaneSpec paneOf(WindowId pane);
    RichTextControl* richTextOf(WindowId window);
    void erase(RichTextControl& control, bool forward);
    void contextMenu(const ControlAction& action);
    void endLabelEdit(WindowId control, const std::string& text, bool cancel);
    // The open label edit of the tree or list holds what the user typed so far.
    void labelEditText(WindowId control, const std::string& text);

    std::function<void()> m_inputCame;
    RichTextLocator m_locator;
};

} // namespace host::front
