// The factors pages of Modify Design's "Modify factors": the names and the low and high levels of
// the factors of a stored two-level, Plackett-Burman, Box-Behnken or central composite design, and
// the names and level values of the factors of a stored general full factorial design. A table of
// a page is shown as one field per column, its cells in row order separated by blanks (an empty
// cell, or one holding a blank, in double quotes); a general full factorial's level values have a
// field of their own for each factor. The pages change only the design record; the menu entry
// renames and recodes the columns.
#pragma once
#include "doe/design_block.h"
#include "doe/dialogs/modal_dialog.h"

#include <functional>
#include <string>
#include <vector>

enum : uint32_t {
    kDFTable = 7222,
    kDFNames = 37001,  // the table's Name column
    kDFLows = 37002,   // Low
    kDFHighs = 37003,  // High
    kDFLevels = 37100, // general full factorial: factor i's level values in kDFLevels + i
};

// Whether `name` may name the worksheet column of factor `index` (from 0): a valid name that no
// other variable bears; otherwise the user has been told why.
using FactorNameCheck = std::function<bool(INT4 index, const std::string& name)>;

// A general full factorial factor's typed level values split into values: blanks, commas or the
// input list separator between them, a value in double quotes keeping its blanks and separators. `text`
// is set when a value is quoted or is not a number. False with the message's id otherwise.
bool mSplitLevelValues(const std::string& typed, std::vector<std::string>& values, bool& text,
                       UINT4& message);

// The factors of a two-level, Plackett-Burman (types 0 to 2), Box-Behnken or central composite
// (3, 4) design: names and levels. Factors of types 0 to 2 keep their kind (text or numeric);
// those of types 3 and 4 are numeric.
class CmDesignFactorsDlg : public CmModalDialog {
public:
    CmDesignFactorsDlg(CmDesignBlock& design, FactorNameCheck nameFree);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mFill();
    CmDesignBlock& m_design;
    FactorNameCheck m_nameFree;
};

// The factors of a general full factorial design: names and level values (as many as each
// factor has levels); a numeric factor stays numeric, a text factor stays text.
class CmGeneralFactorialDlg : public CmModalDialog {
public:
    CmGeneralFactorialDlg(CmDesignBlock& design, FactorNameCheck nameFree);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mFill();
    CmDesignBlock& m_design;
    FactorNameCheck m_nameFree;
};
