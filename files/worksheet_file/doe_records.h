// The design-of-experiments records of a worksheet stream: the design block (20), the custom
// design (28), their analysis blocks with the fitted-model tables (21, 29), the plot settings
// blocks (22 to 27, 33 to 36, 40), the Taguchi design, analysis and prediction (30 to 32), the
// stored models (37), the analysis block's model (38) and the optimizer settings (39). Records of
// the older layout (types 8 to 17 and 19) are read by the same classes with layout version 8.
#pragma once
#include "worksheet/doe_obj.h"
#include "worksheet/worksheet_record.h"

#include <memory>
#include <vector>

inline constexpr INT4 kDoeLayout = 20;
inline constexpr INT4 kDoeOlderLayout = 8;

enum : INT4 {
    WREC_DESIGN = 20,
    WREC_DESIGN_ANALYSIS = 21,
    WREC_CUSTOM_DESIGN = 28,
    WREC_CUSTOM_ANALYSIS = 29,
    WREC_TAGUCHI_DESIGN = 30,
    WREC_TAGUCHI_ANALYSIS = 31,
    WREC_TAGUCHI_PREDICT = 32,
    WREC_MODEL_LIST = 37,
    WREC_DESIGN_MODEL = 38,
    WREC_OPTIMIZER = 39,
    WREC_OLDER_OFFSET = 12, // older type = type - 12 (types 20 to 29)
    WREC_OLDER_OPTIMIZER = 19,
};

// A record of the design state; `layout` is 20, or 8 for the older numbers.
class CmDoeRecord : public CmWorksheetRecord {
public:
    CmDoeRecord(INT4 type, INT4 layout) : CmWorksheetRecord(type), i4Layout(layout) {}
    // The design state of the worksheet set with mSetWorksheet.
    CmDOEObj* design() const;

protected:
    // Writes the frame for a body of `bodySize` bytes; STG_E_MEDIUMFULL when it cannot be said.
    bool writeFrame(CmIStream* stream, int64_t bodySize, host::HRESULT& result);
    INT4 i4Layout;
};

// The record class for a record type read from a stream (8 to 40); null for other types.
std::unique_ptr<CmDoeRecord> mNewDoeRecord(INT4 type);
// The record types the design state asks for, in writing order.
std::vector<INT4> mDoeRecordTypes(const CmDOEObj& design);
// The block size a plot settings record of the type carries (older sizes for layout 8).
INT4 mPlotBlockSize(INT4 type, INT4 layout);
