// CmProgressBar: a progress bar control with its geometry, step and range. Setters of the
// geometry work on the object until mCreate makes the control; the range, step and position then
// reach the control.
#pragma once
#include "base/types.h"

#include <cstdint>

class CmProgressBar {
public:
    CmProgressBar();
    CmProgressBar(uint32_t parent, LONG32 upper);
    // A copy shares the control: destroying either destroys it.
    CmProgressBar(const CmProgressBar&) = default;
    CmProgressBar& operator=(const CmProgressBar&) = default;
    virtual ~CmProgressBar();
    // Creates the visible control in the parent; false, after an assertion, without a parent or
    // when the control cannot be made. Bounds out of order are corrected, with an assertion.
    virtual bool mCreate();

    void mSetParent(uint32_t parent) { m_parent = parent; }
    void mSetTop(LONG32 top) { m_top = top; }
    void mSetLeft(LONG32 left) { m_left = left; }
    void mSetWidth(LONG32 width) { m_width = width; }
    void mSetHeight(LONG32 height) { m_height = height; }
    // Note the order: upper first.
    void mSetRange(LONG32 upper, LONG32 lower);
    void mSetStepSize(LONG32 step);
    void mStepIt();
    void mSetPos(LONG32 position);
    uint32_t mGetWindow() const { return m_window; }

private:
    virtual void mSetDefaults();

    uint32_t m_window = 0;
    uint32_t m_parent = 0;
    LONG32 m_top = 0, m_left = 0, m_width = 140, m_height = 12;
    LONG32 m_step = 1, m_upper = 0, m_lower = 0;
};
