#include "doe/dialogs/modify_design_dialog.h"

#include "base/assert.h"
#include "base/missing_value.h"
#include "base/plain_text.h"
#include "base/resource_text.h"
#include "command/common_format.h"
#include "doe/core/design_command_text.h"
#include "doe/core/design_utilities.h"
#include "host/win/dialog.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"
#include "numeric/prob_helpers.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

using dlg::label;

using dlg::enable;

bool modifyFailed() {
    char buffer[256] = {};
    const std::string text =
        mGetString(static_cast<int>(MSG_DOE_MODIFY_FAILED), buffer, sizeof buffer) ? buffer : "";
    mMessageBox(text.c_str(), "KESTRIX", host::MB_OK | host::MB_ICONEXCLAMATION);
    return false;
}

bool isMissing(double x) {
    return x == kMissingValue;
}

double maximumOf(const std::vector<double>& values) {
    double m = 0;
    bool any = false;
    for (double v : values)
        if (!isMissing(v)) {
            m = any ? std::max(m, v) : v;
            any = true;
        }
    return m;
}

// The distinct numbers of a column in order of first appearance (the missing value left out).
std::vector<double> distinctNumbers(const std::vector<double>& values) {
    std::vector<double> out;
    for (double v : values)
        if (!isMissing(v) && std::find(out.begin(), out.end(), v) == out.end())
            out.push_back(v);
    return out;
}

std::vector<std::string> distinctTexts(const std::vector<std::string>& values) {
    std::vector<std::string> out;
    for (const std::string& v : values)
        if (!v.empty() && std::find(out.begin(), out.end(), v) == out.end())
            out.push_back(v);
    return out;
}

void appendRow(DesignColumnValues& column, std::size_t from) {
    if (column.text)
        column.texts.push_back(column.texts[from]);
    else
        column.numbers.push_back(column.numbers[from]);
}

// Adds one copy of rows 0 to n-1 to the blocks column, in new blocks: a new name for every text
// block, or `offset` plus the position of the old number; the offset rises by the number of blocks.
void appendNewBlocks(DesignColumnValues& blocks, std::size_t n, long& counter, double& offset) {
    if (blocks.text) {
        std::vector<std::string> inUse = distinctTexts(blocks.texts);
        const std::vector<std::string> old = distinctTexts(std::vector<std::string>(
            blocks.texts.begin(), blocks.texts.begin() + static_cast<std::ptrdiff_t>(n)));
        std::vector<std::string> renamed;
        for (std::size_t i = 0; i < old.size(); ++i)
            renamed.push_back(mNextNewBlockName(inUse, counter));
        for (std::size_t i = 0; i < n; ++i) {
            const std::string value = blocks.texts[i];
            const auto at = std::find(old.begin(), old.end(), value);
            blocks.texts.push_back(at == old.end() ? std::string()
                                                   : renamed[static_cast<std::size_t>(at - old.begin())]);
        }
        return;
    }
    const std::vector<double> old = distinctNumbers(
        std::vector<double>(blocks.numbers.begin(), blocks.numbers.begin() + static_cast<std::ptrdiff_t>(n)));
    for (std::size_t i = 0; i < n; ++i) {
        const double value = blocks.numbers[i];
        const auto at = std::find(old.begin(), old.end(), value);
        blocks.numbers.push_back(isMissing(value) || at == old.end()
                                     ? kMissingValue
                                     : offset + static_cast<double>(at - old.begin() + 1));
    }
    offset += static_cast<double>(old.size());
}

// The block of each row: an index into the distinct values (missing numbers and empty texts form
// a block of their own after the others).
std::vector<int> blockIndexOfRows(const DesignColumnValues& blocks, std::size_t rows) {
    std::vector<int> index(rows, 0);
    if (blocks.size() < rows)
        return index;
    if (blocks.text) {
        const std::vector<std::string> names = distinctTexts(blocks.texts);
        for (std::size_t r = 0; r < rows; ++r) {
            const auto at = std::find(names.begin(), names.end(), blocks.texts[r]);
            index[r] = static_cast<int>(at - names.begin());
        }
    } else {
        const std::vector<double> values = distinctNumbers(blocks.numbers);
        for (std::size_t r = 0; r < rows; ++r) {
            const double v = blocks.numbers[r];
            std::size_t at = values.size();
            for (std::size_t k = 0; k < values.size() && !isMissing(v); ++k)
                if (std::fabs(values[k] - v) < 1e-12) {
                    at = k;
                    break;
                }
            index[r] = static_cast<int>(at);
        }
    }
    return index;
}

} // namespace

long mNewBlockCounter(const std::vector<std::string>& names) {
    long counter = 2;
    const std::string head = "NewBlock";
    for (const std::string& name : names) {
        if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0)
            continue;
        const std::string digits = name.substr(head.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        const long n = std::stol(digits);
        counter = n > 1 ? n : 2;
    }
    return counter;
}

std::string mNextNewBlockName(std::vector<std::string>& inUse, long& counter) {
    std::string name = "NewBlock";
    while (std::find(inUse.begin(), inUse.end(), name) != inUse.end())
        name = "NewBlock" + std::to_string(counter++);
    inUse.push_back(name);
    return name;
}

void mReplicateDesignRows(DesignRows& rows, int replicates) {
    const std::size_t n = rows.stdOrder.size();
    if (n == 0 || replicates < 1)
        return;
    const double low = *std::min_element(rows.stdOrder.begin(), rows.stdOrder.end());
    const double high = maximumOf(rows.stdOrder);
    const double step = std::floor(std::max(high - low + 1, high));
    double nextRun = maximumOf(rows.runOrder) + 1;
    double offset = rows.blocks.text ? 0 : maximumOf(rows.blocks.numbers);
    long counter = rows.blocks.text ? mNewBlockCounter(distinctTexts(rows.blocks.texts)) : 2;
    for (int k = 1; k <= replicates; ++k) {
        if (rows.blocks.size() >= n)
            appendNewBlocks(rows.blocks, n, counter, offset);
        for (std::size_t i = 0; i < n; ++i) {
            rows.stdOrder.push_back(rows.stdOrder[i] + step * k);
            rows.runOrder.push_back(nextRun++);
            if (rows.pointType.size() >= n)
                rows.pointType.push_back(rows.pointType[i]);
            for (DesignColumnValues& f : rows.factors)
                if (f.size() >= n)
                    appendRow(f, i);
        }
    }
}

void mFoldDesignRows(DesignRows& rows, int factor, bool coded) {
    const std::size_t n = rows.stdOrder.size();
    if (n == 0)
        return;
    const double stdMax = maximumOf(rows.stdOrder), runMax = maximumOf(rows.runOrder);
    double offset = rows.blocks.text ? 0 : maximumOf(rows.blocks.numbers);
    long counter = rows.blocks.text ? mNewBlockCounter(distinctTexts(rows.blocks.texts)) : 2;
    if (rows.blocks.size() >= n)
        appendNewBlocks(rows.blocks, n, counter, offset);
    for (std::size_t i = 0; i < n; ++i) {
        rows.stdOrder.push_back(rows.stdOrder[i] + stdMax);
        rows.runOrder.push_back(runMax + static_cast<double>(i + 1));
        const bool centre = rows.pointType.size() >= n && rows.pointType[i] == 0;
        if (rows.pointType.size() >= n)
            rows.pointType.push_back(rows.pointType[i]);
        for (std::size_t j = 0; j < rows.factors.size(); ++j) {
            DesignColumnValues& f = rows.factors[j];
            if (f.size() < n)
                continue;
            if (f.text || centre || (factor >= 0 && static_cast<std::size_t>(factor) != j)) {
                appendRow(f, i);
                continue;
            }
            const double x = f.numbers[i];
            const std::pair<double, double> lh =
                j < rows.levels.size() ? rows.levels[j] : std::make_pair(-1.0, 1.0);
            f.numbers.push_back(isMissing(x) ? x : coded ? -x : lh.first + lh.second - x);
        }
    }
}

double mAddAxialRows(DesignRows& rows, double alpha, int centre, bool coded) {
    const std::size_t n = rows.stdOrder.size();
    if (alpha <= 0) {
        std::size_t cube = n;
        if (rows.pointType.size() >= n)
            cube = static_cast<std::size_t>(
                std::count_if(rows.pointType.begin(), rows.pointType.begin() + static_cast<std::ptrdiff_t>(n),
                              [](double t) { return t != 0; }));
        alpha = std::pow(static_cast<double>(cube), 0.25);
    }
    const std::size_t k = rows.factors.size();
    const std::size_t m = 2 * k + static_cast<std::size_t>(std::max(centre, 0));
    const double stdMax = maximumOf(rows.stdOrder), runMax = maximumOf(rows.runOrder);
    std::string newName;
    double newNumber = 0;
    if (rows.blocks.text) {
        std::vector<std::string> inUse = distinctTexts(rows.blocks.texts);
        long counter = mNewBlockCounter(inUse);
        newName = mNextNewBlockName(inUse, counter);
    } else {
        newNumber = maximumOf(rows.blocks.numbers) + 1;
    }
    const bool blocks = rows.blocks.size() >= n && n > 0;
    for (std::size_t r = 0; r < m; ++r) {
        rows.stdOrder.push_back(stdMax + static_cast<double>(r + 1));
        rows.runOrder.push_back(runMax + static_cast<double>(r + 1));
        if (blocks) {
            if (rows.blocks.text)
                rows.blocks.texts.push_back(newName);
            else
                rows.blocks.numbers.push_back(newNumber);
        }
        for (std::size_t j = 0; j < k; ++j) {
            DesignColumnValues& f = rows.factors[j];
            if (f.size() < n)
                continue;
            if (f.text) {
                f.texts.push_back(std::string());
                continue;
            }
            const double x = r == 2 * j ? -alpha : r == 2 * j + 1 ? alpha : 0.0;
            if (coded) {
                f.numbers.push_back(x);
                continue;
            }
            const std::pair<double, double> lh =
                j < rows.levels.size() ? rows.levels[j] : std::make_pair(-1.0, 1.0);
            f.numbers.push_back((lh.first + lh.second) / 2 + x * (lh.second - lh.first) / 2);
        }
    }
    return alpha;
}

void mRenumberRunOrder(DesignRows& rows) {
    for (std::size_t i = 0; i < rows.runOrder.size(); ++i)
        rows.runOrder[i] = static_cast<double>(i + 1);
}

void mShuffleValues(std::vector<double>& values) {
    const std::size_t n = values.size();
    if (n < 2)
        return;
    std::vector<double> random(n);
    mFillUniform(static_cast<INT4>(n), random.data());
    std::vector<std::size_t> rank(n);
    std::iota(rank.begin(), rank.end(), 0);
    std::stable_sort(rank.begin(), rank.end(),
                     [&random](std::size_t a, std::size_t b) { return random[a] < random[b]; });
    std::vector<double> out(n);
    for (std::size_t k = 0; k < n; ++k)
        out[rank[k]] = values[k];
    values = out;
}

std::vector<std::string> mDistinctBlocks(const DesignColumnValues& blocks) {
    if (blocks.text)
        return distinctTexts(blocks.texts);
    std::vector<std::string> out;
    for (double v : distinctNumbers(blocks.numbers))
        out.push_back(mTrimmed(mFormatWithCommonFormat(v)));
    return out;
}

void mRandomizeRunOrder(DesignRows& rows, int block) {
    const std::size_t n = rows.runOrder.size();
    const std::vector<int> index = blockIndexOfRows(rows.blocks, n);
    auto shuffleInto = [&rows, &index, n](int b, std::vector<double> values) {
        mShuffleValues(values);
        std::size_t next = 0;
        for (std::size_t r = 0; r < n && next < values.size(); ++r)
            if (index[r] == b)
                rows.runOrder[r] = values[next++];
    };
    if (block >= 0) {
        std::vector<double> values;
        for (std::size_t r = 0; r < n; ++r)
            if (index[r] == block)
                values.push_back(rows.runOrder[r]);
        shuffleInto(block, values);
        return;
    }
    std::vector<double> sorted = rows.runOrder;
    std::sort(sorted.begin(), sorted.end());
    const int blocks = n == 0 ? 0 : *std::max_element(index.begin(), index.end()) + 1;
    std::vector<double> turns(static_cast<std::size_t>(blocks));
    std::iota(turns.begin(), turns.end(), 0.0);
    mShuffleValues(turns);
    std::size_t taken = 0;
    for (double t : turns) {
        const int b = static_cast<int>(t);
        const auto j = static_cast<std::size_t>(std::count(index.begin(), index.end(), b));
        shuffleInto(b, std::vector<double>(sorted.begin() + static_cast<std::ptrdiff_t>(taken),
                                           sorted.begin() + static_cast<std::ptrdiff_t>(taken + j)));
        taken += j;
    }
}

// ---------------------------------------------------------------------------------------------
// Modify Design

CmModifyDesignDlg::CmModifyDesignDlg(const CmDesignBlock& design, DesignRowsAccess access)
    : m_design(design), m_access(std::move(access)) {
    const INT4 family = mDesignFamily(design.type);
    templateName = family == DESIGN_FAMILY_MIXTURE         ? "ModifyMixDesign"
                   : design.type <= DESIGN_PLACKETT_BURMAN ? "ModifyFFDesign"
                                                           : "ModifyRSDesign";
    caption = "Modify Design";
    helpContext = family == DESIGN_FAMILY_MIXTURE         ? 1530
                  : design.type <= DESIGN_PLACKETT_BURMAN ? 1640
                  : design.type == DESIGN_GENERAL_FULL    ? 1641
                                                          : 1730;
    m_mixture = family == DESIGN_FAMILY_MIXTURE;
    // Folding mirrors the numeric factors of two-level designs; axial points make a small one of
    // at most 9 factors, none of them text, a central composite design.
    m_twoLevel = design.type <= DESIGN_PLACKETT_BURMAN;
    m_axial = m_twoLevel && design.factors.size() <= 9;
    for (const CmDesignFactor& f : design.factors)
        m_axial = m_axial && !f.text;
}

bool CmModifyDesignDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "Modification");
    host::addControl(d, host::ControlKind::RadioButton, kMDModifyFactors,
                     m_mixture ? "&Modify variables" : "&Modify factors");
    host::addControl(d, host::ControlKind::RadioButton, kMDReplicate, "Rep&licate design");
    host::addControl(d, host::ControlKind::RadioButton, kMDRandomize, "&Randomize design");
    if (m_mixture)
        host::addControl(d, host::ControlKind::RadioButton, kMDRenumber, "Renum&ber design");
    if (m_twoLevel) {
        host::addControl(d, host::ControlKind::RadioButton, kMDFold, "&Fold design");
        host::addControl(d, host::ControlKind::RadioButton, kMDAxial, "&Add axial points");
        enable(d, kMDAxial, m_axial);
    }
    host::addControl(d, host::ControlKind::CheckBox, kMDNewWorksheet,
                     "&Put modified design in a new worksheet");
    host::addControl(d, host::ControlKind::Button, host::IDOK, "&Specify");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    host::setCheck(d, kMDModifyFactors, true);
    return true;
}

void CmModifyDesignDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing)
        return;
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (id < kMDModifyFactors || id > kMDRenumber)
        return;
    // Renumbering happens at once, without a page: the button says so.
    if (m_mixture)
        host::setWindowText(host::childById(hwnd, host::IDOK),
                            host::isChecked(hwnd, kMDRenumber) ? "&OK" : "&Specify");
    commandResult = true;
}

void CmModifyDesignDlg::mResetDefaults() {
    host::setCheck(hwnd, kMDModifyFactors, true);
    for (uint32_t id : {kMDReplicate, kMDRandomize, kMDFold, kMDAxial})
        host::setCheck(hwnd, id, false);
    host::setCheck(hwnd, kMDNewWorksheet, false);
    if (m_mixture)
        host::setWindowText(host::childById(hwnd, host::IDOK), "&Specify");
}

bool CmModifyDesignDlg::mOnOK() {
    const bool newWorksheet = host::isChecked(hwnd, kMDNewWorksheet);
    if (host::isChecked(hwnd, kMDModifyFactors))
        return m_access.modifyFactors && m_access.modifyFactors(hwnd, newWorksheet);
    // With the new-worksheet choice the page's change goes into a copy of the design made in a new
    // worksheet once the page was accepted; the worksheet the design came from stays as it was.
    DesignRowsAccess access = m_access;
    if (newWorksheet) {
        access.write = [this](const DesignRows& rows) {
            return m_access.copyToNewWorksheet && m_access.copyToNewWorksheet() && m_access.write(rows);
        };
    }
    if (m_mixture && host::isChecked(hwnd, kMDRenumber))
        return mRenumber(access);
    return mRunPage(access);
}

bool CmModifyDesignDlg::mRenumber(DesignRowsAccess& access) {
    DesignRows rows;
    if (!access.read(rows))
        return modifyFailed();
    mRenumberRunOrder(rows);
    if (!access.write(rows))
        return modifyFailed();
    return !access.renumbered || access.renumbered() || modifyFailed();
}

bool CmModifyDesignDlg::mRunPage(DesignRowsAccess& access) {
    if (host::isChecked(hwnd, kMDRandomize)) {
        CmModifyRandomizeDlg page(access);
        return page.mDoModal(hwnd);
    }
    if (m_axial && host::isChecked(hwnd, kMDAxial)) {
        CmModifyAxialDlg page(m_design, access);
        return page.mDoModal(hwnd);
    }
    if (m_twoLevel && host::isChecked(hwnd, kMDFold)) {
        CmModifyFoldDlg page(m_design, access);
        return page.mDoModal(hwnd);
    }
    CmModifyReplicatesDlg page(m_design, access);
    return page.mDoModal(hwnd);
}

// ---------------------------------------------------------------------------------------------
// Replicate Design

CmModifyReplicatesDlg::CmModifyReplicatesDlg(const CmDesignBlock& design, DesignRowsAccess& access)
    : m_access(access) {
    templateName = "ModifyReplicates";
    caption = "Modify Design - Replicate Design";
    const INT4 family = mDesignFamily(design.type);
    helpContext = family == DESIGN_FAMILY_SURFACE ? 1732 : family == DESIGN_FAMILY_MIXTURE ? 1533 : 1644;
}

bool CmModifyReplicatesDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "&Number of replicates to add:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kMDReplicates, ""), true);
    for (int k = 1; k <= 10; ++k) {
        char item[8];
        std::snprintf(item, sizeof item, "%3d", k);
        host::listAddString(d, kMDReplicates, item);
    }
    host::listSetSelection(d, kMDReplicates, 0);
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    return true;
}

void CmModifyReplicatesDlg::mResetDefaults() {
    host::listSetSelection(hwnd, kMDReplicates, 0);
}

bool CmModifyReplicatesDlg::mOnOK() {
    DesignRows rows;
    if (!m_access.read(rows))
        return modifyFailed();
    mReplicateDesignRows(rows, std::max(host::listSelection(hwnd, kMDReplicates), 0) + 1);
    return m_access.write(rows) || modifyFailed();
}

// ---------------------------------------------------------------------------------------------
// Randomize Design

CmModifyRandomizeDlg::CmModifyRandomizeDlg(DesignRowsAccess& access) : m_access(access) {
    templateName = "ModifyRandomize";
    caption = "Modify Design - Randomize Design";
    helpContext = 1645;
}

bool CmModifyRandomizeDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    host::addControl(d, host::ControlKind::RadioButton, kMDRandomizeAll, "Randomize &entire design");
    host::addControl(d, host::ControlKind::RadioButton, kMDRandomizeBlock, "Randomize just &block:");
    label(d, "Block:");
    host::addControl(d, host::ControlKind::ListBox, kMDBlockList, "");
    label(d, "Base for &random data generator:");
    host::addControl(d, host::ControlKind::Edit, kMDSeed, "");
    label(d, "Note, when you randomize a design, Kestrix updates the Run Order");
    label(d, "column but does not reorder the rows of the worksheet.  If you want to see");
    label(d, "the rows of your design in run order, select DOE>Display Design from the");
    label(d, "menu.");
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    host::setCheck(d, kMDRandomizeAll, true);
    DesignRows rows;
    if (m_access.read(rows))
        m_blocks = mDistinctBlocks(rows.blocks);
    for (const std::string& b : m_blocks)
        host::listAddString(d, kMDBlockList, b);
    enable(d, kMDRandomizeBlock, m_blocks.size() > 1);
    enable(d, kMDBlockList, false);
    // The seed is checked as its field loses the focus too, its message shown after the change.
    mCheckOnFocusLoss(kMDSeed, [this] {
        CmDlgEdit seed(hwnd, kMDSeed);
        seed.rangeKind = 1;
        seed.low = 1;
        seed.emptyAllowed = true;
        seed.mValidateIntegerOnExit();
    });
    return true;
}

void CmModifyRandomizeDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing)
        return;
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (id != kMDRandomizeAll && id != kMDRandomizeBlock)
        return;
    const bool one = host::isChecked(hwnd, kMDRandomizeBlock);
    enable(hwnd, kMDBlockList, one);
    if (one && host::listSelection(hwnd, kMDBlockList) < 0)
        host::listSetSelection(hwnd, kMDBlockList, 0);
    commandResult = true;
}

void CmModifyRandomizeDlg::mResetDefaults() {
    host::setCheck(hwnd, kMDRandomizeAll, true);
    host::setCheck(hwnd, kMDRandomizeBlock, false);
    host::listSetSelection(hwnd, kMDBlockList, -1);
    enable(hwnd, kMDBlockList, false);
    CmDlgEdit(hwnd, kMDSeed).mSetText("");
    host::setFocus(host::childById(hwnd, kMDRandomizeAll));
}

bool CmModifyRandomizeDlg::mOnOK() {
    CmDlgEdit seed(hwnd, kMDSeed);
    seed.rangeKind = 1;
    seed.low = 1;
    seed.emptyAllowed = true;
    INT4 base = 0;
    const bool seeded = !seed.mText().empty();
    if (seeded && !seed.mGetInteger(base))
        return false;
    DesignRows rows;
    if (!m_access.read(rows))
        return modifyFailed();
    const int block =
        host::isChecked(hwnd, kMDRandomizeBlock) ? std::max(host::listSelection(hwnd, kMDBlockList), 0) : -1;
    // A seed gives this draw alone its base: the generator goes on afterwards as it was.
    const double previous = seeded ? mExchangeRandomBase(base) : 0;
    mRandomizeRunOrder(rows, block);
    if (seeded)
        mExchangeRandomBase(previous);
    return m_access.write(rows) || modifyFailed();
}

// ---------------------------------------------------------------------------------------------
// Fold Design

CmModifyFoldDlg::CmModifyFoldDlg(const CmDesignBlock& design, DesignRowsAccess& access)
    : m_design(design), m_access(access) {
    templateName = "ModifyFold";
    caption = "Modify - Fold Design";
    helpContext = 1646;
}

bool CmModifyFoldDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    host::addControl(d, host::ControlKind::RadioButton, kMDFoldAll, "Fold on &all factors");
    host::addControl(d, host::ControlKind::RadioButton, kMDFoldOne, "Fold &just on factor:");
    label(d, "Factor:");
    host::setControlDropDown(host::addControl(d, host::ControlKind::ListBox, kMDFoldFactor, ""), true);
    for (std::size_t i = 0; i < m_design.factors.size(); ++i)
        host::listAddString(d, kMDFoldFactor,
                            mGetFactorLetter(static_cast<INT4>(i)) + ": " + m_design.factors[i].name);
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    host::setCheck(d, kMDFoldAll, true);
    enable(d, kMDFoldFactor, false);
    return true;
}

void CmModifyFoldDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing)
        return;
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (id != kMDFoldAll && id != kMDFoldOne)
        return;
    const bool one = host::isChecked(hwnd, kMDFoldOne);
    enable(hwnd, kMDFoldFactor, one);
    if (one && host::listSelection(hwnd, kMDFoldFactor) < 0)
        host::listSetSelection(hwnd, kMDFoldFactor, 0);
    commandResult = true;
}

void CmModifyFoldDlg::mResetDefaults() {
    host::setCheck(hwnd, kMDFoldAll, true);
    host::setCheck(hwnd, kMDFoldOne, false);
    host::listSetSelection(hwnd, kMDFoldFactor, -1);
    enable(hwnd, kMDFoldFactor, false);
    host::setFocus(host::childById(hwnd, kMDFoldAll));
}

bool CmModifyFoldDlg::mOnOK() {
    DesignRows rows;
    if (!m_access.read(rows))
        return modifyFailed();
    const int factor =
        host::isChecked(hwnd, kMDFoldOne) ? std::max(host::listSelection(hwnd, kMDFoldFactor), 0) : -1;
    mFoldDesignRows(rows, factor, m_design.displayUnits == 1);
    return m_access.write(rows) || modifyFailed();
}

// ---------------------------------------------------------------------------------------------
// Add axial points

CmModifyAxialDlg::CmModifyAxialDlg(const CmDesignBlock& design, DesignRowsAccess& access)
    : m_design(design), m_access(access) {
    templateName = "ModifyAxial";
    caption = "Modify - Add Axial Points";
    helpContext = 1647;
}

bool CmModifyAxialDlg::mOnInitDialog() {
    const host::WindowId d = hwnd;
    label(d, "Value of Alpha");
    host::addControl(d, host::ControlKind::RadioButton, kMDAxialDefault, "Defau&lt (rotatable if possible)");
    host::addControl(d, host::ControlKind::RadioButton, kMDAxialFace, "Face Ce&ntered");
    host::addControl(d, host::ControlKind::RadioButton, kMDAxialCustom, "Custo&m:");
    host::addControl(d, host::ControlKind::Edit, kMDAxialAlpha, "");
    label(d, "Number of &center points to add:");
    host::addControl(d, host::ControlKind::Edit, kMDAxialCenter, "");
    host::addControl(d, host::ControlKind::Button, host::IDOK, "OK");
    host::addControl(d, host::ControlKind::Button, host::IDCANCEL, "Cancel");
    host::addControl(d, host::ControlKind::Button, kResetDefaultsId, "Reset &Defaults");
    host::setCheck(d, kMDAxialDefault, true);
    enable(d, kMDAxialAlpha, false);
    // Alpha and the centre points are checked as their fields lose the focus too.
    mCheckOnFocusLoss(kMDAxialAlpha, [this] {
        CmDlgEdit field(hwnd, kMDAxialAlpha);
        field.rangeKind = 4;
        field.low = 0;
        field.emptyAllowed = true;
        field.mValidateNumberOnExit();
    });
    mCheckOnFocusLoss(kMDAxialCenter, [this] {
        CmDlgEdit field(hwnd, kMDAxialCenter);
        field.rangeKind = 1;
        field.low = 0;
        field.emptyAllowed = true;
        field.mValidateIntegerOnExit();
    });
    return true;
}

void CmModifyAxialDlg::mOnCommand(host::WPARAM wParam, host::LPARAM) {
    if (closing)
        return;
    const auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    if (id != kMDAxialDefault && id != kMDAxialFace && id != kMDAxialCustom)
        return;
    enable(hwnd, kMDAxialAlpha, host::isChecked(hwnd, kMDAxialCustom));
    commandResult = true;
}

void CmModifyAxialDlg::mResetDefaults() {
    host::setCheck(hwnd, kMDAxialDefault, true);
    host::setCheck(hwnd, kMDAxialFace, false);
    host::setCheck(hwnd, kMDAxialCustom, false);
    CmDlgEdit(hwnd, kMDAxialAlpha).mSetText("");
    enable(hwnd, kMDAxialAlpha, false);
    CmDlgEdit(hwnd, kMDAxialCenter).mSetText("");
    host::setFocus(host::childById(hwnd, kMDAxialDefault));
}

bool CmModifyAxialDlg::mOnOK() {
    double alpha = 0; // the default, from the design's rows
    if (host::isChecked(hwnd, kMDAxialCustom)) {
        CmDlgEdit field(hwnd, kMDAxialAlpha);
        field.rangeKind = 4;
        field.low = 0;
        if (!field.mGetNumber(alpha))
            return false;
    } else if (host::isChecked(hwnd, kMDAxialFace)) {
        alpha = 1.0;
    }
    CmDlgEdit centreField(hwnd, kMDAxialCenter);
    centreField.rangeKind = 1;
    centreField.low = 0;
    centreField.emptyAllowed = true;
    INT4 centre = 0;
    if (!centreField.mText().empty() && !centreField.mGetInteger(centre))
        return false;
    DesignRows rows;
    if (!m_access.read(rows))
        return modifyFailed();
    alpha = mAddAxialRows(rows, alpha, centre, m_design.displayUnits == 1);
    if (!m_access.write(rows))
        return modifyFailed();
    return !m_access.becomeSurface || m_access.becomeSurface(alpha) || modifyFailed();
}
