#include "doe/optimizer/mropt_settings.h"

#include <algorithm>
#include <cstring>

INT4 MROptFields::mFindResponse(INT4 column) const {
    for (std::size_t i = 0; i < responses.size(); ++i)
        if (responses[i].column == column)
            return static_cast<INT4>(i);
    return -1;
}

void MROptFields::mSetResponse(const CmMROptResponse& record) {
    const INT4 at = mFindResponse(record.column);
    if (at >= 0)
        responses.erase(responses.begin() + at);
    responses.push_back(record);
}

void MROptFields::mRemoveResponse(INT4 index) {
    if (index >= 0 && static_cast<std::size_t>(index) < responses.size())
        responses.erase(responses.begin() + index);
}

MROptFields mReadMROptSettings(const CmMROptSettings& s) {
    MROptFields f;
    f.locals = s.flags[0] != 0;
    f.storeDesirability = s.flags[1] != 0;
    f.optiPlot = s.flags[2] != 0;
    f.contourPlot = s.flags[3] != 0;
    f.surfacePlot = s.flags[4] != 0;
    f.startGiven = s.flags[5] != 0;
    f.contourFactors = {s.integers[0], s.integers[1]};
    f.surfaceFactors = {s.integers[2], s.integers[3]};
    f.responseCount = s.integers[4];
    f.units = s.further[0];
    f.hold = s.further[1];
    for (const CmString& t : s.texts)
        f.startTexts.push_back(t.str());
    for (const auto& bytes : s.responses)
        f.responses.push_back(mDecodeMROptResponse(bytes));
    for (const auto& [column, bytes] : s.map) {
        double value = 0;
        std::memcpy(&value, bytes.data(), sizeof value);
        f.covariates[column] = value;
    }
    return f;
}

CmMROptSettings mWriteMROptSettings(const MROptFields& f) {
    CmMROptSettings s;
    s.flags = {static_cast<uint8_t>(f.locals),      static_cast<uint8_t>(f.storeDesirability),
               static_cast<uint8_t>(f.optiPlot),    static_cast<uint8_t>(f.contourPlot),
               static_cast<uint8_t>(f.surfacePlot), static_cast<uint8_t>(f.startGiven)};
    s.integers = {f.contourFactors[0], f.contourFactors[1], f.surfaceFactors[0], f.surfaceFactors[1],
                  f.responseCount};
    s.further = {f.units, f.hold, 0};
    for (const std::string& t : f.startTexts)
        s.texts.emplace_back(t.c_str());
    for (const CmMROptResponse& r : f.responses)
        s.responses.push_back(mEncodeMROptResponse(r));
    for (const auto& [column, value] : f.covariates) {
        std::array<uint8_t, 8> bytes{};
        std::memcpy(bytes.data(), &value, sizeof value);
        s.map[column] = bytes;
    }
    return s;
}

CmMROptResponse mNewMROptResponse(INT4 column, const std::string& listText) {
    CmMROptResponse r;
    r.column = column;
    r.text = listText.substr(0, 63);
    r.selected = true;
    r.weight = std::string(1, '1');
    r.importance = std::string(1, '1');
    r.goal = 2;
    return r;
}

CmMROptCommandSettings mMROptCommandSettings(const MROptFields& f, const std::vector<INT4>& candidates) {
    CmMROptCommandSettings c;
    for (const CmMROptResponse& r : f.responses)
        if (r.selected && std::find(candidates.begin(), candidates.end(), r.column) != candidates.end())
            c.responses.push_back(r);
    c.startTexts = f.startTexts;
    c.covariates = f.covariates;
    c.locals = f.locals;
    c.storeDesirability = f.storeDesirability;
    c.optiPlot = f.optiPlot;
    c.contourPlot = f.contourPlot;
    c.surfacePlot = f.surfacePlot;
    c.startGiven = f.startGiven;
    c.contourFactors = f.contourFactors;
    c.surfaceFactors = f.surfaceFactors;
    return c;
}
