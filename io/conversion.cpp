#include "io/conversion.h"

#include "base/assert.h"
#include "base/engine_text.h"
#include "base/printf_format.h"
#include "host/resource/strings.h"
#include "host/win/msgbox.h"
#include "io/file_signature.h"
#include "io/io_formats.h"
#include "io/options_dialog.h"
#include "io/value_conversion.h"
#include "io/writer_support.h"
#include "messages/message_ids.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace {

// The conversion handle.
struct EFInfo {
    INT4 i4HandleType = EFINFO_HANDLE;
    INT2 lastError = 0;
    FILETYPES fileType = FILE_UNKNOWN;
    _PREVIEWINFO* state = nullptr;
    _EFILEOPTIONS* options = nullptr;
};

// The caption of the library's message boxes (one handle is used at a time).
std::string& caption() {
    static std::string text;
    return text;
}

EFInfo* checked(void* handle) {
    auto* info = static_cast<EFInfo*>(handle);
    if (!info)
        return mAssert("pEFInfo", __FILE__, __LINE__), nullptr;
    if (info->i4HandleType != EFINFO_HANDLE)
        return mAssert("pEFInfo->i4HandleType == EFINFO_HANDLE", __FILE__, __LINE__), nullptr;
    return info;
}

void putDefaults(_EFILEOPTIONS& options) {
    options.bVarNames = true;
    options.bIgnoreBlankRows = false;
    options.enFieldDefinition = FIELD_SINGLE_CHARACTER;
    options.i2Separator = 9;
    options.i2Delimiter = 34;
    options.i2Decimal = static_cast<INT2>(mGetInputDecimal());
}

bool optionSettings(void* handle, const char* path, _EFILEOPTIONS* options, _PREVIEWINFO* state, bool save) {
    EFInfo* info = checked(handle);
    if (!info)
        return false;
    info->lastError = 0;
    if (!path && options) {
        putDefaults(*options);
        if (save)
            options->i2Delimiter = kNoSeparator;
    }
    info->options = options;
    info->state = state;
    return true;
}

// Whether the file's name ends in ".csv" (in any letter case).
bool isCommaSeparatedName(const char* path) {
    const size_t length = std::strlen(path);
    if (length < 4)
        return false;
    std::string ext(path + length - 4);
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".CSV";
}

// Asks whether a file that no reader recognises is to be read as text. The name is shown as it
// is: on this system two names that differ in letter case are two files.
bool askReadAsText(const char* path) {
    CmString typeName;
    GetFileTypeNameFromFileType(FileTypeFromName(path), &typeName);
    const std::string text =
        zul::formatPrintf(CmString(MSG_IO_READ_AS_TEXT).str(), {std::string(path), typeName.str()});
    return mMessageBox(text.c_str(), caption().c_str(), host::MB_YESNO | host::MB_ICONQUESTION) ==
           host::IDYES;
}

bool copyList(int id, std::string* buffer, bool append) {
    if (!buffer)
        return false;
    const CmString list(id);
    if (append)
        *buffer += list.str();
    else
        *buffer = list.str();
    return true;
}

} // namespace

const char* mIoCaption() {
    return caption().c_str();
}

extern "C" {

void* EFileInitialize(const char* applicationName) {
    auto* info = new (std::nothrow) EFInfo;
    if (!info)
        return nullptr;
    caption().assign(applicationName ? applicationName : "", 0,
                     applicationName ? std::min<size_t>(std::strlen(applicationName), 511) : 0);
    return info;
}

bool EFileGetOptionSettings(void* handle, const char* path, _EFILEOPTIONS* options, _PREVIEWINFO* state) {
    return optionSettings(handle, path, options, state, false);
}

bool EFileGetSaveOptionSettings(void* handle, const char* path, _EFILEOPTIONS* options, _PREVIEWINFO* state) {
    return optionSettings(handle, path, options, state, true);
}

INT2 EFileDoOptionsDialog(void* handle, void* owner, const char* path, _EFILEOPTIONS* options,
                          EFILE_OPTIONS_DIALOG kind, FILETYPES type) {
    EFInfo* info = checked(handle);
    if (!info)
        return 1;
    if (path == nullptr)
        return mAssert("ptFileName", __FILE__, __LINE__), 1;
    info->lastError = 0;
    // No file chosen yet: the options depend on its type.
    std::string noFile;
    host::loadString(STR_IO_NO_FILE_CHOSEN, noFile);
    if (!noFile.empty() && std::strstr(path, noFile.c_str()) != nullptr) {
        mMessageBox(MSG_IO_OPTIONS_NEED_FILE, caption().c_str(), host::MB_OK | host::MB_ICONINFORMATION);
        return 0;
    }
    info->fileType = type;
    const INT2 result =
        mRunOptionsDialog(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(owner)), options, kind, type);
    info->lastError = result;
    return result;
}

bool EFileConvertFrom(IoDateTime* time, void* handle, void*, char* path, EFILE_READ_FN read, bool firstPass) {
    EFInfo* info = checked(handle);
    if (!info)
        return false;
    info->lastError = 0;
    if (!path || !read) {
        info->lastError = EFERR_INVALID_PARAMETERS;
        return false;
    }
    _EFILEOPTIONS* options = info->options;
    _PREVIEWINFO* state = info->state;
    INT2 code = 0;
    FILETYPES type = FILE_UNKNOWN;
    INT4 native = 0;
    if (IsExcelWks(path)) {
        code = ReadExcelWks(time, path, read, 0);
        type = FILE_EXCEL;
    } else if (IsLotusWks(path)) {
        code = ReadLotusWks(path, read, 0);
        type = FILE_LOTUS;
    } else if (IsQuattroProWks(path)) {
        code = ReadQuattroProWks(path, read, 0);
        type = FILE_QUATTRO;
    } else if (IsDBaseFile(path)) {
        code = ReadDBaseFile(path, read, 0, options, firstPass);
        type = FILE_DBASE;
    } else if (IsKestrixPortableWks(path)) {
        code = ReadKestrixPortableWks(path, read, 0, options, state, firstPass);
        type = FILE_KSP;
    } else if ((native = IsKestrixWks(path)) == 3) {
        code = ReadKestrixWks(path, read, 0, options, state, firstPass);
        type = FILE_KSW11;
    } else if (native == 2 || native == 1) {
        // The program reads its compound worksheets itself.
        type = native == 2 ? FILE_KSW12 : FILE_KSW;
    } else if (const int refusal = firstPass ? mForeignFileMessage(path) : 0; refusal != 0) {
        // A file of a form no reader takes (an xlsx workbook, a compressed file, UTF-16 text...)
        // is refused with its form named, never read as text, even when text was asked for.
        const std::string text = zul::formatPrintf(CmString(refusal).str(), {std::string(path)});
        // The box says all (it counts as the command's error): no error code adds a second text.
        mMessageBox(text.c_str(), caption().c_str(), host::MB_OK | host::MB_ICONEXCLAMATION);
        return false;
    } else {
        const bool textNamed = state != nullptr && state->bTextNamed;
        if (FileTypeFromName(path) != FILE_TEXT && firstPass && !textNamed && !askReadAsText(path))
            return false;
        if (!options) {
            info->lastError = EFERR_INVALID_PARAMETERS;
            return false;
        }
        // Read with the default field settings (single character, tab), a file whose lines hold
        // semicolons and no tabs (as spreadsheets write CSV where the comma is the decimal
        // character) takes the semicolon, and the decimal comma when its numbers show one; it
        // is told; so does a file of quoted texts between single blanks the blank. Another
        // comma-separated file (named .csv) takes the comma.
        INT2 separator = options->i2Separator;
        INT2 decimal = options->i2Decimal;
        if (options->enFieldDefinition == FIELD_SINGLE_CHARACTER && separator == '\t') {
            const TextFileForm form = mGuessTextFileForm(path);
            if (form.semicolons) {
                separator = ';';
                const bool comma = form.decimalComma && decimal == '.';
                if (comma)
                    decimal = ',';
                if (firstPass) {
                    const std::string text = zul::formatPrintf(
                        CmString(comma ? MSG_IO_SEMICOLONS_DECIMAL_COMMA : MSG_IO_SEMICOLONS).str(),
                        {std::string(path)});
                    mMessageBox(text.c_str(), caption().c_str(), host::MB_OK | host::MB_ICONINFORMATION);
                }
            } else if (form.spaces) {
                // R's write.table without a separator: quoted texts between single blanks.
                separator = ' ';
                if (firstPass) {
                    const std::string text =
                        zul::formatPrintf(CmString(MSG_IO_BLANK_SEPARATED).str(), {std::string(path)});
                    mMessageBox(text.c_str(), caption().c_str(), host::MB_OK | host::MB_ICONINFORMATION);
                }
            } else if (isCommaSeparatedName(path)) {
                separator = ',';
            }
        }
        code = ReadAscFile(time, path, read, separator, options->i2Delimiter, decimal,
                           options->enFieldDefinition, firstPass, options, state);
        type = FILE_TEXT;
    }
    info->lastError = code;
    if (code != 0)
        return false;
    info->fileType = type;
    if (options)
        options->enFileType = type;
    return true;
}

bool EFileConvertTo(IoDateTime* time, void* handle, const char* path, FILETYPES type, EFILE_WRITE_FN write,
                    EFILE_COLINFO_FN columnInfo) {
    EFInfo* info = checked(handle);
    if (!info)
        return false;
    info->lastError = 0;
    INT2 code = 0;
    switch (type) {
    case FILE_EXCEL:
        code = CreateExcelWks(time, path, write, 0);
        break;
    case FILE_LOTUS:
        code = CreateLotusWks(path, write, 0);
        break;
    case FILE_QUATTRO:
        code = CreateQuattroProWks(path, write, 0);
        break;
    case FILE_DBASE:
        code = CreateDBaseFile(time, path, write, 0, info->options, info->state, columnInfo);
        break;
    case FILE_EXCEL95:
        code = CreateExcel95Wks(time, path, write, 0);
        break;
    case FILE_EXCEL97:
        code = CreateExcel97Wks(time, path, write, 0);
        break;
    default: {
        const _EFILEOPTIONS* options = info->options;
        if (!options) {
            code = EFERR_INVALID_PARAMETERS;
            break;
        }
        // A file named .csv written with the default tab takes the comma, as its reading does,
        // so that the file opens again into the same columns.
        INT2 separator = options->i2Separator;
        if (isCommaSeparatedName(path) && separator == '\t')
            separator = ',';
        code = CreateAscFile(time, path, write, separator, options->i2Delimiter, options->i2Decimal);
        break;
    }
    }
    info->lastError = code;
    if (code != 0)
        return false;
    info->fileType = type;
    return true;
}

INT2 EFileGetLastError(void* handle) {
    auto* info = static_cast<EFInfo*>(handle);
    if (!info)
        return mAssert("pEFInfo", __FILE__, __LINE__), EFERR_OUT_OF_MEMORY;
    if (info->i4HandleType != EFINFO_HANDLE)
        return mAssert("pEFInfo->i4HandleType == EFINFO_HANDLE", __FILE__, __LINE__),
               EFERR_INVALID_PARAMETERS;
    return info->lastError;
}

bool EFileTerminate(void* handle) {
    EFInfo* info = checked(handle);
    if (!info)
        return false;
    info->i4HandleType = 0;
    delete info;
    mForgetInputFile();
    return true;
}

bool EFileGetSupportedFileTypeList(void* handle, std::string* buffer, bool append) {
    EFInfo* info = checked(handle);
    if (!info)
        return false;
    info->lastError = 0;
    return copyList(STR_IO_READ_FILTERS, buffer, append);
}

bool EFileGetSupportedFileSaveTypeList(void* handle, std::string* buffer, bool append) {
    EFInfo* info = checked(handle);
    if (!info)
        return false;
    info->lastError = 0;
    return copyList(STR_IO_SAVE_FILTERS, buffer, append);
}

FILETYPES EFileGetFileType(void* handle) {
    EFInfo* info = checked(handle);
    return info ? info->fileType : FILE_UNKNOWN;
}
}
