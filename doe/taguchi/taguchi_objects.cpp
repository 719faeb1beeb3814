#include "doe/taguchi/taguchi_objects.h"

#include "base/cmstring.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

constexpr uint64_t kHeader = 12;
constexpr std::size_t kMaxText = 1u << 20;
constexpr uint32_t kMaxCount = 100000;

void putU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putI4(std::vector<uint8_t>& out, INT4 v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
void putFlag(std::vector<uint8_t>& out, bool v) {
    out.push_back(v ? 1 : 0);
}
void putText(std::vector<uint8_t>& out, const std::string& s) {
    putI4(out, static_cast<INT4>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}
uint64_t textSize(const std::string& s) {
    return 4 + s.size();
}

// The header of a record whose total length is `size`.
void putHeader(std::vector<uint8_t>& out, uint64_t size) {
    putU64(out, size);
    putI4(out, 1);
}

// Reads a header; `end` is where the record ends.
bool readHeader(CmTaguchiBytes& in, std::size_t& end) {
    const std::size_t start = in.mPos();
    const uint64_t length = in.mU64();
    in.mI4();
    if (in.mFailed() || length < kHeader || length > in.mSize() - start)
        return false;
    end = start + static_cast<std::size_t>(length);
    return true;
}

// Moves to the end of the record; false when the fields ran past it.
bool finish(CmTaguchiBytes& in, std::size_t end) {
    if (in.mFailed() || in.mPos() > end)
        return false;
    in.mSeek(end);
    return true;
}

template <typename T> uint64_t sizeOf(const std::vector<T>& v) {
    uint64_t s = 4;
    for (const T& e : v)
        s += e.mGetStorageSize();
    return s;
}
template <typename T> void putVector(std::vector<uint8_t>& out, const std::vector<T>& v) {
    putI4(out, static_cast<INT4>(v.size()));
    for (const T& e : v)
        e.mWrite(out);
}
template <typename T> bool readVector(CmTaguchiBytes& in, std::vector<T>& v) {
    v.clear();
    const auto count = static_cast<uint32_t>(in.mI4());
    if (in.mFailed() || count > kMaxCount)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        T e;
        if (!e.mRead(in))
            return false;
        v.push_back(e);
    }
    return true;
}

std::vector<std::string> splitBlanks(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream s(text);
    std::string item;
    while (s >> item)
        out.push_back(item);
    return out;
}

bool asNumber(const std::string& text, double& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0';
}

std::string loaded(int id, const char* fallback) {
    CmString s;
    return s.mLoadString(id) && s.GetLength() > 0 ? s.str() : std::string(fallback);
}

} // namespace

// ---- the byte cursor ----

bool CmTaguchiBytes::take(std::size_t n) {
    if (m_failed || n > m_bytes.size() - std::min(m_pos, m_bytes.size()) || m_pos > m_bytes.size()) {
        m_failed = true;
        return false;
    }
    return true;
}
uint64_t CmTaguchiBytes::mU64() {
    if (!take(8))
        return 0;
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(m_bytes[m_pos + static_cast<std::size_t>(i)]) << (8 * i);
    m_pos += 8;
    return v;
}
INT4 CmTaguchiBytes::mI4() {
    if (!take(4))
        return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(m_bytes[m_pos + static_cast<std::size_t>(i)]) << (8 * i);
    m_pos += 4;
    return static_cast<INT4>(v);
}
bool CmTaguchiBytes::mFlag() {
    if (!take(1))
        return false;
    return m_bytes[m_pos++] != 0;
}
std::string CmTaguchiBytes::mText() {
    const auto n = static_cast<uint32_t>(mI4());
    if (m_failed || n > kMaxText || !take(n)) {
        m_failed = true;
        return {};
    }
    std::string s(reinterpret_cast<const char*>(m_bytes.data() + m_pos), n);
    m_pos += n;
    return s;
}

// ---- factor record ----

INT4 CmTaguchiFactorRec::mGetLevelCount() const {
    double v = 0;
    if (!asNumber(m_strLevelCount, v) || v != static_cast<double>(static_cast<INT4>(v)))
        return 0;
    return static_cast<INT4>(v);
}

bool CmTaguchiFactorRec::mGetLevelText(INT4 index, std::string& text) const {
    const INT4 count = mGetLevelCount();
    if (count == 0 || index < 0 || index + 1 > count)
        return false;
    const std::vector<std::string> items = splitBlanks(m_strLevelValues);
    if (static_cast<std::size_t>(index) >= items.size())
        return false;
    text = items[static_cast<std::size_t>(index)];
    if (text.size() >= 2 &&
        ((text.front() == '\'' && text.back() == '\'') || (text.front() == '"' && text.back() == '"')))
        text = text.substr(1, text.size() - 2);
    return true;
}

INT4 CmTaguchiFactorRec::mFindLevelByValue(double value) const {
    const INT4 count = mGetLevelCount();
    if (count == 0)
        return 0;
    const std::vector<std::string> items = splitBlanks(m_strLevelValues);
    for (std::size_t i = 0; i < items.size() && static_cast<INT4>(i) < count; ++i) {
        double v = 0;
        if (asNumber(items[i], v) && v == value)
            return static_cast<INT4>(i) + 1;
    }
    return 0;
}

INT4 CmTaguchiFactorRec::mFindLevelByText(const std::string& text) const {
    if (mGetLevelCount() == 0)
        return 0;
    std::vector<std::string> items;
    std::string current;
    bool quoted = false, inItem = false;
    for (char ch : m_strLevelValues) {
        if (ch == '"') {
            if (quoted) {
                items.push_back(current);
                current.clear();
                quoted = false;
                inItem = false;
            } else {
                if (inItem) {
                    items.push_back(current);
                    current.clear();
                }
                quoted = true;
                inItem = true;
            }
        } else if (ch == ' ' && !quoted) {
            if (inItem) {
                items.push_back(current);
                current.clear();
                inItem = false;
            }
        } else {
            current += ch;
            inItem = true;
        }
    }
    if (inItem)
        items.push_back(current);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text)
            return static_cast<INT4>(i) + 1;
    double wanted = 0;
    if (asNumber(text, wanted))
        for (std::size_t i = 0; i < items.size(); ++i) {
            double v = 0;
            if (asNumber(items[i], v) && v == wanted)
                return static_cast<INT4>(i) + 1;
        }
    return 0;
}

uint64_t CmTaguchiFactorRec::mGetStorageSize() const {
    return kHeader + 4 + textSize(m_strLabel) + textSize(m_strName) + textSize(m_strLevels) +
           textSize(m_strLevelValues) + textSize(m_strArrayColumn) + textSize(m_strLevelCount) +
           textSize(m_strExtra);
}

void CmTaguchiFactorRec::mWrite(std::vector<uint8_t>& out) const {
    putHeader(out, mGetStorageSize());
    putI4(out, m_i4Column);
    for (const std::string* s : {&m_strLabel, &m_strName, &m_strLevels, &m_strLevelValues, &m_strArrayColumn,
                                 &m_strLevelCount, &m_strExtra})
        putText(out, *s);
}

bool CmTaguchiFactorRec::mRead(CmTaguchiBytes& in) {
    std::size_t end = 0;
    if (!readHeader(in, end))
        return false;
    m_i4Column = in.mI4();
    for (std::string* s : {&m_strLabel, &m_strName, &m_strLevels, &m_strLevelValues, &m_strArrayColumn,
                           &m_strLevelCount, &m_strExtra})
        *s = in.mText();
    return finish(in, end);
}

// ---- term record ----

uint64_t CmTaguchiTermRec::mGetStorageSize() const {
    return kHeader + 9 + textSize(m_strTerm);
}

void CmTaguchiTermRec::mWrite(std::vector<uint8_t>& out) const {
    putHeader(out, mGetStorageSize());
    putFlag(out, m_bSelected);
    putText(out, m_strTerm);
    putI4(out, m_i4First);
    putI4(out, m_i4Second);
}

bool CmTaguchiTermRec::mRead(CmTaguchiBytes& in) {
    std::size_t end = 0;
    if (!readHeader(in, end))
        return false;
    m_bSelected = in.mFlag();
    m_strTerm = in.mText();
    m_i4First = in.mI4();
    m_i4Second = in.mI4();
    return finish(in, end);
}

// ---- design ----

CmTaguchiDesign::CmTaguchiDesign() {
    mSetDefaults();
}

void CmTaguchiDesign::mSetDefaults() {
    m_i4FactorCount = 2;
    m_i4Runs = m_i4Levels1 = m_i4Levels2 = m_i4Factors1 = m_i4Factors2 = m_i4Columns1 = m_i4Columns2 = 0;
    m_eOADesignType = 0;
    m_eLevelType = 0;
    mResetOptions();
}

void CmTaguchiDesign::mResetOptions() {
    m_bCoded = false;
    m_bDesignSpecified = false;
    m_i4DesignIndex = 0;
    m_bHasSignal = false;
    m_bDynamic = false;
    m_bSignalSpecified = false;
    mResizeFactors();
    mSetDefaultFactorNames();
    mResetFactors();
    mSetStoreDesign();
}

void CmTaguchiDesign::mResizeFactors() {
    m_vcmFactors.assign(static_cast<std::size_t>(std::max<INT4>(m_i4FactorCount, 0)), CmTaguchiFactorRec{});
}

void CmTaguchiDesign::mSetDefaultFactorNames() {
    auto numbers = [](INT4 n) {
        std::string s = n > 0 ? "1" : "";
        for (INT4 k = 2; k <= n; ++k)
            s.append(" ").append(std::to_string(k));
        return s;
    };
    for (INT4 i = 0; i < m_i4FactorCount && i < static_cast<INT4>(m_vcmFactors.size()); ++i) {
        std::string label;
        if (i < 25) {
            label = std::string(1, static_cast<char>('A' + i + (i >= 8 ? 1 : 0)));
        } else {
            const INT4 k = i - 25;
            const char c = static_cast<char>('a' + k + (k >= 8 ? 1 : 0));
            label = std::string(2, c);
        }
        CmTaguchiFactorRec& f = m_vcmFactors[static_cast<std::size_t>(i)];
        f.m_strLabel = label;
        f.m_strName = label;
        f.m_i4Column = i + 1;
    }
    for (INT4 j = 0; j < m_i4Factors1 && j < static_cast<INT4>(m_vcmFactors.size()); ++j) {
        CmTaguchiFactorRec& f = m_vcmFactors[static_cast<std::size_t>(j)];
        f.m_strArrayColumn = std::to_string(j + 1);
        f.m_strLevelCount = std::to_string(m_i4Levels1);
        f.m_strLevels = f.m_strLevelValues = numbers(m_i4Levels1);
    }
    for (INT4 j = m_i4Factors1; j < m_i4Factors1 + m_i4Factors2 && j < static_cast<INT4>(m_vcmFactors.size());
         ++j) {
        CmTaguchiFactorRec& f = m_vcmFactors[static_cast<std::size_t>(j)];
        f.m_strArrayColumn = std::to_string(j - m_i4Factors1 + m_i4Columns1 + 1);
        f.m_strLevelCount = std::to_string(m_i4Levels2);
        f.m_strLevels = f.m_strLevelValues = numbers(m_i4Levels2);
    }
}

void CmTaguchiDesign::mResetFactors() {
    m_bByInteractions = false;
    m_bInteractionsAssigned = false;
    m_bLevelsAndColumns = true;
    m_cmSignal.m_strName = loaded(7583, "Signal");
    m_cmSignal.m_strLevels.clear();
    m_cmSignal.m_strLevelValues.clear();
    m_bSignalSpecified = false;
    mSetDefaultFactorNames();
    mClearInteractions();
}

uint64_t CmTaguchiDesign::mGetStorageSize() const {
    return kHeader + 62 + textSize(m_strFactorColumns) + m_cmSignal.mGetStorageSize() + sizeOf(m_vcmFactors) -
           4 + sizeOf(m_vipSelectedInteractions) - 4;
}

void CmTaguchiDesign::mWrite(std::vector<uint8_t>& out) const {
    putHeader(out, mGetStorageSize());
    for (bool f : {m_bCoded, m_bDesignSpecified, m_bCustom, m_bStoreDesign, m_bHasSignal, m_bDynamic,
                   m_bSignalSpecified, m_bByInteractions, m_bLevelsAndColumns, m_bInteractionsAssigned})
        putFlag(out, f);
    for (INT4 v : {m_i4Runs, m_i4Levels1, m_i4Levels2, m_i4Factors1, m_i4Factors2, m_i4Columns1, m_i4Columns2,
                   m_i4FactorCount, m_i4DesignIndex})
        putI4(out, v);
    putText(out, m_strFactorColumns);
    putI4(out, m_eOADesignType);
    putI4(out, m_eLevelType);
    m_cmSignal.mWrite(out);
    putVector(out, m_vcmFactors);
    putVector(out, m_vipSelectedInteractions);
}

bool CmTaguchiDesign::mRead(CmTaguchiBytes& in) {
    std::size_t end = 0;
    if (!readHeader(in, end))
        return false;
    for (bool* f : {&m_bCoded, &m_bDesignSpecified, &m_bCustom, &m_bStoreDesign, &m_bHasSignal, &m_bDynamic,
                    &m_bSignalSpecified, &m_bByInteractions, &m_bLevelsAndColumns, &m_bInteractionsAssigned})
        *f = in.mFlag();
    for (INT4* v : {&m_i4Runs, &m_i4Levels1, &m_i4Levels2, &m_i4Factors1, &m_i4Factors2, &m_i4Columns1,
                    &m_i4Columns2, &m_i4FactorCount, &m_i4DesignIndex})
        *v = in.mI4();
    m_strFactorColumns = in.mText();
    m_eOADesignType = in.mI4();
    m_eLevelType = in.mI4();
    if (in.mFailed() || !m_cmSignal.mRead(in) || !readVector(in, m_vcmFactors) ||
        !readVector(in, m_vipSelectedInteractions))
        return false;
    return finish(in, end);
}

// ---- analysis settings ----

void CmTaguchiAnalysis::mSetDefaults() {
    m_bExtra = false;
    m_bTermsChosen = false;
    m_strResponses.clear();
    m_i4ResponseCount = 0;
    mResetTables();
    mResetGraphs();
    mResetOptions();
    mResetStorage();
}
void CmTaguchiAnalysis::mResetTables() {
    m_bTableSN = m_bTableMeans = m_bTableSlopes = true;
    m_bTableStdevs = false;
}
void CmTaguchiAnalysis::mResetGraphs() {
    m_bGraphSN = m_bGraphMeans = m_bGraphSlopes = true;
    m_bGraphStdevs = m_bScatter = false;
    mResetTerms();
}
void CmTaguchiAnalysis::mResetTerms() {
    m_i4InteractionLayout = 0;
    m_bTermsChosen = false;
    m_vcmTerms.clear();
}
void CmTaguchiAnalysis::mResetOptions() {
    m_i4SNKind = 2;
    m_strYRef.assign(1, '0');
    m_strSRef.assign(1, '0');
    m_bUseReference = true;
    m_bLogStd = false;
}
void CmTaguchiAnalysis::mResetStorage() {
    m_bStoreSN = m_bStoreMeans = m_bStoreStdevs = m_bStoreLnStdevs = m_bStoreCv = m_bStoreSlopes =
        m_bStoreStdevsDyn = m_bStoreIntercepts = false;
}

bool CmTaguchiAnalysis::mWantsStorage() const {
    if (m_bStoreSN || m_bStoreLnStdevs)
        return true;
    return m_bDynamic ? (m_bStoreSlopes || m_bStoreIntercepts || m_bStoreStdevsDyn)
                      : (m_bStoreStdevs || m_bStoreMeans || m_bStoreCv);
}

void CmTaguchiAnalysis::mQuoteResponses(const std::function<bool(const std::string&)>& isVariableName) {
    const std::string& text = m_strResponses;
    auto separator = [](char c) { return c == ' ' || c == '-'; };
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (separator(text[i])) {
            out += text[i++];
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && !separator(text[j]))
            ++j;
        const std::string item = text.substr(i, j - i);
        if (isVariableName && isVariableName(item))
            out.append("'").append(item).append("'");
        else
            out += item;
        i = j;
    }
    m_strResponsesQuoted = out;
}

uint64_t CmTaguchiAnalysis::mGetStorageSize() const {
    return kHeader + 42 + textSize(m_strResponses) + textSize(m_strResponsesQuoted) + textSize(m_strYRef) +
           textSize(m_strSRef) + sizeOf(m_vcmTerms) - 4;
}

void CmTaguchiAnalysis::mWrite(std::vector<uint8_t>& out) const {
    putHeader(out, mGetStorageSize());
    putI4(out, m_i4StoreCount);
    putI4(out, m_i4ResponseCount);
    for (bool f : {m_bExtra,          m_bDynamic,        m_bTermsChosen,   m_bTableSN, m_bTableMeans,
                   m_bTableSlopes,    m_bTableStdevs,    m_bUseReference,  m_bLogStd,  m_bGraphSN,
                   m_bGraphMeans,     m_bGraphSlopes,    m_bGraphStdevs,   m_bScatter, m_bStoreSN,
                   m_bStoreMeans,     m_bStoreStdevs,    m_bStoreLnStdevs, m_bStoreCv, m_bStoreSlopes,
                   m_bStoreStdevsDyn, m_bStoreIntercepts})
        putFlag(out, f);
    putText(out, m_strResponses);
    putText(out, m_strResponsesQuoted);
    putText(out, m_strYRef);
    putText(out, m_strSRef);
    putI4(out, m_i4SNKind);
    putI4(out, m_i4InteractionLayout);
    putVector(out, m_vcmTerms);
}

bool CmTaguchiAnalysis::mRead(CmTaguchiBytes& in) {
    std::size_t end = 0;
    if (!readHeader(in, end))
        return false;
    m_i4StoreCount = in.mI4();
    m_i4ResponseCount = in.mI4();
    for (bool* f : {&m_bExtra,          &m_bDynamic,        &m_bTermsChosen,   &m_bTableSN, &m_bTableMeans,
                    &m_bTableSlopes,    &m_bTableStdevs,    &m_bUseReference,  &m_bLogStd,  &m_bGraphSN,
                    &m_bGraphMeans,     &m_bGraphSlopes,    &m_bGraphStdevs,   &m_bScatter, &m_bStoreSN,
                    &m_bStoreMeans,     &m_bStoreStdevs,    &m_bStoreLnStdevs, &m_bStoreCv, &m_bStoreSlopes,
                    &m_bStoreStdevsDyn, &m_bStoreIntercepts})
        *f = in.mFlag();
    m_strResponses = in.mText();
    m_strResponsesQuoted = in.mText();
    m_strYRef = in.mText();
    m_strSRef = in.mText();
    m_i4SNKind = in.mI4();
    m_i4InteractionLayout = in.mI4();
    if (in.mFailed() || !readVector(in, m_vcmTerms))
        return false;
    return finish(in, end);
}

// ---- predict settings ----

void CmTaguchiPredict::mSetDefaults() {
    m_bPredictSN = m_bPredictMean = m_bPredictSlope = m_bPredictStdev = m_bPredictLnStdev =
        m_bStorePredictions = true;
    m_bTermsChosen = m_bLevelsChosen = false;
    m_i4RunCount = 0;
    mResetTerms();
    mResetLevels();
}
void CmTaguchiPredict::mResetTerms() {
    m_bTermsChosen = false;
    m_i4RunCount = 0;
    m_vcmTerms.clear();
}
void CmTaguchiPredict::mResetLevels() {
    m_bLevelsChosen = false;
    m_bUseVariables = true;
    m_bCodedLevels = false;
    m_vcmVariableLevels.clear();
    m_vcmListLevels.clear();
}

uint64_t CmTaguchiPredict::mGetStorageSize() const {
    return kHeader + 26 + sizeOf(m_vcmTerms) - 4 + sizeOf(m_vcmVariableLevels) - 4 + sizeOf(m_vcmListLevels) -
           4;
}

void CmTaguchiPredict::mWrite(std::vector<uint8_t>& out) const {
    putHeader(out, mGetStorageSize());
    putI4(out, m_i4RunCount);
    for (bool f : {m_bPredictSN, m_bPredictMean, m_bPredictSlope, m_bPredictStdev, m_bPredictLnStdev,
                   m_bStorePredictions, m_bTermsChosen, m_bLevelsChosen, m_bUseVariables, m_bCodedLevels})
        putFlag(out, f);
    putVector(out, m_vcmTerms);
    putVector(out, m_vcmVariableLevels);
    putVector(out, m_vcmListLevels);
}

bool CmTaguchiPredict::mRead(CmTaguchiBytes& in) {
    std::size_t end = 0;
    if (!readHeader(in, end))
        return false;
    m_i4RunCount = in.mI4();
    for (bool* f :
         {&m_bPredictSN, &m_bPredictMean, &m_bPredictSlope, &m_bPredictStdev, &m_bPredictLnStdev,
          &m_bStorePredictions, &m_bTermsChosen, &m_bLevelsChosen, &m_bUseVariables, &m_bCodedLevels})
        *f = in.mFlag();
    if (in.mFailed() || !readVector(in, m_vcmTerms) || !readVector(in, m_vcmVariableLevels) ||
        !readVector(in, m_vcmListLevels))
        return false;
    return finish(in, end);
}
