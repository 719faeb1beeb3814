#include "data/calc/calculator_functions.h"

#include <algorithm>

namespace {

using Args = std::vector<std::string>;

const Args kNumber{"number"};
const Args kRows{"number", "number", "..."};

std::vector<CalcCategory> categories(char decimal) {
    std::string pi = "pi (3%c141...)", e = "e (2%c718...)";
    for (std::string* s : {&pi, &e})
        s->replace(s->find("%c"), 2, 1, decimal);
    std::vector<CalcCategory> c;
    c.push_back({"Arithmetic",
                 {{"Absolute value", "ABSO", kNumber, ""},
                  {"Square root", "SQRT", kNumber, ""},
                  {"Signs", "SIGN", kNumber, ""},
                  {"Partial sums", "PARS", kNumber, ""},
                  {"Partial products", "PARP", kNumber, ""},
                  {"Round", "ROUND", {"number", "num_digits"}, ""},
                  {"Ceiling", "CEIL", {"number", "num_digits"}, ""},
                  {"Floor", "FLOOR", {"number", "num_digits"}, ""},
                  {"Gamma function", "GAMMA", {"shape"}, ""},
                  {"Log gamma", "LNGAMMA", {"shape"}, ""},
                  {"Incomplete gamma", "IGAMMA", {"limit", "shape"}, ""},
                  {"Transform count", "FTC", {"count"}, ""},
                  {"Transform proportion", "FTP", {"trials", "successes"}, ""}}});
    c.push_back(
        {"Column functions",
         {{"Lag", "LAG", kNumber, ""}, {"Rank", "RANK", kNumber, ""}, {"Sort", "SORT", {"column"}, ""}}});
    c.push_back({"Date/Time",
                 {{"Current time", "CTIME()", {}, ""},
                  {"Now", "NOW()", {}, ""},
                  {"Today", "TODAY()", {}, ""},
                  {"When (from text)", "WHEN", {"text"}, ""},
                  {"When (from value)", "WHEN", {"value"}, ""},
                  {"Date (from text)", "DATE", {"text"}, ""},
                  {"Date (from value)", "DATE", {"value"}, ""},
                  {"Time (from text)", "TIME", {"text"}, ""},
                  {"Time (from value)", "TIME", {"value"}, ""}}});
    c.push_back({"Logarithm",
                 {{"Log 10", "LOGT", kNumber, ""},
                  {"Antilog", "ANTILOG", kNumber, ""},
                  {"Natural log", "LOGE", kNumber, ""},
                  {"Exponentiate", "EXPO", kNumber, ""}}});
    c.push_back({"Statistics",
                 {{"Sum", "SUM", kNumber, ""},
                  {"Mean", "MEAN", kNumber, ""},
                  {"Std. dev.", "STDEV", kNumber, ""},
                  {"Minimum", "MIN", kNumber, ""},
                  {"Maximum", "MAX", kNumber, ""},
                  {"Median", "MEDI", kNumber, ""},
                  {"Sum of sq.", "SSQ", kNumber, " ( uncorrected ) "},
                  {"Normal scores", "NSCOR", kNumber, ""},
                  {"N total", "COUNT", kNumber, ""},
                  {"N nonmissing", "N", kNumber, ""},
                  {"N missing", "NMISS", kNumber, ""}}});
    c.push_back({"Trigonometry",
                 {{"Sine", "SIN", {"angle_in_radians"}, ""},
                  {"Cosine", "COS", {"angle_in_radians"}, ""},
                  {"Tangent", "TAN", {"angle_in_radians"}, ""},
                  {"Arcsine", "ASIN", kNumber, ""},
                  {"Arccosine", "ACOS", kNumber, ""},
                  {"Arctangent", "ATAN", kNumber, ""},
                  {"Degrees", "DEGREES", {"angle_in_radians"}, ""},
                  {"Radians", "RADIANS", {"angle_in_degrees"}, ""}}});
    c.push_back({"Row Statistics",
                 {{"Sum", "RSUM", kRows, ""},
                  {"Mean", "RMEAN", kRows, ""},
                  {"Std. dev.", "RSTDEV", kRows, ""},
                  {"Minimum", "RMIN", kRows, ""},
                  {"Maximum", "RMAX", kRows, ""},
                  {"Median", "RMEDIAN", kRows, ""},
                  {"Range", "RRANGE", kRows, ""},
                  {"Sum of sq.", "RSSQ", kRows, ""},
                  {"N total", "RCOUNT", kRows, ""},
                  {"N nonmissing", "RN", kRows, ""},
                  {"N missing", "RNMISS", kRows, ""}}});
    c.push_back(
        {"Constants", {{pi, "PI()", {}, ""}, {e, "E()", {}, ""}, {"Missing data code", "MISS()", {}, ""}}});
    return c;
}

// "All functions" in its own order; a "(rows)" entry is the row statistic of that name.
constexpr const char* kAllOrder[] = {"Absolute value",
                                     "Antilog",
                                     "Arcsine",
                                     "Arccosine",
                                     "Arctangent",
                                     "Ceiling",
                                     "Cosine",
                                     "Current time",
                                     "Date (from text)",
                                     "Date (from value)",
                                     "Degrees",
                                     "e",
                                     "Exponentiate",
                                     "Floor",
                                     "Gamma function",
                                     "Incomplete gamma",
                                     "Lag",
                                     "Log gamma",
                                     "Log 10",
                                     "Maximum",
                                     "Maximum (rows)",
                                     "Mean",
                                     "Mean (rows)",
                                     "Median",
                                     "Median (rows)",
                                     "Minimum",
                                     "Minimum (rows)",
                                     "Missing data code",
                                     "Natural log",
                                     "Normal scores",
                                     "Now",
                                     "N missing",
                                     "N missing (rows)",
                                     "N nonmissing",
                                     "N nonmissing (rows)",
                                     "N total",
                                     "N total (rows)",
                                     "Partial products",
                                     "Partial sums",
                                     "pi",
                                     "Radians",
                                     "Range (rows)",
                                     "Rank",
                                     "Round",
                                     "Signs",
                                     "Sine",
                                     "Sort",
                                     "Square root",
                                     "Std. dev.",
                                     "Std. dev. (rows)",
                                     "Sum",
                                     "Sum (rows)",
                                     "Sum of sq.",
                                     "Sum of sq. (rows)",
                                     "Tangent",
                                     "Today",
                                     "Time (from text)",
                                     "Time (from value)",
                                     "Transform count",
                                     "Transform proportion",
                                     "When (from text)",
                                     "When (from value)"};

const CalcFunction* find(const std::vector<CalcCategory>& c, const std::string& description) {
    const std::string rows = " (rows)";
    const bool row = description.size() > rows.size() &&
                     description.compare(description.size() - rows.size(), rows.size(), rows) == 0;
    const std::string base = row ? description.substr(0, description.size() - rows.size()) : description;
    for (const CalcCategory& category : c) {
        if ((category.name == "Row Statistics") != row)
            continue;
        for (const CalcFunction& f : category.functions)
            if (f.description == base || (base.size() <= 2 && f.description.rfind(base + " (", 0) == 0))
                return &f;
    }
    return nullptr;
}

} // namespace

std::vector<CalcCategory> mBuildLetFunctionTable(char outputDecimal) {
    std::vector<CalcCategory> c = categories(outputDecimal);
    CalcCategory all{"All functions", {}};
    for (const char* description : kAllOrder) {
        if (const CalcFunction* f = find(c, description)) {
            all.functions.push_back(*f);
            std::string shown = description;
            // The list shows this one entry without the blank before "(rows)".
            if (shown == "N nonmissing (rows)")
                shown = "N nonmissing(rows)";
            if (shown.find(" (rows)") != std::string::npos || shown == "N nonmissing(rows)")
                all.functions.back().description = shown;
        }
    }
    c.insert(c.begin(), std::move(all));
    return c;
}

std::string mFunctionInsertText(const CalcFunction& f, char listSeparator, const std::string& firstArgument,
                                int& argStart, int& argLength) {
    argStart = 0;
    argLength = 0;
    if (f.args.empty())
        return f.name;
    std::string text = f.name + "(";
    for (std::size_t i = 0; i < f.args.size(); ++i) {
        if (i > 0)
            text += listSeparator;
        std::string arg = f.args[i] == "text" ? "\"text\"" : f.args[i];
        if (i == 0 && !firstArgument.empty())
            arg = firstArgument;
        if (i == 0) {
            argStart = static_cast<int>(text.size());
            argLength = static_cast<int>(arg.size());
        }
        text += arg;
    }
    return text + ")";
}

std::string mFunctionDescriptionLine(const CalcFunction& f, char listSeparator) {
    std::string text = f.name;
    if (!f.args.empty()) {
        text += "(";
        for (std::size_t i = 0; i < f.args.size(); ++i) {
            if (i > 0)
                text += listSeparator;
            text += f.args[i] == "value" ? "column_or_constant" : f.args[i];
        }
        text += ")";
    }
    return text + f.note;
}
