// The range of one factor of the response optimizer: a numeric factor keeps its lowest and
// highest value; a text factor is coded -1 (low level) and +1 (high level) and keeps the two
// level texts.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"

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

private:
    INT4 m_i4Type = NUMERIC;
    double m_dLow = -1.0;
    double m_dHigh = 1.0;
    CmString m_sLowLabel;
    CmString m_sHighLabel;
};
