// The right-hand panes of the project manager other than the list: the description form (the
// project's or a worksheet's location, creator, dates and comments), the text pane (a design's
// summary) and the report placeholder that holds the report pad's own view while the report pad
// is selected. Each is bound to the item that the tree's hint 2 names.
#pragma once
#include "base/types.h"
#include "files/projman/projman_hint.h"
#include "host/win/window.h"

#include <string>

class CmProjManItem;
namespace host::app {
struct CommandUI;
}

// Control ids of the description form (dialog 5225).
enum : UINT4 { kFormCreator = 5195, kFormDates = 5196, kFormComments = 5197, kFormLocation = 5198 };

class CmProjManDescriptionView : public CmProjManPane {
public:
    CmProjManDescriptionView(UINT4 parent, UINT4 id, const host::Rect& rect);
    ~CmProjManDescriptionView() override;
    CmProjManDescriptionView(const CmProjManDescriptionView&) = delete;
    CmProjManDescriptionView& operator=(const CmProjManDescriptionView&) = delete;

    UINT4 mGetWindow() const { return m_window; }
    UINT4 mGetControl(UINT4 id) const;
    CmProjManItem* mGetItem() const { return m_pcmItem; }
    void mOnUpdate(const CmProjManHint& hint) override;
    void mForgetItem(CmProjManItem* item) {
        if (m_pcmItem == item)
            m_pcmItem = nullptr;
    }
    // Data exchange: true moves the controls' texts into the members, checking their lengths
    // (255, 255 and 1023 characters; a longer text is refused with a message and the focus goes
    // to its field); false moves the members into the controls.
    bool mUpdateData(bool save);
    // A field lost the focus: the bound item stores it (while the project manager runs).
    void mOnKillFocus(UINT4 id);
    bool mOnCommand(UINT4 id);
    bool mOnUpdateCommand(UINT4 id, host::app::CommandUI& ui);

    std::string m_creator, m_comments, m_dates, m_location;

private:
    host::LRESULT mFieldProc(UINT4 id, const host::Message& message);

    UINT4 m_window = 0;
    CmProjManItem* m_pcmItem = nullptr;
};

class CmProjManEditView : public CmProjManPane {
public:
    CmProjManEditView(UINT4 parent, UINT4 id, const host::Rect& rect);
    ~CmProjManEditView() override;
    CmProjManEditView(const CmProjManEditView&) = delete;
    CmProjManEditView& operator=(const CmProjManEditView&) = delete;

    // The pane is the edit control itself.
    UINT4 mGetControl() const { return m_control; }
    CmProjManItem* mGetItem() const { return m_pcmItem; }
    void mOnUpdate(const CmProjManHint& hint) override;
    void mForgetItem(CmProjManItem* item) {
        if (m_pcmItem == item)
            m_pcmItem = nullptr;
    }
    bool mOnCommand(UINT4 id);
    bool mOnUpdateCommand(UINT4 id, host::app::CommandUI& ui);

private:
    UINT4 m_control = 0;
    CmProjManItem* m_pcmItem = nullptr;
};

class CmProjManReportView : public CmProjManPane {
public:
    CmProjManReportView(UINT4 parent, UINT4 id, const host::Rect& rect);
    ~CmProjManReportView() override;
    CmProjManReportView(const CmProjManReportView&) = delete;
    CmProjManReportView& operator=(const CmProjManReportView&) = delete;

    UINT4 mGetWindow() const { return m_window; }
    CmProjManItem* mGetItem() const { return m_pcmItem; }
    void mOnUpdate(const CmProjManHint& hint) override;
    void mForgetItem(CmProjManItem* item) {
        if (m_pcmItem == item)
            m_pcmItem = nullptr;
    }
    // The report pad's view fills the placeholder.
    void mOnSize();

private:
    UINT4 m_window = 0;
    CmProjManItem* m_pcmItem = nullptr;
};
