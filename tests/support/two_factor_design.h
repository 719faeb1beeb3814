// A design block of the given type with two factors, Temp (10.5 to 20) and Time (1 to 2), for the
// tests of the command texts that a design's analyses and plots write.
#pragma once
#include "doe/core/design_block.h"

inline CmDesignBlock designOf(INT4 type) {
    CmDesignBlock d = mDecodeDesignBlock(mDefaultDesignBlock());
    d.type = type;
    d.factorCount = 2;
    d.version = "DOE_VERSION_3";
    d.factors.clear();
    for (double low : {10.5, 1.0}) {
        CmDesignFactor f;
        f.name = low > 5 ? "Temp" : "Time";
        f.low = low;
        f.high = low > 5 ? 20 : 2;
        d.factors.push_back(f);
    }
    return d;
}
