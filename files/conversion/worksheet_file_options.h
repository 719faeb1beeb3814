// The options of the worksheet open and save commands (WOPEN, WSAVE): built from the command's
// subcommands, checked, and then the source of the file name, the file type and the conversion
// options for the open and save routines.
#pragma once
#include "base/cmstring.h"
#include "io/io_types.h"

#include <string>
#include <vector>

class CDLCommandBase;
class CDLKSXCommand;

class CmFileCommandOptions {
public:
    virtual ~CmFileCommandOptions() = default;

    FILETYPES mParseFileType(const CDLCommandBase& command, std::string& fileName);
    bool mParseCommonOptions(const CDLCommandBase& command, const std::string& fileName);
    bool mFillOptions(_EFILEOPTIONS& options) const;

    FILETYPES enFileType = FILE_KSW;
    INT4 i4SeparatorChoice =
        0; // 0 not given, 1 tab, 2 comma, 3 semicolon, 4 space, 5 period, 6 none, 7 custom
    std::string sCustomSeparator;
    INT4 i4DelimiterChoice = 0; // 0 double quote, 1 single quote, 2 none, 3 custom
    std::string sCustomDelimiter;
    INT4 i4DecimalChoice = 0; // 0 period, 1 comma
    std::string sTextCodeFrom, sTextCodeTo;
    bool bNumericCodeGiven = false;
    bool bFromIsNumber = true;
    double dFromValue = 0;
    std::string sFromText;
    double dToValue = 0;
};

// One VARIABLE subcommand of WOPEN.
struct CmColumnSpecification {
    INT4 i4FileColumn = 0;
    std::string sName;
    TYPE iType = 0;
    INT4 i4Target = 0;
};

class CmOpenFileOptions : public CmFileCommandOptions {
public:
    bool mParse(const CDLKSXCommand& command);
    // Called back by the open routine: fills the options, the path and the conversion state.
    bool mFillOpenOptions(_EFILEOPTIONS& options, std::string& path, _PREVIEWINFO& state);

    std::string sFileName;
    bool bMerge = false;
    INT4 i4NamesRow = 0; // 0 not given, -1 none, r > 0 the row
    INT4 i4FirstDataRow = 0;
    INT4 i4Rows = 0;
    bool bIgnoreBlankRows = false;
    std::vector<CmColumnSpecification> columns;
};

class CmSaveFileOptions : public CmFileCommandOptions {
public:
    bool mParse(const CDLKSXCommand& command);
    bool mFillSaveOptions(_EFILEOPTIONS& options, std::string& path, FILETYPES& type);

    std::string sFileName;
    bool bWriteNames = true;
};

// The command-table entries of WOPEN and WSAVE.
bool mRunWOpenCommand(CDLCommandBase* command);
bool mRunWSaveCommand(CDLCommandBase* command);
