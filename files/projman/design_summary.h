// The plain-text summaries of designs that the project manager shows for a worksheet's Design
// item: the design's size, how it is displayed, its factors with their levels and the models
// fitted to it so far, one layout per design family. Lines end with CR LF.
#pragma once
#include "doe/core/design_block.h"

#include <string>
#include <vector>

// A response model fitted to a factorial or response-surface design.
struct CmDesignModel {
    std::string response; // the response column's name
    std::string terms;    // the model's terms as text
    std::string covariates;
    bool blocks = false;     // the model includes blocks
    bool centerTerm = false; // the model includes the center-point term
};

// A stored model of a mixture design.
struct CmMixtureModel {
    std::string response;
    std::vector<std::string> terms;
    bool blocks = false;
};

// The summary of a factorial, response-surface or mixture design by its type; `separator` is
// the output list separator. An unknown display unit is reported and leaves its line short.
std::string mDesignSummaryText(const CmDesignBlock& design, const std::vector<CmDesignModel>& models,
                               const std::vector<CmMixtureModel>& mixtureModels, char separator);
// The summary of a Taguchi design.
std::string mTaguchiSummaryText(const CmTaguchiBlock& design);
