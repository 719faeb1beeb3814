// The binding of the conversion library Ksx13IO: loaded by name for a conversion (or held for
// the session), its entry points looked up by their export names into one table, and the one
// conversion handle made with the application's caption.
#pragma once
#include "io/conversion.h"
#include "io/io_formats.h"
#include "io/value_conversion.h"

// The library's entry points while it is bound (all null otherwise).
struct ConversionLibrary {
    AlienFileTypeFn AlienFileType = nullptr;
    CastToTypeFn CastToType = nullptr;
    ConvertDataToStringFn ConvertDataToString = nullptr;
    EFileConvertFromFn EFileConvertFrom = nullptr;
    EFileConvertToFn EFileConvertTo = nullptr;
    EFileDoOptionsDialogFn EFileDoOptionsDialog = nullptr;
    EFileGetLastErrorFn EFileGetLastError = nullptr;
    EFileGetOptionSettingsFn EFileGetOptionSettings = nullptr;
    EFileGetOptionSettingsFn EFileGetSaveOptionSettings = nullptr;
    EFileGetSupportedFileTypeListFn EFileGetSupportedFileTypeList = nullptr;
    EFileGetSupportedFileTypeListFn EFileGetSupportedFileSaveTypeList = nullptr;
    EFileInitializeFn EFileInitialize = nullptr;
    EFileTerminateFn EFileTerminate = nullptr;
    FileExtFromFilterTextFn FileExtFromFilterText = nullptr;
    FileTypeFromNameFn FileTypeFromName = nullptr;
    GetTypeFromTypeNameFn GetTypeFromTypeName = nullptr;
    IsKestrixPortableWksFn IsKestrixPortableWks = nullptr;
    IsKestrixWksFn IsKestrixWks = nullptr;
    mIOGetWKSDescriptionFn mIOGetWKSDescription = nullptr;
    mIOGetKSPDescriptionFn mIOGetKSPDescription = nullptr;
    EFileGetFileTypeFn EFileGetFileType = nullptr;
};

// File name of the library; it is looked for beside the program, then among the run-time files.
inline constexpr const char* kConversionLibraryName = "libKsx13IO.so";

const ConversionLibrary& mIOLibrary();
// The handle made by EFileInitialize (null while unbound).
void* mIOHandle();
// True when bound; on failure the error text of message 10103 is kept for the file dialogs.
bool mBindConversionLibrary();
// Ends the handle and frees the conversion state, the working open options and the save
// options; unloads the library unless it is held (a held one gets a fresh handle).
void mUnbindConversionLibrary();
void mHoldConversionLibrary();
void mReleaseConversionLibrary();
bool mIsConversionLibraryBound();
// The text shown by the file dialogs when the library could not be bound.
const std::string& mConversionLibraryErrorText();

// The shared date/time object as the library sees it.
IoDateTime& mConversionTime();

// Binds for the length of a scope unless already bound.
class ConversionLibraryScope {
public:
    ConversionLibraryScope() : m_bound(mBindConversionLibrary()) {}
    ~ConversionLibraryScope() { mUnbindConversionLibrary(); }
    ConversionLibraryScope(const ConversionLibraryScope&) = delete;
    ConversionLibraryScope& operator=(const ConversionLibraryScope&) = delete;
    bool mBound() const { return m_bound; }

private:
    bool m_bound;
};
