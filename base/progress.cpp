#include "base/progress.h"

#include "base/assert.h"
#include "host/progress/progress_control.h"

CmProgressBar::CmProgressBar() {
    mSetDefaults();
}

CmProgressBar::CmProgressBar(uint32_t parent, LONG32 upper) {
    mSetDefaults();
    m_parent = parent;
    m_upper = upper;
}

CmProgressBar::~CmProgressBar() {
    if (m_window != 0)
        host::destroyProgressControl(m_window);
}

void CmProgressBar::mSetDefaults() {
    m_window = 0;
    m_parent = 0;
    m_top = 0, m_left = 0, m_width = 140, m_height = 12;
    m_step = 1, m_upper = 0, m_lower = 0;
}

bool CmProgressBar::mCreate() {
    if (m_parent == 0)
        return mAssert("false", __FILE__, __LINE__);
    m_window = host::createProgressControl(m_parent, m_left, m_top, m_width, m_height);
    if (m_window == 0)
        return mAssert("false", __FILE__, __LINE__);
    if (m_lower < 0) {
        mAssert("false", __FILE__, __LINE__);
        m_lower = 0;
    }
    if (m_upper <= m_lower) {
        mAssert("false", __FILE__, __LINE__);
        m_upper = m_lower + 1;
    }
    host::setProgressRange(m_window, static_cast<uint16_t>(m_lower), static_cast<uint16_t>(m_upper));
    host::setProgressStep(m_window, m_step);
    return true;
}

void CmProgressBar::mSetRange(LONG32 upper, LONG32 lower) {
    m_upper = upper;
    m_lower = lower;
    host::setProgressRange(m_window, static_cast<uint16_t>(lower), static_cast<uint16_t>(upper));
}

void CmProgressBar::mSetStepSize(LONG32 step) {
    m_step = step;
    host::setProgressStep(m_window, step);
}

void CmProgressBar::mStepIt() {
    host::stepProgress(m_window);
}

void CmProgressBar::mSetPos(LONG32 position) {
    host::setProgressPosition(m_window, position);
}
