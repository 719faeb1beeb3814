// The related documents of a project: files of any kind and internet addresses kept with the
// analysis, with a description each. One list for the whole run, saved as the project part
// "Documents" when it is not empty.
#pragma once
#include "base/persist.h"
#include "base/types.h"

#include <memory>
#include <string>
#include <vector>

enum : INT4 { RELATED_DOC_FILE = 1, RELATED_DOC_ADDRESS = 2 };

struct CmRelatedDoc {
    INT4 kind = 0;
    std::string path;
    std::string description;
};

class CmRelatedDocList : public CmPersist {
public:
    // The list record: entry count, then one record per entry (kind, path, description).
    // Reading replaces the whole list once every entry has been read; counts and lengths that
    // do not fit their records are damage (a read exception) and leave the list as it was.
    void mRead(CmIStream* stream) override;
    void mWrite(CmIStream* stream) override;

    INT4 mGetCount() const { return static_cast<INT4>(m_entries.size()); }
    std::string mGetPath(INT4 index) const;
    std::string mGetDescription(INT4 index) const;
    // Stores a different path and marks the project changed.
    void mSetPath(INT4 index, const std::string& path);
    void mSetDescription(INT4 index, const std::string& description);
    // Appends an entry whose add dialog ended with OK; broadcasts hint 18.
    void mAppend(INT4 kind, const std::string& path, const std::string& description);
    // Removes an entry and marks the project changed; an index outside the list is refused.
    void mRemove(INT4 index);
    // Removes the entries of an ascending list of indexes, the last first.
    void mRemoveSelection(const std::vector<INT4>& indexes);
    // Empties the list (a new project) and broadcasts hint 18.
    void mClear();

    // Opens the entry: an internet address with the desktop's program for it; a document at its
    // stored path, else (after asking) the file of that name in the current folder or in the
    // project's folder, else (after asking) one the user browses for. A path other than the
    // stored one is stored and marks the project changed.
    void mOpen(INT4 index);
    // A new entry of the kind through its dialog (the open-file dialog for a document, the
    // "Internet Address" dialog for an address); appended only when the dialog ends with OK.
    void mAdd(INT4 kind);
    // The description dialog of the entry; OK stores the description (the project changes).
    bool mEditDescription(INT4 index);

private:
    // The open-file dialog for a document's path; true when a path was chosen and stored.
    bool mBrowseForDocument(CmRelatedDoc& entry);

    std::vector<CmRelatedDoc> m_entries;
};

// The program's list.
CmRelatedDocList& mGetRelatedDocs();
void mResetRelatedDocs();
