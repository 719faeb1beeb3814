// The project root: the top node of the project manager, owner of its six items, and the unit
// in which the whole project manager state is saved: the project part "ProjmanSettings" (one
// root record) and the section "ProjectManager" of the INI file.
#pragma once
#include "files/projman/projman_item.h"
#include "worksheet/owner_id.h"

#include <memory>

class CmProjManSession;
class CmProjManHistory;
class CmProjManGraphs;
class CmProjManBriefolio;
class CmProjManRelatedDocs;
class CmProjManWorksheets;
class CmWorkSpace;
struct CmProjManHint;

class CmProjManRoot : public CmProjManItem {
public:
    CmProjManRoot();
    ~CmProjManRoot() override;

    std::string mGetName() const override { return "Project"; }
    // The "ProjmanSettings" part: root record, item header, the six items' records, the browse
    // record, the tree width and the focus pane.
    void mRead(CmIStream* stream) override;
    void mWrite(CmIStream* stream) override;
    void mLoadSettings() override;
    void mSaveSettings() override;
    void mOnSelected() override;
    // The description form shows and stores the project's location, creator, dates and comments
    // (nothing while there is no project object).
    void mShowInDescriptionPane(CmProjManDescriptionView* form) override;
    void mFillDescriptionPane(CmProjManDescriptionView* form) override;
    void mStoreComments(CmProjManDescriptionView* form) override;
    void mStoreCreator(CmProjManDescriptionView* form) override;
    void mStoreDates(CmProjManDescriptionView* form) override;

    // Inserts the root node ("Untitled") and the six items under it.
    ProjManNode mInsert(CmProjManTreeView* tree);
    // Hint 9: the root's label becomes the project's file name, or "Untitled".
    void mSetProjectName(const CmWorkSpace* project);
    // Passes a hint on to the items it concerns.
    void mForward(const CmProjManHint& hint);

    CmProjManSession* mGetSession() const { return m_pcmSession.get(); }
    CmProjManHistory* mGetHistory() const { return m_pcmHistory.get(); }
    CmProjManGraphs* mGetGraphs() const { return m_pcmGraphs.get(); }
    CmProjManBriefolio* mGetBriefolio() const { return m_pcmBriefolio.get(); }
    CmProjManRelatedDocs* mGetRelatedDocs() const { return m_pcmRelatedDocs.get(); }
    CmProjManWorksheets* mGetWorksheets() const { return m_pcmWorksheets.get(); }

private:
    std::unique_ptr<CmProjManGraphs> m_pcmGraphs;
    std::unique_ptr<CmProjManHistory> m_pcmHistory;
    std::unique_ptr<CmProjManRelatedDocs> m_pcmRelatedDocs;
    std::unique_ptr<CmProjManBriefolio> m_pcmBriefolio;
    std::unique_ptr<CmProjManSession> m_pcmSession;
    std::unique_ptr<CmProjManWorksheets> m_pcmWorksheets;
};

// The project manager document's state operations: the part "ProjmanSettings" and the INI
// section. Writing makes the tree pane first when it does not exist yet.
void mProjManWriteState(CmIStream& stream);
void mProjManReadState(CmIStream& stream);
void mProjManLoadSettings();
void mProjManSaveSettings();
