// Fixture of the analysis-of-variance command tests: a session in process with the one-way and
// two-way commands and the data commands (LET for text columns).
#pragma once
#include "commands/command_registration.h"
#include "support/command_session.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace ksxtest {

// The first line of `lines` from index `from` on that starts with `prefix`; -1 when none.
inline int findLine(const std::vector<std::string>& lines, const std::string& prefix, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<std::size_t>(i)].rfind(prefix, 0) == 0)
            return i;
    return -1;
}

// The numbers of a line after its first `skip` characters ("*" read as NaN).
inline std::vector<double> numbers(const std::string& line, std::size_t skip) {
    std::istringstream in(line.size() > skip ? line.substr(skip) : std::string());
    std::vector<double> out;
    std::string word;
    while (in >> word) {
        if (word == "*") {
            out.push_back(std::nan(""));
            continue;
        }
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        if (end != word.c_str() && *end == '\0')
            out.push_back(v);
    }
    return out;
}

// The numbers of the first line starting with `prefix` after the line starting with `section`.
inline std::vector<double> valuesAfter(const std::vector<std::string>& lines, const std::string& section,
                                       const std::string& prefix, std::size_t skip) {
    const int s = findLine(lines, section);
    const int at = s < 0 ? -1 : findLine(lines, prefix, s);
    return at < 0 ? std::vector<double>{} : numbers(lines[static_cast<std::size_t>(at)], skip);
}

class AnovaSessionTest : public CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterDataCommands();
        mRegisterAnovaCommands();
    }

    // Column c of text values, typed as LET lines.
    void setTextColumn(INT4 c, const std::vector<std::string>& values) {
        std::vector<std::string> lines;
        for (std::size_t r = 0; r < values.size(); ++r)
            lines.push_back("LET C" + std::to_string(c) + "(" + std::to_string(r + 1) + ") = \"" + values[r] +
                            "\"");
        run(lines);
    }
};

} // namespace ksxtest
