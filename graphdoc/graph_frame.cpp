#include "graphdoc/graph_frame.h"

INT4 CmGraphFrame::m_PosX = 0;
INT4 CmGraphFrame::m_PosY = 0;
INT4 CmGraphFrame::m_SizeX = 682;
INT4 CmGraphFrame::m_SizeY = 468;
INT4 CmGraphFrame::m_InitialPosX = 0;
INT4 CmGraphFrame::m_InitialPosY = 0;
INT4 CmGraphFrame::m_InitialSizeX = 682;
INT4 CmGraphFrame::m_InitialSizeY = 468;

void CmGraphFrame::mResetPlacement() {
    m_PosX = m_PosY = m_InitialPosX = m_InitialPosY = 0;
    m_SizeX = m_InitialSizeX = 682;
    m_SizeY = m_InitialSizeY = 468;
}
