// The Taguchi objects of a worksheet: the design (which orthogonal array, its factors with their
// columns, names and levels, an optional signal factor and the selected interactions), the
// settings of its analysis and of its predictions. Each is kept in the worksheet's design state in
// its stream form (a versioned record: 8-byte length, 4-byte version 1, then the fields; texts
// counted, vectors as a count followed by nested records) and so saved with the worksheet.
#pragma once
#include "base/types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A cursor over a record's bytes; reading past the end marks it failed.
class CmTaguchiBytes {
public:
    explicit CmTaguchiBytes(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    bool mFailed() const { return m_failed; }
    std::size_t mPos() const { return m_pos; }
    void mSeek(std::size_t pos) { m_pos = pos; }
    uint64_t mU64();
    INT4 mI4();
    bool mFlag();
    std::string mText();
    std::size_t mSize() const { return m_bytes.size(); }

private:
    bool take(std::size_t n);
    const std::vector<uint8_t>& m_bytes;
    std::size_t m_pos = 0;
    bool m_failed = false;
};

class CmTaguchiFactorRec {
public:
    INT4 m_i4Column = 0;
    std::string m_strLabel, m_strName, m_strLevels, m_strLevelValues, m_strArrayColumn, m_strLevelCount,
        m_strExtra;

    INT4 mGetLevelCount() const;
    bool mGetLevelText(INT4 index, std::string& text) const;
    INT4 mFindLevelByValue(double value) const;
    INT4 mFindLevelByText(const std::string& text) const;

    uint64_t mGetStorageSize() const;
    void mWrite(std::vector<uint8_t>& out) const;
    bool mRead(CmTaguchiBytes& in);
    friend bool operator==(const CmTaguchiFactorRec&, const CmTaguchiFactorRec&) = default;
};

class CmTaguchiTermRec {
public:
    bool m_bSelected = false;
    std::string m_strTerm;
    INT4 m_i4First = 0;
    INT4 m_i4Second = 0;

    uint64_t mGetStorageSize() const;
    void mWrite(std::vector<uint8_t>& out) const;
    bool mRead(CmTaguchiBytes& in);
    friend bool operator==(const CmTaguchiTermRec&, const CmTaguchiTermRec&) = default;
};

class CmTaguchiDesign {
public:
    CmTaguchiDesign();

    bool m_bCoded = false, m_bDesignSpecified = false, m_bCustom = false, m_bStoreDesign = true,
         m_bHasSignal = false, m_bDynamic = false, m_bSignalSpecified = false, m_bByInteractions = false,
         m_bLevelsAndColumns = true, m_bInteractionsAssigned = false;
    INT4 m_i4Runs = 0, m_i4Levels1 = 0, m_i4Levels2 = 0, m_i4Factors1 = 0, m_i4Factors2 = 0, m_i4Columns1 = 0,
         m_i4Columns2 = 0, m_i4FactorCount = 2, m_i4DesignIndex = 0;
    std::string m_strFactorColumns;
    CmTaguchiFactorRec m_cmSignal;
    std::vector<CmTaguchiFactorRec> m_vcmFactors;
    std::vector<CmTaguchiTermRec> m_vipSelectedInteractions;
    INT4 m_eOADesignType = 0;
    INT4 m_eLevelType = 0; // 0 two-level, 1 three, 2 four, 3 five, 4 mixed

    void mSetDefaults();
    void mResetOptions();
    void mResizeFactors();
    void mSetDefaultFactorNames();
    void mResetFactors();
    void mClearInteractions() { m_vipSelectedInteractions.clear(); }
    void mSetStoreDesign() { m_bStoreDesign = true; }

    uint64_t mGetStorageSize() const;
    void mWrite(std::vector<uint8_t>& out) const;
    bool mRead(CmTaguchiBytes& in);
    friend bool operator==(const CmTaguchiDesign&, const CmTaguchiDesign&) = default;
};

class CmTaguchiAnalysis {
public:
    CmTaguchiAnalysis() { mSetDefaults(); }

    bool m_bExtra = false, m_bDynamic = false;
    INT4 m_i4StoreCount = 0, m_i4ResponseCount = 0;
    std::string m_strResponses, m_strResponsesQuoted;
    bool m_bTableSN = true, m_bTableMeans = true, m_bTableSlopes = true, m_bTableStdevs = false;
    INT4 m_i4SNKind = 2;
    std::string m_strYRef = "0", m_strSRef = "0";
    bool m_bUseReference = true, m_bLogStd = false;
    bool m_bGraphSN = true, m_bGraphMeans = true, m_bGraphSlopes = true, m_bGraphStdevs = false,
         m_bScatter = false;
    bool m_bStoreSN = false, m_bStoreMeans = false, m_bStoreStdevs = false, m_bStoreLnStdevs = false,
         m_bStoreCv = false, m_bStoreSlopes = false, m_bStoreStdevsDyn = false, m_bStoreIntercepts = false;
    INT4 m_i4InteractionLayout = 0;
    bool m_bTermsChosen = false;
    std::vector<CmTaguchiTermRec> m_vcmTerms;

    void mSetDefaults();
    void mResetTables();
    void mResetGraphs();
    void mResetTerms();
    void mResetOptions();
    void mResetStorage();
    // m_strResponsesQuoted: every whole item of the response list (items bounded by blanks, dashes
    // or the ends) that names a variable in use is put between apostrophes.
    void mQuoteResponses(const std::function<bool(const std::string&)>& isVariableName);
    // Storage is wanted (any storage flag of the design's kind).
    bool mWantsStorage() const;

    uint64_t mGetStorageSize() const;
    void mWrite(std::vector<uint8_t>& out) const;
    bool mRead(CmTaguchiBytes& in);
    friend bool operator==(const CmTaguchiAnalysis&, const CmTaguchiAnalysis&) = default;
};

class CmTaguchiPredict {
public:
    CmTaguchiPredict() { mSetDefaults(); }

    bool m_bPredictSN = true, m_bPredictMean = true, m_bPredictSlope = true, m_bPredictStdev = true,
         m_bPredictLnStdev = true, m_bStorePredictions = true, m_bTermsChosen = false,
         m_bLevelsChosen = false;
    INT4 m_i4RunCount = 0;
    std::vector<CmTaguchiTermRec> m_vcmTerms;
    bool m_bUseVariables = true, m_bCodedLevels = false;
    std::vector<CmTaguchiFactorRec> m_vcmVariableLevels;
    std::vector<CmTaguchiFactorRec> m_vcmListLevels;

    void mSetDefaults();
    void mResetTerms();
    void mResetLevels();

    uint64_t mGetStorageSize() const;
    void mWrite(std::vector<uint8_t>& out) const;
    bool mRead(CmTaguchiBytes& in);
    friend bool operator==(const CmTaguchiPredict&, const CmTaguchiPredict&) = default;
};

// The stream form of an object, and an object read back from it (false on a damaged record).
template <typename T> std::vector<uint8_t> mTaguchiBytes(const T& object) {
    std::vector<uint8_t> out;
    object.mWrite(out);
    return out;
}
template <typename T> bool mTaguchiFromBytes(const std::vector<uint8_t>& bytes, T& object) {
    CmTaguchiBytes in(bytes);
    T read;
    if (!read.mRead(in))
        return false;
    object = read;
    return true;
}
