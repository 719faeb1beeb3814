// The description form of the project root and of the worksheet items: the form shows the
// project's or the worksheet's texts, and a field that loses the focus is stored back when its
// text differs from the stored one.
#include "base/cmstring.h"
#include "files/projman/projman_items.h"
#include "files/projman/projman_root.h"
#include "files/projman/projman_side_panes.h"
#include "files/projman/projman_tree.h"
#include "files/workspace/workspace.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {

enum class Field { Creator, Dates, Comments };

const std::string& formText(const CmProjManDescriptionView& form, Field field) {
    switch (field) {
    case Field::Creator:
        return form.m_creator;
    case Field::Dates:
        return form.m_dates;
    case Field::Comments:
        break;
    }
    return form.m_comments;
}

void storeProjectField(CmProjManDescriptionView* form, Field field) {
    CmWorkSpace* project = g_pWorkSpace;
    if (project == nullptr || form == nullptr || !form->mUpdateData(true))
        return;
    const std::string& text = formText(*form, field);
    const std::string& stored = field == Field::Creator ? project->mGetCreator()
                                : field == Field::Dates ? project->mGetDates()
                                                        : project->mGetComments();
    if (text == stored)
        return;
    // The copy outlives the hint the setter sends, which refills the form's members.
    const std::string copy = text;
    if (field == Field::Creator)
        project->mSetCreator(copy.c_str());
    else if (field == Field::Dates)
        project->mSetDates(copy.c_str());
    else
        project->mSetComments(copy.c_str());
    project->mSetSavedState(false);
}

void storeWorksheetField(CmWorksheet* worksheet, CmProjManDescriptionView* form, Field field) {
    if (worksheet == nullptr || form == nullptr || !form->mUpdateData(true))
        return;
    const std::string& text = formText(*form, field);
    const CmString& stored = field == Field::Creator ? worksheet->mGetCreator()
                             : field == Field::Dates ? worksheet->mGetDates()
                                                     : worksheet->mGetComments();
    if (text == stored.str())
        return;
    // The setters mark the worksheet changed and tell the project manager.
    const std::string copy = text;
    if (field == Field::Creator)
        worksheet->mSetCreator(copy.c_str());
    else if (field == Field::Dates)
        worksheet->mSetDates(copy.c_str());
    else
        worksheet->mSetComments(copy.c_str());
}

} // namespace

// ---- project root ----

void CmProjManRoot::mShowInDescriptionPane(CmProjManDescriptionView* form) {
    mFillDescriptionPane(form);
}

void CmProjManRoot::mFillDescriptionPane(CmProjManDescriptionView* form) {
    const CmWorkSpace* project = g_pWorkSpace;
    if (project == nullptr || form == nullptr)
        return;
    std::string folder = project->mGetDirectory();
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    form->m_location = folder;
    form->m_creator = project->mGetCreator();
    form->m_dates = project->mGetDates();
    form->m_comments = project->mGetComments();
    form->mUpdateData(false);
}

void CmProjManRoot::mStoreComments(CmProjManDescriptionView* form) {
    storeProjectField(form, Field::Comments);
}
void CmProjManRoot::mStoreCreator(CmProjManDescriptionView* form) {
    storeProjectField(form, Field::Creator);
}
void CmProjManRoot::mStoreDates(CmProjManDescriptionView* form) {
    storeProjectField(form, Field::Dates);
}

// ---- worksheet item ----

void CmProjManWorksheet::mOnSelected() {
    if (m_pcmTreeView != nullptr)
        m_pcmTreeView->mSetRightPane(PROJMAN_PANE_DESCRIPTION);
}

void CmProjManWorksheet::mShowInDescriptionPane(CmProjManDescriptionView* form) {
    mFillDescriptionPane(form);
}

void CmProjManWorksheet::mFillDescriptionPane(CmProjManDescriptionView* form) {
    const CmWorksheet* worksheet = mFindWorksheet(m_owner);
    if (worksheet == nullptr || form == nullptr)
        return;
    CmString folder;
    worksheet->mGetFolder(folder);
    form->m_location = folder.str();
    form->m_creator = worksheet->mGetCreator().str();
    form->m_dates = worksheet->mGetDates().str();
    form->m_comments = worksheet->mGetComments().str();
    form->mUpdateData(false);
}

void CmProjManWorksheet::mStoreComments(CmProjManDescriptionView* form) {
    storeWorksheetField(mFindWorksheet(m_owner), form, Field::Comments);
}
void CmProjManWorksheet::mStoreCreator(CmProjManDescriptionView* form) {
    storeWorksheetField(mFindWorksheet(m_owner), form, Field::Creator);
}
void CmProjManWorksheet::mStoreDates(CmProjManDescriptionView* form) {
    storeWorksheetField(mFindWorksheet(m_owner), form, Field::Dates);
}
