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

    std::vector<host::MessageBoxRequest> boxes;
    std::vector<uint32_t> beeps;
    std::deque<int> answers;
};

} // namespace ksxtest
