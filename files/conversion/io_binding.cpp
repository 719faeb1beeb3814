#include "files/conversion/io_binding.h"

#include "base/cmstring.h"
#include "base/system.h"
#include "files/conversion/conversion_state.h"
#include "files/conversion/foreign_read.h"
#include "host/help/help_service.h"
#include "host/sys/file_access.h"
#include "host/sys/paths.h"
#include "host/sys/shared_library.h"
#include "messages/message_ids.h"
#include "worksheet/time_value.h"

#include <string>

namespace {

struct Binding {
    ConversionLibrary table;
    void* module = nullptr;
    void* handle = nullptr;
    bool bound = false;
    bool held = false;
    std::string errorText;
};

Binding& binding() {
    static Binding b;
    return b;
}

template <typename Fn> bool lookUp(void* module, const char* name, Fn& slot) {
    slot = reinterpret_cast<Fn>(mGetProcAddress(module, name));
    return slot != nullptr;
}

bool fillTable(void* module, ConversionLibrary& t) {
    bool ok = true;
    ok &= lookUp(module, "AlienFileType", t.AlienFileType);
    ok &= lookUp(module, "CastToType", t.CastToType);
    ok &= lookUp(module, "ConvertDataToString", t.ConvertDataToString);
    ok &= lookUp(module, "EFileConvertFrom", t.EFileConvertFrom);
    ok &= lookUp(module, "EFileConvertTo", t.EFileConvertTo);
    ok &= lookUp(module, "EFileDoOptionsDialog", t.EFileDoOptionsDialog);
    ok &= lookUp(module, "EFileGetLastError", t.EFileGetLastError);
    ok &= lookUp(module, "EFileGetOptionSettings", t.EFileGetOptionSettings);
    ok &= lookUp(module, "EFileGetSaveOptionSettings", t.EFileGetSaveOptionSettings);
    ok &= lookUp(module, "EFileGetSupportedFileTypeList", t.EFileGetSupportedFileTypeList);
    ok &= lookUp(module, "EFileGetSupportedFileSaveTypeList", t.EFileGetSupportedFileSaveTypeList);
    ok &= lookUp(module, "EFileInitialize", t.EFileInitialize);
    ok &= lookUp(module, "EFileTerminate", t.EFileTerminate);
    ok &= lookUp(module, "FileExtFromFilterText", t.FileExtFromFilterText);
    ok &= lookUp(module, "FileTypeFromName", t.FileTypeFromName);
    ok &= lookUp(module, "GetTypeFromTypeName", t.GetTypeFromTypeName);
    ok &= lookUp(module, "IsKestrixPortableWks", t.IsKestrixPortableWks);
    ok &= lookUp(module, "IsKestrixWks", t.IsKestrixWks);
    ok &= lookUp(module, "mIOGetWKSDescription", t.mIOGetWKSDescription);
    ok &= lookUp(module, "mIOGetKSPDescription", t.mIOGetKSPDescription);
    ok &= lookUp(module, "EFileGetFileType", t.EFileGetFileType);
    return ok;
}

// The library beside the program, else among the run-time files, else by the loader's search.
std::string libraryPath() {
    for (const std::string& folder : {host::programDir(), host::runtimeFilesDir()}) {
        if (folder.empty())
            continue;
        std::string path = folder + "/" + kConversionLibraryName;
        if (host::fileExists(path))
            return path;
    }
    return kConversionLibraryName;
}

// The program's date/time object behind the library's view of it.
class TimeAdapter final : public IoDateTime {
public:
    bool mParse(const char* text, double& value) override {
        if (!text || !*text || (text[0] == '*' && text[1] == '\0'))
            return false;
        return g_TimeCls.mParseValue(text, value);
    }
    void mFormat(double value, std::string& out) override { g_TimeCls.mFormatValue(value, false, out); }
    void mUseDatePart() override { g_TimeCls.mUseDatePattern(); }
    void mUseTimePart() override { g_TimeCls.mUseTimePattern(); }
    void mRebuildPattern() override { g_TimeCls.mRebuildPattern(); }
    bool mSetPattern(const char* text) override { return g_TimeCls.mSetPattern(text); }
    std::string mPatternText() override { return g_TimeCls.mGetPatternText(); }
    bool mDateParts(double value, INT4& year, INT4& month, INT4& day) override {
        INT4 dayNumber = 0, hundredths = 0;
        if (!mSplitTimeValue(value, dayNumber, hundredths))
            return false;
        mDateFromDayNumber(dayNumber, year, month, day);
        return true;
    }
};

} // namespace

const ConversionLibrary& mIOLibrary() {
    return binding().table;
}

void* mIOHandle() {
    return binding().handle;
}

IoDateTime& mConversionTime() {
    static TimeAdapter adapter;
    return adapter;
}

const std::string& mConversionLibraryErrorText() {
    return binding().errorText;
}

namespace {

void showLibraryHelp(const char* file, UINT4 context) {
    host::HelpRequest request;
    request.file = file != nullptr ? file : "";
    request.command = context != 0 ? host::HELP_CONTEXT : host::HELP_CONTENTS;
    request.context = context;
    // The options boxes open only in the windows, whose help window shows the page.
    static_cast<void>(host::openHelp(request));
}

// Binds the library; `quiet` leaves a failure to load it unreported (a later use reports it).
bool bindLibrary(bool quiet) {
    Binding& b = binding();
    b.errorText = CmString(MSG_CONVERSION_LIBRARY_ERROR).str();
    if (b.bound)
        return true;
    const std::string path = libraryPath();
    host::LibraryFailure failure = host::LibraryFailure::none;
    b.module = quiet ? host::openSharedLibrary(path.c_str(), failure) : mLoadLibrary(path.c_str(), "");
    if (!b.module)
        return false;
    if (!fillTable(b.module, b.table)) {
        b.table = ConversionLibrary{};
        mFreeLibrary(b.module);
        b.module = nullptr;
        return false;
    }
    // The options boxes' Help opens its page in the program's help (the library's own help
    // service has no window); a library without the entry keeps its own.
    if (const auto setHelp =
            reinterpret_cast<EFileSetHelpHandlerFn>(mGetProcAddress(b.module, "EFileSetHelpHandler")))
        setHelp(&showLibraryHelp);
    b.handle = b.table.EFileInitialize("KESTRIX");
    if (!b.handle) {
        b.table = ConversionLibrary{};
        mFreeLibrary(b.module);
        b.module = nullptr;
        return false;
    }
    b.bound = true;
    return true;
}

} // namespace

bool mBindConversionLibrary() {
    return bindLibrary(false);
}

void mUnbindConversionLibrary() {
    Binding& b = binding();
    if (!b.bound)
        return;
    b.table.EFileTerminate(b.handle);
    b.handle = nullptr;
    mDiscardPreviewInfo();
    mDiscardWorkingOptions();
    // A held library stays loaded, but each use starts from a fresh handle and fresh options,
    // as after a load: nothing one conversion chose carries over to the next.
    if (b.held) {
        b.handle = b.table.EFileInitialize("KESTRIX");
        if (b.handle)
            return;
    }
    b.table = ConversionLibrary{};
    mFreeLibrary(b.module);
    b.module = nullptr;
    b.bound = false;
}

void mHoldConversionLibrary() {
    // Held at start-up: a missing library is reported when a file command needs it.
    bindLibrary(true);
    binding().held = true;
}

void mReleaseConversionLibrary() {
    binding().held = false;
    mUnbindConversionLibrary();
}

bool mIsConversionLibraryBound() {
    return binding().bound;
}
