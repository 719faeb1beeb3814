#include "command/dl_model.h"

#include "base/assert.h"

#include <cstddef>

INT4 CDLModel::mGetFitRowCount() const
{
    if (!m_vi4RespRowCounts.empty())
        return m_vi4RespRowCounts.front();
    if (!m_vi4SecondListRowCounts.empty())
        return m_vi4SecondListRowCounts.front();
    mAssert("false", "CDLModel", 720);
    return 0;
}

INT4 CDLModel::mGetNumColsInDesignMatrix() const
{
    if (!(m_i4ColsInDesignMatrix > 0))
        mAssert("m_i4ColsInDesignMatrix > 0", "CDLModel", 755);
    return m_i4ColsInDesignMatrix;
}

double CDLModel::mGetResponseMean(INT4 i) const
{
    if (!(i >= 0 && static_cast<std::size_t>(i) < m_vdResponseMeans.size())) {
        mAssert("i4Response>=0 && i4Response < m_vdResponseMeans.size()", "CDLModel", 764);
        return 0.0;
    }
    return m_vdResponseMeans[i];
}

double CDLModel::mGetResponseStdDev(INT4 i) const
{
    if (!(i >= 0 && static_cast<std::size_t>(i) < m_vdResponseStdDevs.size())) {
        mAssert("i4Response>=0 && i4Response < m_vdResponseStdDevs.size()", "CDLModel", 770);
        return 1.0;
    }
    return m_vdResponseStdDevs[i];
}
