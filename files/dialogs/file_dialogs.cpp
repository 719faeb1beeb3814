#include "files/dialogs/file_dialogs.h"

#include "host/sys/disk_names.h"

#include "base/assert.h"
#include "base/cmstring.h"
#include "base/printf_format.h"
#include "command/command_help.h"
#include "command/runtime_error_stack.h"
#include "files/conversion/conversion_state.h"
#include "files/conversion/foreign_read.h"
#include "files/conversion/io_binding.h"
#include "files/dialogs/description_dialogs.h"
#include "files/dialogs/file_names.h"
#include "files/dialogs/project_items.h"
#include "files/file_manager.h"
#include "files/worksheet_file/portable_form.h"
#include "files/worksheet_file/worksheet_probes.h"
#include "files/workspace/workspace.h"
#include "host/profile/profile.h"
#include "host/storage/storage.h"
#include "host/sys/file_access.h"
#include "host/sys/paths.h"
#include "host/win/dialog.h"
#include "host/win/file_dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace {

// Whether two option records hold the same choices of the open and merge options dialogs (the
// help file and context are not choices).
bool sameOpenChoices(const _EFILEOPTIONS& a, const _EFILEOPTIONS& b) {
    const bool sameFrom =
        a.i4NumMissFromKind == b.i4NumMissFromKind &&
        (a.i4NumMissFromKind == 1   ? a.uNumMissFrom.dValue == b.uNumMissFrom.dValue
         : a.i4NumMissFromKind == 2 ? std::strcmp(a.uNumMissFrom.szText, b.uNumMissFrom.szText) == 0
                                    : true);
    return sameFrom && a.bVarNames == b.bVarNames && a.i4NamesRow == b.i4NamesRow &&
           a.i4NamesRowGiven == b.i4NamesRowGiven && a.i4NamesUseRow == b.i4NamesUseRow &&
           a.i4FirstDataRow == b.i4FirstDataRow && a.i4FirstDataRowGiven == b.i4FirstDataRowGiven &&
           a.i4FirstDataUseRow == b.i4FirstDataUseRow && a.i4DataRows == b.i4DataRows &&
           a.bIgnoreBlankRows == b.bIgnoreBlankRows && a.enFieldDefinition == b.enFieldDefinition &&
           a.i2Separator == b.i2Separator && a.i2Delimiter == b.i2Delimiter && a.i2Decimal == b.i2Decimal &&
           a.i4NumMissToKind == b.i4NumMissToKind && a.dNumMissTo == b.dNumMissTo &&
           std::strcmp(a.szTextMissFrom, b.szTextMissFrom) == 0 &&
           std::strcmp(a.szTextMissTo, b.szTextMissTo) == 0;
}

FILETYPES g_openType = FILE_KSW;
FILETYPES g_saveType = FILE_KSW;
int g_projectFilterIndex = 1;
int g_worksheetFilterIndex = 1;

const char* const kIni = "KSX13.INI";
// The help topics of the Options boxes of opening and of saving a file.
constexpr INT4 kImportOptionsHelp = 9102, kExportOptionsHelp = 9201;

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool hasPeriod(const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    return name.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
}

std::string fileNamePart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void pleaseSelect() {
    mMessageBox(CmString(10042).c_str(), "KESTRIX", host::MB_ICONEXCLAMATION);
}

void openHelp(uint32_t context) {
    mOpenGeneralHelpTopic(context);
}

// The type and default extension (".XLS") of the dialog's current filter.
FILETYPES typeOfFilter(const host::FileDialog& dialog, std::string* extension = nullptr) {
    std::string text = dialog.filterDescription();
    char ext[8] = {};
    FILETYPES type = FILE_KSW;
    const ConversionLibrary& lib = mIOLibrary();
    if (lib.FileExtFromFilterText) {
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        lib.FileExtFromFilterText(buffer.data(), ext, &type);
    } else {
        // Without the library only the system's own forms are offered.
        const bool project = upper(dialog.filterPattern()).find(".KPJ") != std::string::npos;
        std::strcpy(ext, project ? ".KPJ" : ".KSW");
        type = project ? FILE_KPJ : FILE_KSW;
    }
    if (extension)
        *extension = ext;
    return type;
}

bool alien(FILETYPES type) {
    const ConversionLibrary& lib = mIOLibrary();
    if (lib.AlienFileType)
        return lib.AlienFileType(type);
    return type != FILE_KSP && (type < FILE_KSW10 || type > FILE_KPJ);
}

// The typed name completed as the hooks complete it: a name without a period gets `extension`.
std::string completedPath(const host::FileDialog& dialog, const std::string& extension) {
    std::string path = dialog.fullPath();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (!path.empty() && !hasPeriod(path))
        path += extension;
    return path;
}

// ---- open dialog hook ----

struct OpenHook {
    bool projectForm = false;
    bool mergeChoice = false;

    void enableForFile(host::FileDialog& d, const std::string& path) {
        const int kind = mFileKind(path);
        d.enable(IDC_FILE_PREVIEW, true);
        if (kind == 6 || kind == 5 || (kind >= 1 && kind <= 3)) {
            d.enable(IDC_FILE_OPTIONS, false);
            d.enable(IDC_FILE_DESCRIPTION, mFileHasDescription(path, kind));
        } else {
            d.enable(IDC_FILE_DESCRIPTION, false);
        }
    }

    std::string defaultExtension(const host::FileDialog& d) const {
        std::string ext;
        typeOfFilter(d, &ext);
        return ext.empty() ? std::string(".KSW") : ext;
    }

    void preview(host::FileDialog& d) {
        _PREVIEWINFO& state = mPreviewInfo();
        state.bMerge = d.isChecked(IDC_FILE_MERGE);
        if (d.nameText().empty() && d.selectedPath().empty()) {
            pleaseSelect();
            return;
        }
        std::string path = d.nameText().empty() ? d.selectedPath() : d.fullPath();
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        if (!hasPeriod(path))
            path += mCheckProjectFile(path + ".KPJ") == 6 ? ".KPJ" : defaultExtension(d);
        if (g_openType == FILE_KPJ) {
            mRunProjectItemDialog(path, true, true);
            return;
        }
        // The path is kept as given: file names differ by letter case.
        std::snprintf(state.szPreparedPath, sizeof state.szPreparedPath, "%s", path.c_str());
        if (!state.bColumnsPrepared && !mConvertFileIn(path.c_str(), true)) {
            mReportRunTimeErrors();
            return;
        }
        if (state.bMerge) {
            std::string notice;
            state.i4ColumnOffset =
                mMergeColumnOffset(mFindPlaceForNewColumns(static_cast<INT4>(state.u4Cols)),
                                   static_cast<INT4>(state.u4Cols), notice);
            if (!notice.empty())
                mMessageBox(notice.c_str(), "KESTRIX", host::MB_OK);
        }
        state.bColumnsPrepared = mRunPreviewDialog(state.bMerge) == 1;
    }

    void options(host::FileDialog& d) {
        _PREVIEWINFO& state = mPreviewInfo();
        state.bMerge = d.isChecked(IDC_FILE_MERGE);
        if (d.nameText().empty() && d.filterDescription().empty()) {
            pleaseSelect();
            return;
        }
        const ConversionLibrary& lib = mIOLibrary();
        if (!lib.EFileDoOptionsDialog)
            return;
        const _EFILEOPTIONS before = mWorkingOpenOptions();
        _EFILEOPTIONS& options = mWorkingOpenOptions();
        mGetOpenOptions(options);
        std::snprintf(options.szHelpFile, sizeof options.szHelpFile, "%s", "KSX13.HLP");
        options.i4HelpContext = kImportOptionsHelp;
        const _EFILEOPTIONS shown = options;
        const std::string path = d.fullPath();
        // The dialog answers 0 whatever the user chose: the record tells whether OK changed it.
        lib.EFileDoOptionsDialog(mIOHandle(), nullptr, path.c_str(), &options,
                                 state.bMerge ? EFILE_MERGE_OPTIONS : EFILE_OPEN_OPTIONS, g_openType);
        if (sameOpenChoices(options, shown)) {
            options = before;
        } else {
            state.bColumnsPrepared = false;
            mSaveOpenOptions();
        }
    }

    void description(host::FileDialog& d) {
        if (d.nameText().empty()) {
            pleaseSelect();
            return;
        }
        const std::string path = d.fullPath();
        const int kind = mFileKind(path);
        if (kind == 0)
            return;
        CmDescriptionInfo info;
        if (!mReadFileDescription(path, kind, info))
            return;
        info.name = fileNamePart(path).c_str();
        const std::size_t slash = path.find_last_of('/');
        info.location = (slash == std::string::npos ? host::currentFolder() : path.substr(0, slash)).c_str();
        mShowFileDescription(info, kind);
    }

    bool operator()(host::FileDialog& d, host::FileDialogNote note, uint32_t id) {
        _PREVIEWINFO& state = mPreviewInfo();
        switch (note) {
        case host::FileDialogNote::Init: {
            g_openType = typeOfFilter(d);
            d.show(IDC_FILE_MERGE, mergeChoice);
            d.show(IDC_FILE_OPEN, mergeChoice);
            d.setChecked(IDC_FILE_OPEN, true);
            d.enable(IDC_FILE_PREVIEW, alien(g_openType));
            d.enable(IDC_FILE_OPTIONS, alien(g_openType));
            d.enable(IDC_FILE_DESCRIPTION, false);
            return true;
        }
        case host::FileDialogNote::TypeChange:
            d.setNameText("");
            mWorkingOpenOptions().i4NamesRow = 0;
            g_openType = typeOfFilter(d);
            if (alien(g_openType)) {
                d.enable(IDC_FILE_OPTIONS, true);
            } else {
                d.enable(IDC_FILE_PREVIEW, false);
                d.enable(IDC_FILE_OPTIONS, false);
            }
            d.enable(IDC_FILE_DESCRIPTION, false);
            return true;
        case host::FileDialogNote::SelectionChange: {
            state.bColumnsPrepared = false;
            const std::string name = d.nameText();
            if (name.empty() || mIsDeviceName(name)) {
                d.enable(IDC_FILE_PREVIEW, false);
                d.enable(IDC_FILE_DESCRIPTION, false);
                return true;
            }
            enableForFile(d, completedPath(d, defaultExtension(d)));
            return true;
        }
        case host::FileDialogNote::NameKeyUp: {
            state.bColumnsPrepared = false;
            const std::string name = d.nameText();
            if (name.empty() || mIsDeviceName(name)) {
                d.enable(IDC_FILE_PREVIEW, false);
                d.enable(IDC_FILE_DESCRIPTION, false);
                return true;
            }
            const std::string path = completedPath(d, defaultExtension(d));
            const host::FileStatus status = host::fileStatus(path);
            if (status.statusError == 0 && status.readable) {
                enableForFile(d, path);
            } else {
                d.enable(IDC_FILE_PREVIEW, false);
                d.enable(IDC_FILE_DESCRIPTION, false);
            }
            return true;
        }
        case host::FileDialogNote::FileOk: {
            if (state.bColumnsPrepared) {
                // Prepared columns belong to exactly that file: letter case counts.
                const std::string path = completedPath(d, defaultExtension(d));
                if (path != state.szPreparedPath)
                    state.bColumnsPrepared = false;
            }
            if (mergeChoice) {
                state.bMerge = d.isChecked(IDC_FILE_MERGE);
                const std::string path = d.fullPath();
                if (g_openType == FILE_KPJ && mCheckProjectFile(path) == 6 &&
                    mRunProjectItemDialog(path, true, false) == 0)
                    return false;
            }
            return true;
        }
        case host::FileDialogNote::Command:
            if (id == IDC_FILE_PREVIEW)
                preview(d);
            else if (id == IDC_FILE_OPTIONS)
                options(d);
            else if (id == IDC_FILE_DESCRIPTION)
                description(d);
            return true;
        case host::FileDialogNote::Help:
            openHelp(g_openType == FILE_KPJ ? 13902 : 13901);
            return true;
        case host::FileDialogNote::Cancel:
            return true;
        }
        return true;
    }
};

// ---- save dialog hook ----

bool nativeSaveType(FILETYPES type) {
    return type == FILE_KSP || (type >= FILE_KSW11 && type <= FILE_KPJ);
}

struct SaveHook {
    // Refuses with the name field focused.
    static bool refuse(host::FileDialog& d) {
        d.focusName();
        return false;
    }

    bool fileOk(host::FileDialog& d) {
        std::string ext;
        const FILETYPES type = typeOfFilter(d, &ext);
        if (!hasPeriod(d.nameText()))
            d.setNameText(d.nameText() + ext);
        const char* notice = type == FILE_KSW10   ? "KSX10_FILTERMSG"
                             : type == FILE_KSW11 ? "KSX11_FILTERMSG"
                             : type == FILE_KSW12 ? "KSX12_FILTERMSG"
                                                  : nullptr;
        if (notice && mNoticeWanted(notice) && mShowNoticeDialog(notice) != host::IDOK)
            return refuse(d);
        const std::string path = d.fullPath();
        const host::FileStatus status = host::fileStatus(path);
        if (status.statusError == 0) {
            if (!status.writable) {
                const std::string text = zul::formatPrintf(CmString(883).str(), {path});
                mMessageBox(text.c_str(), "KESTRIX", host::MB_ICONEXCLAMATION);
                return refuse(d);
            }
            const std::string text = zul::formatPrintf(CmString(10063).str(), {path});
            const CmString caption(type == FILE_KPJ ? 10154 : 10064);
            if (mMessageBox(text.c_str(), caption.c_str(),
                            host::MB_YESNO | host::MB_ICONEXCLAMATION | host::MB_DEFBUTTON2) != host::IDYES)
                return refuse(d);
        }
        if (!hasPeriod(d.nameText()))
            d.setNameText(d.nameText() + ".");
        if (nativeSaveType(type))
            return true;
        const CmWorksheet* current = mGetCurrentWorksheet();
        if (current &&
            (!current->mGetCreator().str().empty() || !current->mGetDates().str().empty() ||
             !current->mGetComments().str().empty()) &&
            mMessageBox(CmString(10036).c_str(), CmString(9998).c_str(), host::MB_OKCANCEL) != host::IDOK)
            return refuse(d);
        return true;
    }

    void typeChange(host::FileDialog& d) {
        std::string ext;
        g_saveType = typeOfFilter(d, &ext);
        d.enable(IDC_FILE_OPTIONS, alien(g_saveType));
        d.enable(IDC_FILE_DESCRIPTION, !alien(g_saveType) && g_saveType != FILE_KSW10);
        std::string name = d.nameText();
        const std::size_t dot = name.find('.');
        if (dot != std::string::npos)
            d.setNameText(name.substr(0, dot) + ext);
    }

    void options(host::FileDialog& d) {
        if (d.nameText().empty() && d.filterDescription().empty()) {
            pleaseSelect();
            return;
        }
        const ConversionLibrary& lib = mIOLibrary();
        if (!lib.EFileDoOptionsDialog)
            return;
        _EFILEOPTIONS& options = mSaveOptions();
        std::snprintf(options.szHelpFile, sizeof options.szHelpFile, "%s", "KSX13.HLP");
        options.i4HelpContext = kExportOptionsHelp;
        const std::string path = d.fullPath();
        const INT2 changed = lib.EFileDoOptionsDialog(mIOHandle(), nullptr, path.c_str(), &options,
                                                      EFILE_SAVE_OPTIONS, g_saveType);
        // The project's save switches live in the INI file; take over what the dialog kept.
        if (g_saveType == FILE_KPJ && changed != 0)
            mGetWorkSpace().mReadSaveSettings();
    }

    bool operator()(host::FileDialog& d, host::FileDialogNote note, uint32_t id) {
        switch (note) {
        case host::FileDialogNote::Init:
            g_saveType = typeOfFilter(d);
            d.enable(IDC_FILE_DESCRIPTION, nativeSaveType(g_saveType));
            d.enable(IDC_FILE_OPTIONS, !nativeSaveType(g_saveType) || g_saveType == FILE_KPJ);
            if (g_saveType == FILE_KPJ)
                mGetWorkSpace().mReadSaveSettings();
            return true;
        case host::FileDialogNote::TypeChange:
            typeChange(d);
            return true;
        case host::FileDialogNote::FileOk:
            return fileOk(d);
        case host::FileDialogNote::Command:
            if (id == IDC_FILE_OPTIONS)
                options(d);
            else if (id == IDC_FILE_DESCRIPTION)
                mShowDescriptionDialog(g_saveType == FILE_KPJ);
            return true;
        case host::FileDialogNote::Cancel:
            mGetWorkSpace().mReadSaveSettings();
            return true;
        case host::FileDialogNote::Help:
            openHelp(g_saveType == FILE_KPJ ? 13904 : 13903);
            return true;
        default:
            return true;
        }
    }
};

host::FileDialogControl button(uint32_t id, const char* text) {
    host::FileDialogControl c;
    c.id = id;
    c.text = text;
    return c;
}

host::FileDialogControl radio(uint32_t id, const char* text) {
    host::FileDialogControl c = button(id, text);
    c.kind = host::ControlKind::RadioButton;
    return c;
}

} // namespace

FILETYPES& mOpenChosenType() {
    return g_openType;
}

FILETYPES& mSaveChosenType() {
    return g_saveType;
}

int mFileKind(const std::string& path) {
    if (mCheckProjectFile(path) == 6)
        return 6;
    const INT4 form = mDetectWorksheetForm(path);
    if (form != 0)
        return form;
    if (CmPortableHeader::mCheckFile(path))
        return 5;
    return 0;
}

bool mReadFileDescription(const std::string& path, int kind, CmDescriptionInfo& info) {
    if (kind == 6) {
        host::Storage* raw = nullptr;
        if (host::openStorageFile(path, host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &raw) != host::S_OK)
            return false;
        std::string creator, dates, comments;
        const int code = CmWorkSpace::mReadProjectDescription(raw, creator, dates, comments);
        raw->release();
        if (code != 0)
            return false;
        info.creator = creator.c_str();
        info.dates = dates.c_str();
        info.comments = comments.c_str();
        return true;
    }
    if (kind == 1 || kind == 2) {
        host::Storage* raw = nullptr;
        if (host::openStorageFile(path, host::STGM_READ | host::STGM_SHARE_EXCLUSIVE, &raw) != host::S_OK)
            return false;
        const host::HRESULT code = mReadWorksheetFileDescription(raw, info);
        raw->release();
        return code == host::S_OK;
    }
    const ConversionLibrary& lib = mIOLibrary();
    if (kind == 3 && lib.mIOGetWKSDescription)
        return lib.mIOGetWKSDescription(path.c_str(), &info) == 0;
    if (kind == 5 && lib.mIOGetKSPDescription)
        return lib.mIOGetKSPDescription(path.c_str(), &info) == 0;
    return false;
}

bool mFileHasDescription(const std::string& path, int kind) {
    CmDescriptionInfo info;
    if (!mReadFileDescription(path, kind, info))
        return false;
    return !info.creator.str().empty() || !info.dates.str().empty() || !info.comments.str().empty();
}

bool mShowOpenFileDialog(const std::string& title, const std::string& filter, std::string& path,
                         bool projectForm, bool mergeChoice) {
    host::FileDialogRequest request;
    request.save = false;
    request.title = title;
    request.filter = filter;
    request.filterIndex = projectForm ? g_projectFilterIndex : g_worksheetFilterIndex;
    request.initialFolder = host::currentFolder();
    request.fileName = path;
    request.defaultExtension = projectForm ? "KPJ" : "KSW";
    request.fileMustExist = true;
    request.templateName = "OpenFileW32";
    request.controls = {button(IDC_FILE_DESCRIPTION, "&Description..."),
                        button(IDC_FILE_OPTIONS, "&Options..."), button(IDC_FILE_PREVIEW, "&Preview..."),
                        radio(IDC_FILE_MERGE, "&Merge"), radio(IDC_FILE_OPEN, "O&pen")};
    OpenHook hook;
    hook.projectForm = projectForm;
    hook.mergeChoice = mergeChoice;
    // The hook acts only while the conversion state exists.
    if (mPreviewInfo().pCInfo != nullptr || mIsConversionLibraryBound())
        request.hook = hook;
    host::FileDialog dialog(request);
    const std::optional<std::string> chosen = host::runFileDialog(dialog);
    (projectForm ? g_projectFilterIndex : g_worksheetFilterIndex) = dialog.filterIndex();
    if (!chosen)
        return false;
    path = *chosen;
    const std::size_t slash = path.find_last_of('/');
    std::error_code error;
    if (slash != std::string::npos && slash > 0)
        std::filesystem::current_path(host::diskPath(path.substr(0, slash)), error);
    return mCheckFileName(fileNamePart(path), NAME_REPORT_BOX, false);
}

bool mShowSaveFileDialog(const std::string& title, const std::string& filter, std::string& path,
                         int& filterIndex) {
    host::FileDialogRequest request;
    request.save = true;
    request.title = title;
    request.filter = filter;
    request.filterIndex = filterIndex;
    request.initialFolder = host::currentFolder();
    request.fileName = path;
    request.folderMustExist = true;
    request.templateName = "SaveFileW32";
    request.controls = {button(IDC_FILE_DESCRIPTION, "&Description..."),
                        button(IDC_FILE_OPTIONS, "&Options...")};
    request.hook = SaveHook{};
    host::FileDialog dialog(request);
    const std::optional<std::string> chosen = host::runFileDialog(dialog);
    filterIndex = dialog.filterIndex();
    if (!chosen)
        return false;
    path = *chosen;
    return mCheckFileName(fileNamePart(path), NAME_REPORT_BOX, false);
}

INT4 mMergeColumnOffset(INT4 offset, INT4 columns, std::string& notice) {
    notice.clear();
    if (offset + columns <= 4000)
        return offset;
    const std::string format = CmString(MSG_MERGE_SET_TO_OVERWRITE).str();
    const std::string tail = offset + columns == 4001
                                 ? zul::formatPrintf(" C%d.", {offset})
                                 : zul::formatPrintf("%c C%d - C%d.", {'s', 4001 - columns, offset});
    notice = zul::formatPrintf(format, {tail});
    return 4000 - columns;
}

bool mNoticeWanted(const std::string& form) {
    if (form == "ADDDATATOFILE" || form == "ADDGRAPHTOFILE") {
        const std::string key = form == "ADDDATATOFILE" ? "ShowAddDataMsg" : "ShowAddGraphMsg";
        return host::readProfileString("General", key, "1", kIni, 16) != "0";
    }
    const std::string key = "ShowKsx" + form.substr(3, 2) + "Msg";
    return host::readProfileString("General", key, "Yes", kIni, 16) == "Yes";
}

int mShowNoticeDialog(const std::string& form) {
    struct Notice {
        const char* form;
        const char* templ;
        const char* key;
        const char* caption;
        const char* box;
        std::vector<const char*> texts;
    };
    static const char* const box = "&Do not display this warning again.";
    static const Notice notices[] = {
        {"KSX10_FILTERMSG",
         "KSX10_FILTERMSG",
         "ShowKsx10Msg",
         "Kestrix",
         box,
         {"When saving a Release 13 worksheet in Release 10 format, some information will be lost.",
          "In Release 10 worksheets:\n\n\tNumbers are stored in single precision;\n\tDate/time data are not "
          "supported;\n\tVariable names are limited to 8 characters;\n\tWorksheet descriptions are not "
          "saved;",
          "\tDOE objects are not saved;\n\tValue ordering is not supported;\n\tColumn descriptions are not "
          "supported;",
          "\tHidden columns are not supported;\n\tColumn numbers > 1000 are not supported;\n\tConstant and "
          "Matrix Descriptions are not supported.",
          "For details, choose the Help button."}},
        {"KSX11_FILTERMSG",
         "KSX11_FILTERMSG",
         "ShowKsx11Msg",
         "Kestrix",
         box,
         {"When saving a Release 13 worksheet in Release 11 format, some information will be lost.",
          "In Release 11 worksheets:\n\n\tDOE objects are not saved;\n\tValue ordering is not supported;\n\t"
          "Column descriptions are not supported;",
          "\tHidden columns are not supported;\n\tColumn numbers > 1000 are not supported;\n\tConstant and "
          "Matrix Descriptions are not supported.",
          "For details, choose the Help button."}},
        {"KSX12_FILTERMSG",
         "KSX12_FILTERMSG",
         "ShowKsx12Msg",
         "Kestrix",
         box,
         {"When saving a Release 13 worksheet in Release 12 format, some information will be lost.",
          "In Release 12 worksheets:\n\n\tDOE objects are not saved;\n\n\tHidden columns are not "
          "supported;\n\n\t"
          "Column numbers > 1000 are not supported;\n\n\tConstant and Matrix Descriptions are not supported.",
          "For details, choose the Help button."}},
        {"ADDDATATOFILE",
         "ADDDATATOFILE",
         "ShowAddDataMsg",
         "KESTRIX",
         "Do not display this message again",
         {"A copy of the content of this file will be added to the current project."}},
        {"ADDGRAPHTOFILE",
         "ADDDATATOFILE",
         "ShowAddGraphMsg",
         "KESTRIX",
         "Do not display this message again",
         {"A copy of the content of this file will be added to the current project."}},
    };
    const Notice* notice = nullptr;
    for (const Notice& n : notices)
        if (form == n.form)
            notice = &n;
    if (!notice)
        return 0;
    const bool release = std::strncmp(notice->form, "KSX", 3) == 0;
    host::WindowId dialog = 0;
    dialog = host::createDialog(
        host::mainWindow(), notice->templ, notice->caption, [&](const host::Message& m) -> host::LRESULT {
            if (m.message == host::WM_INITDIALOG) {
                host::setCheck(dialog, IDC_NOTICE_NO_MORE, false);
                return 1;
            }
            if (m.message != host::WM_COMMAND)
                return 0;
            const uint32_t id = static_cast<uint32_t>(m.wParam & 0xFFFF);
            if (id == host::IDOK) {
                const bool checked = host::isChecked(dialog, IDC_NOTICE_NO_MORE);
                const char* value = release ? (checked ? "No" : "Yes") : (checked ? "0" : "1");
                host::writeProfileString("General", notice->key, value, kIni);
                host::endDialog(dialog, host::IDOK);
            } else if (id == host::IDCANCEL) {
                host::endDialog(dialog, host::IDCANCEL);
            } else if (id == 9999) {
                openHelp(release ? 13905 : 13906);
            }
            return 1;
        });
    if (dialog == 0)
        return 0;
    uint32_t textId = 10040;
    for (const char* text : notice->texts)
        host::addControl(dialog, host::ControlKind::Static, textId++, text);
    host::addControl(dialog, host::ControlKind::CheckBox, IDC_NOTICE_NO_MORE, notice->box);
    host::addControl(dialog, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(dialog, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(dialog, host::ControlKind::Button, 9999, "Help");
    return host::runModalDialog(dialog);
}

void mResetFileDialogs() {
    g_openType = FILE_KSW;
    g_saveType = FILE_KSW;
    g_projectFilterIndex = 1;
    g_worksheetFilterIndex = 1;
}
