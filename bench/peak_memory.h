// The most memory a step of a benchmark holds beyond what the process held before it: the
// high-water mark of the resident set is reset to the present resident set before the step and
// read after it (Linux: /proc/self/clear_refs and /proc/self/status).
#pragma once
#include <fstream>
#include <string>

namespace bench {

// A field of the process's status ("VmRSS", "VmHWM") in MiB; -1 when it cannot be read.
inline double statusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return -1.0;
}

class PeakMemory {
public:
    // Resets the high-water mark and notes the resident set.
    void start() {
        std::ofstream("/proc/self/clear_refs") << "5";
        before_ = statusMegabytes("VmRSS");
    }
    // MiB held at most since start() beyond the resident set then.
    double extraMegabytes() const { return statusMegabytes("VmHWM") - before_; }

private:
    double before_ = 0.0;
};

} // namespace bench
