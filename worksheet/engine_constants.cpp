#include "worksheet/engine_constants.h"

#include <cmath>

EngineConstants g_EngineConstants;

double mGetPi() {
    return g_EngineConstants.pi;
}

double mGetE() {
    return g_EngineConstants.e;
}

double mGetConstsXEps() {
    return g_EngineConstants.tolerance;
}

double mGetXMiss() {
    return g_EngineConstants.missingValue;
}

double mGetXBig() {
    return g_EngineConstants.bigValue;
}

double mNearestInteger(const double& x) {
    return std::round(x);
}

double mGetConstsXMiss() {
    return g_EngineConstants.missingValue;
}

double mGetConstsXBig() {
    return g_EngineConstants.bigValue;
}

double mGetConstsXNegBig() {
    return g_EngineConstants.emptyMarker;
}

double mGetConstsXEpsC() {
    return g_EngineConstants.tolerance;
}

void mResetEngineConstants() {
    g_EngineConstants = EngineConstants{};
}
