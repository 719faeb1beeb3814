// The maps of correspondence analysis: row, column, symmetric and the two asymmetric plots. Each
// draws one square scatter plot per pair of components: the main point set as the graph's points
// with the title, the component labels and reference lines through zero, and every further set as
// symbols of its own look in the same frame; each point is labelled by its name or number. The
// main set's coordinates go into temporary columns of a graph request.
#pragma once
#include "base/types.h"
#include "stats/correspondence/ca_computation.h"

#include <string>
#include <vector>

// The point kinds fix a set's symbol type, colour and size.
enum : INT4 { CA_POINTS_COLUMNS = 1, CA_POINTS_ROWS = 2, CA_POINTS_SUP_COLUMNS = 3, CA_POINTS_SUP_ROWS = 4 };

// What the plots read: the point counts, the axes values (pairs: vertical component first), the
// names columns (0: label by number) and the coordinate blocks, each n by at least the largest
// axes value, column by column. A block of an empty set may be null.
struct CAPlotInput {
    INT4 rows = 0, columns = 0, supplementaryRows = 0, supplementaryColumns = 0;
    std::vector<INT4> axes = {2, 1};
    bool plotSupplementary = false;
    INT4 rowNames = 0, columnNames = 0, supplementaryRowNames = 0, supplementaryColumnNames = 0;
    const CAArray* rowPrincipal = nullptr;
    const CAArray* columnPrincipal = nullptr;
    const CAArray* supplementaryRowPrincipal = nullptr;
    const CAArray* supplementaryColumnPrincipal = nullptr;
    const CAArray* rowStandard = nullptr;
    const CAArray* columnStandard = nullptr;
    const CAArray* supplementaryRowStandard = nullptr;
    const CAArray* supplementaryColumnStandard = nullptr;
};

void mPlotCARows(const CAPlotInput& in);
void mPlotCAColumns(const CAPlotInput& in);
void mPlotCASymmetric(const CAPlotInput& in);
void mPlotCAAsymmetricRows(const CAPlotInput& in);
void mPlotCAAsymmetricColumns(const CAPlotInput& in);

// "Component  " with the number and "<", blank-filled to 20 characters: the second value's label
// goes to `first`, the first value's label to `second`.
void mMakeComponentLabels(INT4 firstValue, INT4 secondValue, std::string& first, std::string& second);
