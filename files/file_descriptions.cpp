#include "files/file_descriptions.h"

#include "files/conversion/io_binding.h"
#include "files/worksheet_file/worksheet_probes.h"
#include "files/workspace/workspace.h"
#include "host/exports/exports.h"
#include "host/storage/storage.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

namespace {

constexpr uint32_t kFileDescriptionsReadMode = host::STGM_READ | host::STGM_SHARE_EXCLUSIVE;

void clear(CmDescriptionInfo* d) {
    d->creator = "";
    d->dates = "";
    d->comments = "";
}

// Calls one of the library's description readers, binding the library for the call.
template <class Reader> INT4 libraryDescription(const char* path, CmDescriptionInfo* d, Reader reader) {
    if (path == nullptr || d == nullptr)
        return 0;
    clear(d);
    const bool wasBound = mIsConversionLibraryBound();
    if (!wasBound && !mBindConversionLibrary())
        return 0;
    const auto fn = reader(mIOLibrary());
    const INT4 result = fn != nullptr ? fn(path, d) : 0;
    if (!wasBound)
        mUnbindConversionLibrary();
    return result;
}

} // namespace

INT4 KsxGetWKSDescription(const char* path, CmDescriptionInfo* d) {
    if (path == nullptr || d == nullptr)
        return 0;
    clear(d);
    host::Storage* root = nullptr;
    if (const host::HRESULT hr = host::openStorageFile(path, kFileDescriptionsReadMode, &root);
        hr != host::S_OK)
        return static_cast<INT4>(hr);
    const host::HRESULT result = mReadWorksheetFileDescription(root, *d);
    root->release();
    return static_cast<INT4>(result);
}

INT4 KsxGetWKSDescription_11(const char* path, CmDescriptionInfo* d) {
    return libraryDescription(path, d, [](const ConversionLibrary& l) { return l.mIOGetWKSDescription; });
}

INT4 KsxGetKSPDescription(const char* path, CmDescriptionInfo* d) {
    return libraryDescription(path, d, [](const ConversionLibrary& l) { return l.mIOGetKSPDescription; });
}

INT4 KsxGetPRJDescription(const char* path, CmDescriptionInfo* d) {
    if (path == nullptr || d == nullptr)
        return 0;
    clear(d);
    host::Storage* root = nullptr;
    if (const host::HRESULT hr = host::openStorageFile(path, kFileDescriptionsReadMode, &root);
        hr != host::S_OK)
        return static_cast<INT4>(hr);
    std::string creator, dates, comments;
    CmWorkSpace::mReadProjectDescription(root, creator, dates, comments);
    root->release();
    d->creator = creator.c_str();
    d->dates = dates.c_str();
    d->comments = comments.c_str();
    return 0;
}

INT4 mAddFileDescriptions(const std::string& path) {
    CmDescriptionInfo d;
    INT4 result = 0;
    // A merge holds the library bound; it is unbound here only when bound here.
    const bool wasBound = mIsConversionLibraryBound();
    if (!wasBound && !mBindConversionLibrary())
        return 0;
    const ConversionLibrary& l = mIOLibrary();
    const INT4 form = l.IsKestrixWks != nullptr ? l.IsKestrixWks(path.c_str()) : 0;
    bool known = true;
    if (form == 1 || form == 2)
        result = KsxGetWKSDescription(path.c_str(), &d);
    else if (form == 3)
        result = KsxGetWKSDescription_11(path.c_str(), &d);
    else if (l.IsKestrixPortableWks != nullptr && l.IsKestrixPortableWks(path.c_str()))
        result = KsxGetKSPDescription(path.c_str(), &d);
    else
        known = false;
    if (!wasBound)
        mUnbindConversionLibrary();
    if (!known)
        return 0;
    CmWorksheet* w = mGetCurrentWorksheet();
    if (result == 7 || result == 10 || w == nullptr)
        return result;
    if (!d.creator.IsEmpty())
        w->mAppendCreator(d.creator.c_str());
    if (!d.dates.IsEmpty())
        w->mAppendDates(d.dates.c_str());
    if (!d.comments.IsEmpty())
        w->mAppendComments(d.comments.c_str());
    return result;
}

void mRegisterFileDescriptionExports() {
    host::registerExport("KsxGetWKSDescription",
                         reinterpret_cast<host::ExportedFunction>(&KsxGetWKSDescription));
    host::registerExport("KsxGetWKSDescription_11",
                         reinterpret_cast<host::ExportedFunction>(&KsxGetWKSDescription_11));
    host::registerExport("KsxGetKSPDescription",
                         reinterpret_cast<host::ExportedFunction>(&KsxGetKSPDescription));
    host::registerExport("KsxGetPRJDescription",
                         reinterpret_cast<host::ExportedFunction>(&KsxGetPRJDescription));
}
