// Test fixture helper: records the message boxes and sounds shown while it lives and answers
// boxes from a script (then with each box's first button).
#pragma once
#include "host/win/msgbox.h"

#include <deque>
#include <string>
#include <vector>

namespace ksxtest {

class BoxRecorder {
public:
    BoxRecorder() {
        host::setMessageBoxResponder([this](const host::MessageBoxRequest& box) {
            boxes.push_back(box);
            if (!answers.empty()) {
                int a = answers.front();
                answers.pop_front();
                return a;
            }
            return host::defaultAnswer(box.type);
        });
        host::setBeepResponder([this](uint32_t type) { beeps.push_back(type); });
    }
    ~BoxRecorder() {
        host::setMessageBoxResponder({});
        host::setBeepResponder({});
    }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    // The expressions of the assertion boxes shown, in order.
    std::vector<std::string> assertions() const {
        std::vector<std::string> out;
        const std::string head = "Assertion Failure on:\n\n";
        for (const auto& box : boxes) {
            if (box.text.rfind(head, 0) != 0)
                continue;
            const std::size_t end = box.text.find("\n\nModule", head.size());
            out.push_back(box.text.substr(head.size(), end - head.size()));
        }
        return out;
    }

    std::vector<host::MessageBoxRequest> boxes;
    std::vector<uint32_t> beeps;
    std::deque<int> answers;
};

} // namespace ksxtest
