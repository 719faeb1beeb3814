// The factors pages of Create Factorial Design, Create Response Surface Design and of Modify
// Design's "Modify factors": the names and the low and high levels of the factors of a two-level,
// Plackett-Burman, Box-Behnken or central composite design, and the names and level values of the
// factors of a general full factorial design. Each page holds one table (control 7222) with a row
// per factor: the factor's letter (read-only), its name and its levels (two-level and
// response-surface designs: Low and High; general full factorial: the level values and, read-only,
// the level count). A failed check puts the cell cursor on the offending cell. The pages change
// only the design record; for a stored design
// the menu entry renames and recodes the columns. In their create form the pages show a row for
// each of the record's factors and added factors, take any valid name, and decide each factor's
// kind (numeric or text) from what is typed.
#pragma once
#include "doe/core/design_block.h"
#include "doe/dialogs/dialog_table.h"
#include "doe/dialogs/modal_dialog.h"

#include <functional>
#include <string>
#include <vector>

enum : uint32_t {
    kDFTable = 7222,
    kDFCubePoints = 7496,  // central composite, create form: the levels define the cube points
    kDFAxialPoints = 7497, // ... or the axial points (an inscribed design)
};
// The columns of the factors table: the letter, the name, then Low and High (general full
// factorial: the level values and the level count).
enum : INT4 {
    kDFLetterColumn = 0,
    kDFNameColumn = 1,
    kDFLowColumn = 2,
    kDFHighColumn = 3,
    kDFLevelValuesColumn = 2,
    kDFLevelCountColumn = 3,
};

// The create form of the factors pages: the page of Create Factorial Design, or (responseSurface)
// that of Create Response Surface Design.
struct DesignFactorsCreate {
    bool responseSurface = false;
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
// The create form writes `levelsGiven` (some level is not -1 or 1, or is text) and, for a central
// composite design, `inscribed` (a Cube/Axial click takes effect at once, even when the page is
// cancelled).
class CmDesignFactorsDlg : public CmModalDialog {
public:
    CmDesignFactorsDlg(CmDesignBlock& design, FactorNameCheck nameFree);
    CmDesignFactorsDlg(CmDesignBlock& design, DesignFactorsCreate create);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM wParam, host::LPARAM lParam) override;
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mFill();
    bool mCreateOK();
    bool mCubeAxial() const;
    CmDesignBlock& m_design;
    FactorNameCheck m_nameFree;
    bool m_create = false;
    bool m_surface = false;
    CmDlgTable m_table;
};

// The factors of a general full factorial design: names and level values (as many as each
// factor has levels). Modifying, a numeric factor stays numeric and a text factor stays text; in
// the create form a factor given a text value becomes a text factor, and `levelsGiven` is set when
// some factor is text or has values other than 1 to its level count.
class CmGeneralFactorialDlg : public CmModalDialog {
public:
    CmGeneralFactorialDlg(CmDesignBlock& design, FactorNameCheck nameFree);
    CmGeneralFactorialDlg(CmDesignBlock& design, DesignFactorsCreate create);

protected:
    bool mOnInitDialog() override;
    void mOnCommand(host::WPARAM, host::LPARAM) override {}
    bool mOnOK() override;
    void mResetDefaults() override;

private:
    void mFill();
    CmDesignBlock& m_design;
    FactorNameCheck m_nameFree;
    bool m_create = false;
    CmDlgTable m_table;
};
