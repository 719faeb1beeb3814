// A word of the command dictionary's tables without the blanks that pad it to its field.
#pragma once
#include <string>

inline std::string trimmed(const char* word) {
    std::string w(word);
    while (!w.empty() && w.back() == ' ')
        w.pop_back();
    return w;
}
