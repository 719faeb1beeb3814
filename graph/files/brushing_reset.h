// Brushing state that the data window keeps for the graph engine.
#pragma once

struct CmChangeNotice;

// Clears the data window's brushing switch after the worksheet's variables were reset: the
// indicator column stops following the brushed set.
void mResetBrushing();
// The brushing's listener of the worksheet change notices: a reset of the variables clears the
// brushing switch.
void mBrushingOnChangeNotice(const CmChangeNotice& notice, void* context);
