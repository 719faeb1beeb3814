// The by-group service: the distinct values of grouping columns in each column's value order,
// and the groups that the combinations of those values make over a set of rows.
//
// A row's group key is the mixed-radix number whose digits are the row's value indexes in the
// grouping columns (the first column most significant, each column's radix its number of
// distinct values). Groups are kept only for keys that occur; with all combinations asked for,
// group g is key g and a key without rows is an empty group, so that no storage grows with the
// number of combinations.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"

#include <cstdint>
#include <map>
#include <vector>

class CmVariable;

inline constexpr INT4 SEL_XINT = 2147000000; // index of a value that is not found

// Texts in the order of the user's locale.
struct CmCollationLess {
    bool operator()(const CmString& a, const CmString& b) const;
};

// The distinct values of one grouping column.
class CmGroupColumn {
public:
    CmGroupColumn() = default;

    // Binds the column and indexes the distinct values of the given rows (from 1).
    void mLoadValues(CmVariable* column, const std::vector<INT4>& rows, bool emptyTextLast);
    INT4 mGetValueCt() const;
    // Index of the value of row `row`; SEL_XINT when it is not found or the row is beyond the
    // column.
    INT4 mGetValueIndex(INT4 row) const;
    INT4 mFindNumeric(double value) const;
    INT4 mFindText(const CmString& text) const;
    double mGetNumericValue(INT4 index) const;
    CmString mGetTextValue(INT4 index) const;
    // The value with that index in `width` characters (FMT_ justification flags); with `raw`
    // numbers keep their own formatted width.
    void mFormatValue(INT4 index, INT4 width, INT4 justification, bool raw, CmString& text);
    // Writes the value with that index into row index+1 of the variable.
    bool mStoreValue(INT4 index, CmVariable& variable) const;
    bool operator==(const CmGroupColumn& other) const;
    // This column's values become the union of both, indexed again by the loading rules.
    void mMerge(const CmGroupColumn& other);

    // Takes the values and indexes of `other`, keeping this column.
    void mAdoptValues(const CmGroupColumn& other);

    CmVariable* mGetColumn() const { return m_pcmColumnVar; }
    INT4 mGetDataType() const;

private:
    void indexNumbers(const std::vector<double>& firstSeen);
    void indexTexts(const std::vector<CmString>& firstSeen);

    CmVariable* m_pcmColumnVar = nullptr;
    std::map<double, INT4> m_mapNumericValues;
    std::map<CmString, INT4, CmCollationLess> m_mapTextValues;
    std::vector<double> m_vdByIndex;
    std::vector<CmString> m_vsByIndex;
    bool m_bEmptyTextLast = false;
    bool m_bWidthKnown = false;
    INT4 m_i4WidthFor = 0;
    INT4 m_i4WidestValue = 0;
};

class CmGrouping {
public:
    CmGrouping() = default;

    // Groups the rows (from 1) by the distinct values of the columns; false when the
    // combinations cannot be numbered (message 24 queued) or there is no column.
    bool mInitialize(const std::vector<CmVariable*>& columns, const std::vector<INT4>& rows,
                     bool emptyTextLast, bool occurringOnly);
    // The same for column numbers of the current worksheet.
    bool mInitialize(const std::vector<INT4>& columns, const std::vector<INT4>& rows, bool emptyTextLast,
                     bool occurringOnly);

    INT4 mGetNumberOfGroups() const { return m_i4GroupCt; }
    INT4 mGetGroupRowCt(INT4 group) const;
    void mGetGroupRows(INT4 group, std::vector<INT4>& rows) const;
    INT4 mGetValueCt(INT4 column) const;
    INT4 mGetValueIndex(INT4 group, INT4 column) const;
    void mFormatGroupValue(INT4 group, INT4 column, INT4 width, INT4 justification, bool raw, CmString& text);
    bool mStoreGroupValue(INT4 group, INT4 column, CmVariable& variable) const;
    // "label = value" for each column, joined by the output list separator and a blank.
    void mGetGroupDescription(INT4 group, CmString& text);
    // All rows of all groups, group by group.
    void mGetRowsInGroupOrder(std::vector<INT4>& rows) const;
    // Gives this grouping and `other` the same distinct values and groups them again.
    bool mMerge(CmGrouping& other);

    const CmGroupColumn& mGetGroupColumn(INT4 column) const {
        return m_vcmDistinctValues[static_cast<size_t>(column)];
    }

private:
    struct Group {
        uint64_t key = 0;
        std::vector<INT4> rows;
    };
    bool assignRows();
    const Group* findGroup(INT4 group) const;
    uint64_t keyOf(INT4 group) const;

    std::vector<CmVariable*> m_vpcmColumnVar;
    std::vector<INT4> m_vi4Rows;
    bool m_bOccurringOnly = true;
    bool m_bEmptyTextLast = false;
    std::vector<CmGroupColumn> m_vcmDistinctValues;
    std::vector<Group> m_vGroups; // the occurring keys, ascending
    INT4 m_i4GroupCt = 0;
};
