// The message of the exception that an action throws, or an empty text when it throws none.
#pragma once
#include <exception>
#include <functional>
#include <string>

inline std::string thrownText(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}
