// The centroid of a constrained mixture region (the mean of its extreme vertices), for the
// graph layer's response trace plot, which reaches it by the exported name "mMixRegionCentroid".
#pragma once
#include <vector>

// `low` and `high`: the components' bounds in proportions; `lines`: the linear constraints in
// proportions, each its lower limit, q coefficients and upper limit (a missing limit holds the
// missing value). False when the region has no vertex or too many to list; nothing is queued.
bool mMixRegionCentroid(const std::vector<double>& low, const std::vector<double>& high,
                        const std::vector<std::vector<double>>& lines, std::vector<double>& centroid);
bool mMixRegionCentroidExport(const std::vector<double>* low, const std::vector<double>* high,
                              const std::vector<std::vector<double>>* lines, std::vector<double>* centroid);
