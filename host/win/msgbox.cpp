#include "host/win/msgbox.h"

#include "host/text/cp1252.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace host {
namespace {

MessageBoxResponder& boxResponder() {
    static MessageBoxResponder r;
    return r;
}
BeepResponder& beepResponder() {
    static BeepResponder r;
    return r;
}

struct Choice {
    char key;
    const char* label;
    int answer;
};

std::vector<Choice> choicesFor(unsigned type) {
    switch (type & 0xF) {
    case MB_OKCANCEL:
        return {{'o', "OK", IDOK}, {'c', "Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{'a', "Abort", IDABORT}, {'r', "Retry", IDRETRY}, {'i', "Ignore", IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{'y', "Yes", IDYES}, {'n', "No", IDNO}, {'c', "Cancel", IDCANCEL}};
    case MB_YESNO:
        return {{'y', "Yes", IDYES}, {'n', "No", IDNO}};
    case MB_RETRYCANCEL:
        return {{'r', "Retry", IDRETRY}, {'c', "Cancel", IDCANCEL}};
    default:
        return {{'o', "OK", IDOK}};
    }
}

// The console form: the box goes to standard error; a question is asked on the controlling
// terminal when there is one (standard input carries the session's commands), else the box
// takes its default button.
int terminalBox(const MessageBoxRequest& box) {
    std::string caption = cp1252ToUtf8(box.caption);
    std::fprintf(stderr, "\n[%s]\n%s\n", caption.c_str(), cp1252ToUtf8(box.text).c_str());
    auto choices = choicesFor(box.type);
    if (choices.size() == 1)
        return choices[0].answer;
    FILE* tty = std::fopen("/dev/tty", "r+");
    if (!tty)
        return defaultAnswer(box.type);
    int answer = 0;
    while (answer == 0) {
        for (auto& c : choices)
            std::fprintf(tty, "(%c)%s ", c.key, c.label + 1);
        std::fprintf(tty, "? ");
        std::fflush(tty);
        char line[64];
        if (!std::fgets(line, sizeof line, tty)) {
            answer = defaultAnswer(box.type);
            break;
        }
        for (auto& c : choices)
            if (std::tolower(static_cast<unsigned char>(line[0])) == c.key)
                answer = c.answer;
    }
    std::fclose(tty);
    return answer;
}

} // namespace

void setMessageBoxResponder(MessageBoxResponder responder) {
    boxResponder() = std::move(responder);
}
void setBeepResponder(BeepResponder responder) {
    beepResponder() = std::move(responder);
}

int defaultAnswer(unsigned type) {
    const auto choices = choicesFor(type);
    return (type & MB_DEFBUTTON2) != 0 && choices.size() > 1 ? choices[1].answer : choices.front().answer;
}

int showMessageBox(WindowId owner, const std::string& text, const std::string& caption, unsigned type) {
    MessageBoxRequest box{owner, text, caption, type};
    if (boxResponder())
        return boxResponder()(box);
    return terminalBox(box);
}

void messageBeep(uint32_t type) {
    if (beepResponder())
        beepResponder()(type);
}

} // namespace host
