#include "command/output_section.h"

#include "services/statement_state.h"

void mSetOutputSectionKind(const INT4& kind) {
    g_StatementState.iSectionKind = kind;
}

INT4 mGetOutputSectionKind() {
    return g_StatementState.iSectionKind;
}

void mSetLucidoraGraphId(const INT4& id) {
    g_StatementState.iLucidoraGraphId = id;
}
