#include "files/conversion/worksheet_file_options.h"

#include "host/sys/disk_names.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "base/plain_text.h"
#include "command/cdl/cdl_command.h"
#include "command/statement_reader.h"
#include "files/conversion/column_store.h"
#include "files/conversion/conversion_state.h"
#include "files/conversion/converted_columns.h"
#include "files/conversion/foreign_read.h"
#include "files/conversion/io_binding.h"
#include "files/file_manager.h"
#include "files/worksheet_open_save.h"
#include "host/sys/file_access.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/output_functions.h"
#include "worksheet/access.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

bool nativeType(FILETYPES t) {
    return t == FILE_KSP || t == FILE_KSW11 || t == FILE_KSW12 || t == FILE_KSW;
}

void note(int id) {
    mPutStringAndLine(CmString(id).c_str());
}

const CDLKSXCommand* ksx(const CDLCommandBase* object) {
    return dynamic_cast<const CDLKSXCommand*>(object);
}

std::string textArg(const CDLCommandBase& object, INT4 position) {
    CmString text;
    if (const CDLKSXCommand* k = ksx(&object))
        k->mGetInputArgText(position, text);
    return text.str();
}

INT4 intArg(const CDLCommandBase& object, INT4 position) {
    const CDLKSXCommand* k = ksx(&object);
    return k ? k->mGetInputArgInt(position) : 0;
}

double realArg(const CDLCommandBase& object, INT4 position) {
    const CDLKSXCommand* k = ksx(&object);
    return k ? k->mGetInputArgValue(position) : 0.0;
}

void unknownValue() {
    mAssert("false", "FileIO", 0);
}

bool duplicateTitle(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string part = slash == std::string::npos ? path : path.substr(slash + 1);
    // The current worksheet saved again under its own name is no clash.
    const auto other = [](OwnerId owner) { return owner != 0 && !mIsCurrentWorksheet(owner); };
    return other(mGetWorkBook().mFindByTitle(part.c_str())) ||
           other(mGetWorkBook().mFindByTitle(path.c_str()));
}

// The engine's current file name (the statement reader's file-name text). An empty name is the
// user's mistake, which the command reports itself, not an internal error of the reader.
void mSetCurrentFileName(const std::string& name) {
    if (name.empty())
        return;
    mSetFileNameText(name.data(), static_cast<INT4>(std::min<size_t>(name.size(), INT32_MAX)));
}

bool canOpenForReading(const std::string& path) {
    std::ifstream in(host::diskPath(path), std::ios::binary);
    return in.good() && host::fileExists(path);
}

} // namespace

FILETYPES CmFileCommandOptions::mParseFileType(const CDLCommandBase& command, std::string& fileName) {
    FILETYPES type = FILE_KSW;
    std::string extension = ".KSW";
    bool given = false;
    for (const auto& child : command.mGetSubcommands()) {
        if (child->mGetName().str() != "FTYPE")
            continue;
        given = true;
        for (const auto& value : child->mGetSubcommands()) {
            const std::string name = value->mGetName().str();
            if (name == "KESTRIX") {
                const INT4 release = value->mGetPatternName().str() == "K_PAT" ? intArg(*value, 0) : 13;
                type = release == 13 ? FILE_KSW : release == 12 ? FILE_KSW12 : FILE_KSW11;
                extension = ".KSW";
            } else if (name == "EXCEL") {
                const INT4 version = value->mGetPatternName().str() == "K_PAT" ? intArg(*value, 0) : 97;
                if (version == 2 || version == 95 || version == 97) {
                    type = version == 2 ? FILE_EXCEL : version == 95 ? FILE_EXCEL95 : FILE_EXCEL97;
                    extension = ".XLS";
                } else {
                    unknownValue();
                }
            } else if (name == "PORTABLE") {
                type = FILE_KSP;
                extension = ".KSP";
            } else if (name == "QUATTRO") {
                type = FILE_QUATTRO;
                extension = ".WQ1";
            } else if (name == "LOTUS") {
                type = FILE_LOTUS;
                extension = ".WK1";
            } else if (name == "TEXT") {
                type = FILE_TEXT;
                extension = ".TXT";
            } else if (name == "DBASE") {
                type = FILE_DBASE;
                extension = ".DBF";
            } else {
                unknownValue();
            }
        }
    }
    if (given) {
        // A name ending exactly in ".KSW" takes the chosen type's extension.
        const size_t slash = fileName.find_last_of('/');
        const size_t dot = fileName.find_last_of('.');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
            fileName.compare(dot, std::string::npos, ".KSW") == 0 && extension != ".KSW")
            fileName = fileName.substr(0, dot) + extension;
    } else {
        const ConversionLibrary& lib = mIOLibrary();
        type = lib.FileTypeFromName ? lib.FileTypeFromName(fileName.c_str()) : FILE_UNKNOWN;
    }
    enFileType = type;
    return type;
}

bool CmFileCommandOptions::mParseCommonOptions(const CDLCommandBase& command, const std::string&) {
    const FILETYPES type = enFileType;
    for (const auto& child : command.mGetSubcommands()) {
        const std::string name = child->mGetName().str();
        if (name == "FIELD") {
            if (type != FILE_TEXT) {
                note(MSG_NOTE_FIELD_IGNORED);
                continue;
            }
            for (const auto& value : child->mGetSubcommands()) {
                const std::string v = value->mGetName().str();
                static const char* names[] = {"TAB", "COMMA", "SEMICOLON", "SPACE", "PERIOD", "NONE"};
                bool known = false;
                for (INT4 i = 0; i < 6; ++i)
                    if (v == names[i]) {
                        i4SeparatorChoice = i + 1;
                        known = true;
                    }
                if (v == "CUSTOM") {
                    i4SeparatorChoice = 7;
                    sCustomSeparator = textArg(*value, 0);
                    known = true;
                }
                if (!known)
                    unknownValue();
            }
        } else if (name == "TDELIMITER") {
            if (type != FILE_TEXT) {
                note(MSG_NOTE_TDELIMITER_IGNORED);
                continue;
            }
            for (const auto& value : child->mGetSubcommands()) {
                const std::string v = value->mGetName().str();
                if (v == "DOUBLEQUOTE")
                    i4DelimiterChoice = 0;
                else if (v == "SINGLEQUOTE")
                    i4DelimiterChoice = 1;
                else if (v == "NONE")
                    i4DelimiterChoice = 2;
                else if (v == "CUSTOM") {
                    i4DelimiterChoice = 3;
                    sCustomDelimiter = textArg(*value, 0);
                } else
                    unknownValue();
            }
        } else if (name == "DECSEP") {
            if (nativeType(type)) {
                note(MSG_NOTE_DECSEP_IGNORED);
                continue;
            }
            for (const auto& value : child->mGetSubcommands()) {
                const std::string v = value->mGetName().str();
                if (v == "PERIOD")
                    i4DecimalChoice = 0;
                else if (v == "COMMA")
                    i4DecimalChoice = 1;
                else
                    unknownValue();
            }
        } else if (name == "MISSING") {
            if (nativeType(type)) {
                note(MSG_NOTE_MISSING_IGNORED);
                continue;
            }
            for (const auto& value : child->mGetSubcommands()) {
                const std::string v = value->mGetName().str();
                if (v == "TEXT") {
                    sTextCodeFrom = textArg(*value, 0);
                    sTextCodeTo = textArg(*value, 1);
                } else if (v == "NUMERIC") {
                    bNumericCodeGiven = true;
                    const std::string pattern = value->mGetPatternName().str();
                    if (pattern == "TEXT_NUM") {
                        const std::string from = textArg(*value, 0);
                        bFromIsNumber = from == "*";
                        dFromValue = bFromIsNumber ? kMissingValue : 0;
                        sFromText = bFromIsNumber ? "" : from;
                        dToValue = realArg(*value, 1);
                    } else if (pattern == "NUM_TEXT") {
                        bFromIsNumber = true;
                        dFromValue = realArg(*value, 0);
                        dToValue = kMissingValue;
                    } else if (pattern == "NUM_ONE") {
                        // One number: the code that stands for a missing value.
                        bFromIsNumber = true;
                        dFromValue = realArg(*value, 0);
                        dToValue = kMissingValue;
                    } else {
                        bFromIsNumber = true;
                        dFromValue = realArg(*value, 0);
                        dToValue = realArg(*value, 1);
                        // The same number twice names the missing-value code as well: a number
                        // turned into itself would change nothing.
                        if (dToValue == dFromValue)
                            dToValue = kMissingValue;
                    }
                } else {
                    unknownValue();
                }
            }
        }
    }
    return true;
}

bool CmFileCommandOptions::mFillOptions(_EFILEOPTIONS& o) const {
    if (i4SeparatorChoice != 0) {
        static const INT2 separators[] = {9, 44, 59, 32, 46, kNoSeparator};
        o.enFieldDefinition = FIELD_SINGLE_CHARACTER;
        o.i2Separator = i4SeparatorChoice <= 6 ? separators[i4SeparatorChoice - 1]
                                               : static_cast<INT2>(static_cast<unsigned char>(
                                                     sCustomSeparator.empty() ? '\t' : sCustomSeparator[0]));
    }
    static const INT2 delimiters[] = {34, 39, kNoSeparator};
    o.i2Delimiter = i4DelimiterChoice <= 2 ? delimiters[i4DelimiterChoice]
                                           : static_cast<INT2>(static_cast<unsigned char>(
                                                 sCustomDelimiter.empty() ? '"' : sCustomDelimiter[0]));
    o.i2Decimal = i4DecimalChoice == 1 ? 44 : 46;
    if (bNumericCodeGiven) {
        if (bFromIsNumber) {
            o.i4NumMissFromKind = dFromValue == kMissingValue ? 0 : 1;
            o.uNumMissFrom.dValue = dFromValue;
        } else {
            o.i4NumMissFromKind = 2;
            std::snprintf(o.uNumMissFrom.szText, sizeof o.uNumMissFrom.szText, "%s", sFromText.c_str());
        }
        // The missing value as the target is "to the missing value" (to-kind 0).
        o.i4NumMissToKind = dToValue == kMissingValue ? 0 : 1;
        o.dNumMissTo = dToValue;
    }
    if (!sTextCodeFrom.empty() || !sTextCodeTo.empty()) {
        std::snprintf(o.szTextMissFrom, 81, "%s", sTextCodeFrom.c_str());
        std::snprintf(o.szTextMissTo, 81, "%s", sTextCodeTo.c_str());
    }
    return true;
}

bool CmOpenFileOptions::mParse(const CDLKSXCommand& command) {
    CmString name;
    command.mGetInputArgText(0, name);
    sFileName = name.str();
    mParseFileType(command, sFileName);
    mParseCommonOptions(command, sFileName);
    // A named pipe or a device would be read for ever: refused before it is opened.
    if (mRefuseNonRegularFile(sFileName))
        return false;
    if (!canOpenForReading(sFileName)) {
        mQueueMessageArgsUnique(g_MessageCollector, MSG_NO_SUCH_FILE_OR_DEVICE, MSG_TO_SESSION, ERROR_MSG,
                                {});
        return false;
    }
    // A project holds several parts; read as text it would give a worksheet of its bytes.
    if (mCheckProjectFile(sFileName) == 6) {
        mQueueMessageArgsUnique(g_MessageCollector, MSG_WOPEN_PROJECT_FILE, MSG_TO_SESSION, ERROR_MSG,
                                {sFileName});
        return false;
    }
    mSetCurrentFileName(sFileName);
    const FILETYPES type = enFileType;
    for (const auto& child : command.mGetSubcommands()) {
        const std::string n = child->mGetName().str();
        if (n == "MERGE") {
            bMerge = true;
        } else if (n == "VARIABLE") {
            if (nativeType(type)) {
                note(MSG_NOTE_VARIABLE_IGNORED);
                continue;
            }
            CmColumnSpecification spec;
            spec.i4FileColumn = intArg(*child, 0);
            for (const auto& part : child->mGetSubcommands()) {
                const std::string p = part->mGetName().str();
                if (p == "NAME")
                    spec.sName = textArg(*part, 0);
                else if (p == "TEXT")
                    spec.iType = DT_TEXT;
                else if (p == "NUMERIC")
                    spec.iType = DT_REAL;
                else if (p == "DATETIME")
                    spec.iType = DT_DATETIME;
                else if (p == "COLUMN")
                    spec.i4Target = intArg(*part, 0);
                else
                    unknownValue();
            }
            columns.push_back(spec);
        } else if (n == "VNAMES") {
            if (nativeType(type)) {
                note(MSG_NOTE_VNAMES_IGNORED);
                continue;
            }
            for (const auto& value : child->mGetSubcommands()) {
                const std::string v = value->mGetName().str();
                if (v == "NONE")
                    i4NamesRow = -1;
                else if (v == "ROW")
                    i4NamesRow = intArg(*value, 0);
                else
                    unknownValue();
            }
        } else if (n == "DATA") {
            if (nativeType(type)) {
                note(MSG_NOTE_DATA_IGNORED);
                continue;
            }
            for (const auto& value : child->mGetSubcommands()) {
                const std::string v = value->mGetName().str();
                if (v == "FIRST")
                    i4FirstDataRow = intArg(*value, 0);
                else if (v == "NROWS")
                    i4Rows = intArg(*value, 0);
                else if (v == "IGNOREBLANKROWS")
                    bIgnoreBlankRows = true;
                else
                    unknownValue();
            }
        }
    }
    // The name as given: a worksheet titled with the file part of a name that has a folder is
    // asked about when the file is opened.
    if (!bMerge && mGetWorkBook().mFindByTitle(sFileName.c_str()) != 0) {
        mQueueMessageArgsUnique(g_MessageCollector, MSG_DUPLICATE_WORKSHEET_NAME, MSG_TO_SESSION, ERROR_MSG,
                                {});
        // Which worksheet holds the name and how to free it (a file just saved under that name
        // gave the current worksheet its title).
        const CmWorksheet* holder = mFindWorksheet(mGetWorkBook().mFindByTitle(sFileName.c_str()));
        if (holder != nullptr)
            mQueueMessageArgsUnique(g_MessageCollector, MSG_WORKSHEET_HOLDS_FILE_NAME, MSG_TO_SESSION,
                                    NOTE_MSG, {holder->mGetTitle().str()});
        return false;
    }
    return true;
}

bool CmOpenFileOptions::mFillOpenOptions(_EFILEOPTIONS& o, std::string& path, _PREVIEWINFO& state) {
    path = sFileName;
    if (i4NamesRow == -1) {
        o.bVarNames = false;
    } else if (i4NamesRow > 0) {
        o.bVarNames = true;
        o.i4NamesRow = i4NamesRow - 1;
        o.i4NamesRowGiven = i4NamesRow;
        o.i4NamesUseRow = 1;
    }
    if (i4FirstDataRow > 0) {
        o.i4FirstDataUseRow = 1;
        o.i4FirstDataRowGiven = i4FirstDataRow;
        o.i4FirstDataRow = i4FirstDataRow - 1;
    }
    if (i4Rows > 0)
        o.i4DataRows = i4Rows;
    if (bIgnoreBlankRows)
        o.bIgnoreBlankRows = true;
    mFillOptions(o);
    state.bMerge = bMerge;
    // Text named by the command (FTYPE; TEXT.) needs no question whether to read the file so.
    state.bTextNamed = enFileType == FILE_TEXT;
    const bool scanned = mConvertFileIn(path.c_str(), true);
    state.bTextNamed = false;
    // A file refused or not read (its form cannot be read, No to reading it as text) ends the
    // open here: its columns would be those of the file before.
    if (!scanned)
        return false;
    mPrepareConvertedColumns();
    state.bPreviewOnly = false;
    if (!columns.empty()) {
        state.bPreviewOnly = true;
        for (size_t i = 0; i < columns.size(); ++i) {
            const CmColumnSpecification& spec = columns[i];
            const UINT4 c = static_cast<UINT4>(spec.i4FileColumn - 1);
            _CINFO* d = nullptr;
            if (spec.i4FileColumn < 1 || !mGetColumnInfo(c, &d))
                continue;
            if (!spec.sName.empty()) {
                bool clash = false;
                for (UINT4 k = 0; k < state.u4Cols; ++k) {
                    _CINFO* other = nullptr;
                    if (k != c && mGetColumnInfo(k, &other) &&
                        mUpperAscii(other->szName) == mUpperAscii(spec.sName))
                        clash = true;
                }
                if (clash) {
                    mQueueMessageArgsUnique(g_MessageCollector, MSG_DUPLICATE_VARIABLE_NAME, MSG_TO_SESSION,
                                            ERROR_MSG, {});
                    return false;
                }
                INT4 kind = 0, number = 0;
                if (!mIsLabelUsed(spec.sName.c_str(), &kind, &number)) {
                    std::snprintf(d->szName, sizeof d->szName, "%.31s", spec.sName.c_str());
                }
            }
            if (spec.iType != 0)
                d->iType = spec.iType;
            if (spec.i4Target > 0) {
                for (UINT4 k = 0; k < state.u4Cols; ++k) {
                    _CINFO* other = nullptr;
                    if (k != c && mGetColumnInfo(k, &other) && other->i4ColNumber == spec.i4Target) {
                        mQueueMessageArgsUnique(g_MessageCollector, MSG_DUPLICATE_TARGET_COLUMN,
                                                MSG_TO_SESSION, ERROR_MSG,
                                                {static_cast<int64_t>(spec.i4Target)});
                        return false;
                    }
                }
                d->i4ColNumber = spec.i4Target;
            }
        }
    }
    state.bColumnsPrepared = true;
    state.bMerge = bMerge;
    return true;
}

bool CmSaveFileOptions::mParse(const CDLKSXCommand& command) {
    CmString name;
    command.mGetInputArgText(0, name);
    sFileName = name.str();
    // The name as given becomes the engine's current file name, before the type may change its
    // extension.
    mSetCurrentFileName(sFileName);
    mParseFileType(command, sFileName);
    mParseCommonOptions(command, sFileName);
    for (const auto& child : command.mGetSubcommands()) {
        if (child->mGetName().str() != "NOVNAMES")
            continue;
        if (nativeType(enFileType))
            note(MSG_NOTE_NOVNAMES_IGNORED);
        else
            bWriteNames = false;
    }
    if (duplicateTitle(sFileName)) {
        mQueueMessageArgsUnique(g_MessageCollector, MSG_DUPLICATE_WORKSHEET_NAME, MSG_TO_SESSION, ERROR_MSG,
                                {});
        return false;
    }
    return true;
}

bool CmSaveFileOptions::mFillSaveOptions(_EFILEOPTIONS& o, std::string& path, FILETYPES& type) {
    path = sFileName;
    type = enFileType;
    o.bVarNames = bWriteNames;
    return mFillOptions(o);
}

bool mRunWOpenCommand(CDLCommandBase* command) {
    const CDLKSXCommand* k = ksx(command);
    if (!k)
        return false;
    ConversionLibraryScope library;
    const SessionTimePattern pattern;
    CmOpenFileOptions options;
    if (!options.mParse(*k))
        return false;
    return mOpenWorksheetDialog(true, &options);
}

bool mRunWSaveCommand(CDLCommandBase* command) {
    const CDLKSXCommand* k = ksx(command);
    if (!k)
        return false;
    ConversionLibraryScope library;
    CmSaveFileOptions options;
    if (!options.mParse(*k))
        return false;
    return mSaveWorksheetAs(&options, true);
}
