#include "doe/taguchi/taguchi_checks.h"

#include "messages/message_ids.h"
#include "worksheet/var_name_syntax.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <sstream>

namespace taguchi {

namespace {

bool number(const std::string& text, double& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(value);
}

std::string numberText(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

} // namespace

INT4 mExpandLevelRange(const std::string& item, std::vector<std::string>& values, UINT4& message) {
    const std::size_t colon = item.find(':');
    const std::size_t slash = item.find('/');
    message = MSG_TG_SIGNAL_LEVELS_INVALID;
    if (colon == std::string::npos || colon == 0 || (slash != std::string::npos && slash < colon))
        return 0;
    const std::string startText = item.substr(0, colon);
    const std::string rest = item.substr(colon + 1);
    const std::size_t slash2 = rest.find('/');
    const std::string endText = rest.substr(0, slash2);
    const std::string stepText = slash2 == std::string::npos ? std::string("1") : rest.substr(slash2 + 1);
    double start = 0, end = 0, step = 0;
    if (!number(startText, start)) {
        message = MSG_TG_SIGNAL_LEVELS_NUMERIC;
        return 0;
    }
    if (endText.empty() || endText.find(':') != std::string::npos)
        return 0;
    if (!number(endText, end) || !number(stepText, step)) {
        message = MSG_TG_SIGNAL_LEVELS_NUMERIC;
        return 0;
    }
    if (start == end || end == 0 || step == 0 || start + step > end)
        return 0;
    const double tol = std::numeric_limits<double>::epsilon() * std::max(std::fabs(start), std::fabs(end));
    const double span = (std::fabs(end - start) + tol) / step;
    if (!(step > tol) || span > 2.147e9 || span > 10000)
        return 0;
    const auto count = static_cast<INT4>(std::floor(span)) + 1;
    for (INT4 k = 0; k < count; ++k)
        values.push_back(numberText(start + k * step));
    return count;
}

bool mParseSignalLevels(const std::string& text, INT4 minimum, std::vector<std::string>& levels,
                        UINT4& message, INT4& argument) {
    levels.clear();
    argument = 0;
    std::istringstream s(text);
    std::string item;
    while (s >> item) {
        if (item.find(':') != std::string::npos) {
            if (mExpandLevelRange(item, levels, message) == 0)
                return false;
        } else {
            levels.push_back(item);
        }
    }
    if (levels.empty()) {
        message = MSG_TG_SIGNAL_LEVELS_EMPTY;
        return false;
    }
    if (static_cast<INT4>(levels.size()) < minimum) {
        message = MSG_TG_SIGNAL_LEVELS_MINIMUM;
        argument = minimum;
        return false;
    }
    if (minimum > 1 && std::set<std::string>(levels.begin(), levels.end()).size() < 2) {
        message = MSG_TG_SIGNAL_LEVELS_UNIQUE;
        return false;
    }
    for (const std::string& l : levels) {
        double v = 0;
        if (!number(l, v)) {
            message = MSG_TG_SIGNAL_LEVELS_NUMERIC;
            return false;
        }
    }
    return true;
}

bool mCheckFactorNames(const std::vector<std::string>& names, INT4& bad, UINT4& message) {
    message = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        bad = static_cast<INT4>(i);
        if (names[i].empty()) {
            message = MSG_TG_NAMES_EMPTY;
            return false;
        }
        if (mCheckVarNameSyntaxNoSignal(names[i].c_str()) == 0)
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (names[j] == names[i]) {
                message = MSG_TG_NAMES_UNIQUE;
                return false;
            }
    }
    bad = -1;
    return true;
}

bool mCheckSignalName(const std::string& name, UINT4& message) {
    message = 0;
    if (name.empty()) {
        message = MSG_TG_SIGNAL_NAME_EMPTY;
        return false;
    }
    return mCheckVarNameSyntaxNoSignal(name.c_str()) != 0;
}

bool mSetFactorLevelValues(const std::vector<std::string>& texts, std::vector<CmTaguchiFactorRec>& factors,
                           INT4& bad, UINT4& message) {
    const std::size_t count = std::min(texts.size(), factors.size());
    for (std::size_t i = 0; i < count; ++i)
        if (texts[i].find_first_not_of(" \t") == std::string::npos) {
            bad = static_cast<INT4>(i);
            message = MSG_TG_FACTOR_LEVELS_EMPTY;
            return false;
        }
    for (std::size_t i = 0; i < count; ++i) {
        bad = static_cast<INT4>(i);
        CmTaguchiFactorRec& f = factors[i];
        std::vector<std::string> items;
        std::istringstream in(texts[i]);
        for (std::string w; in >> w;)
            items.push_back(w);
        const INT4 levels = f.mGetLevelCount();
        if (levels <= 0 || static_cast<INT4>(items.size()) != levels) {
            message = MSG_TG_FACTOR_LEVELS_COUNT;
            return false;
        }
        bool numeric = true, allEqual = true;
        double first = 0;
        numeric = number(items.front(), first);
        for (std::size_t k = 1; k < items.size(); ++k) {
            double v = 0;
            numeric = numeric && number(items[k], v);
            allEqual = allEqual && (numeric ? v == first : items[k] == items.front());
        }
        if (allEqual && items.size() > 1) {
            message = MSG_TG_FACTOR_LEVELS_UNIQUE;
            return false;
        }
        if (numeric) {
            f.m_strLevelValues = texts[i];
        } else {
            std::string quoted;
            for (const std::string& item : items)
                quoted.append(quoted.empty() ? "" : " ").append("\"").append(item).append("\"");
            f.m_strLevelValues = quoted;
        }
        f.m_i4Column = static_cast<INT4>(i) + 1;
    }
    return true;
}

} // namespace taguchi
