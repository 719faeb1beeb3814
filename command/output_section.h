// The section that a command's output opens in the session: its kind and the context id of
// the help browser.
#pragma once
#include "base/types.h"

void mSetOutputSectionKind(const INT4& kind);
INT4 mGetOutputSectionKind();
void mSetLucidoraGraphId(const INT4& id);
