// The range of one factor of the response optimizer: a numeric factor keeps its lowest and
// highest value; a text factor is coded -1 (low level) and +1 (high level) and keeps the two
// level texts.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"

class CmIStream;

class CmFactorLevels {
public:
    enum : INT4 { NUMERIC = 0, TEXT = 1 };

    CmFactorLevels() = default;
    CmFactorLevels(INT4 type, double low, double high, const CmString& lowLabel = CmString(),
                   const CmString& highLabel = CmString())
        : m_i4Type(type), m_dLow(low), m_dHigh(high), m_sLowLabel(lowLabel), m_sHighLabel(highLabel) {}

    INT4 mGetFactorType() const { return m_i4Type; }
    double mGetLow() const { return m_dLow; }
    double mGetHigh() const { return m_dHigh; }
    const CmString& mGetLowLabel() const { return m_sLowLabel; }
    const CmString& mGetHighLabel() const { return m_sHighLabel; }

    // Stream form: a 32-bit storage size, the 32-bit kind, then the low and high values (8-byte
    // doubles) of a numeric factor or the two level texts of a text factor. Failures throw the
    // stream exceptions.
    INT4 mWrite(CmIStream& stream) const;
    INT4 mRead(CmIStream& stream);
    // 24 for a numeric factor; 8 plus the two texts' storage sizes for a text factor.
    INT4 mGetStorageSize() const;

private:
    INT4 m_i4Type = NUMERIC;
    double m_dLow = -1.0;
    double m_dHigh = 1.0;
    CmString m_sLowLabel;
    CmString m_sHighLabel;
};
