#include "session/history.h"

#include "host/sys/disk_names.h"

#include "host/text/cp1252.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

bool g_bAfterRetrieve = false;

namespace {

constinit ProjectSavedStateHooks g_projectHooks;

bool projectIsSaved() {
    return g_projectHooks.isSaved != nullptr && g_projectHooks.isSaved();
}

constexpr INT4 kMaxHistoryLine = 512;

bool startsWith(const std::string& text, const char* word) {
    return text.compare(0, std::char_traits<char>::length(word), word) == 0;
}

// While the project is unchanged since it was saved or opened, a line that only retrieves
// (RETR, NEW, or PROJ right after them) or ends the session keeps it so; any other marks it
// changed.
void classifyForSavedState(const std::string& line) {
    if (!projectIsSaved())
        return;
    const std::size_t first = line.find_first_not_of(" \t");
    std::string word = (first == std::string::npos ? std::string() : line.substr(first)) + ' ';
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (startsWith(word, "STOP") || startsWith(word, "REST")) {
        g_bAfterRetrieve = false;
    } else if (g_bAfterRetrieve && startsWith(word, "PROJ")) {
        g_bAfterRetrieve = false;
    } else if (startsWith(word, "RETR") || startsWith(word, "NEW")) {
        g_bAfterRetrieve = true;
    } else {
        g_bAfterRetrieve = false;
        if (g_projectHooks.markChanged != nullptr)
            g_projectHooks.markChanged();
    }
}

CmHistory s_history;

} // namespace

void mSetProjectSavedStateHooks(const ProjectSavedStateHooks& hooks) {
    g_projectHooks = hooks;
}

CmHistory::CmHistory() = default;

void CmHistory::append(std::string line) {
    // A session of many thousand commands (a long batch run) keeps only the recent ones.
    if (m_lines.size() >= static_cast<std::size_t>(kMaxLines))
        m_lines.pop_front();
    m_lines.push_back(std::move(line));
    showInListPane();
}

void CmHistory::mAddLine(const std::string& line) {
    if (line.empty())
        return;
    append(line);
    classifyForSavedState(line);
}

void CmHistory::mAddNote(const std::string& line) {
    if (!line.empty())
        append(line);
}

void CmHistory::mGetLine(INT4 index, std::string& line) const {
    line.clear();
    if (index >= 0 && index < mGetCount())
        line = m_lines[static_cast<std::size_t>(index)];
}

INT4 CmHistory::mGetLineLength(INT4 index) const {
    return index >= 0 && index < mGetCount()
               ? static_cast<INT4>(m_lines[static_cast<std::size_t>(index)].size())
               : 0;
}

void CmHistory::mGetText(std::string& text) const {
    text.clear();
    for (const std::string& line : m_lines) {
        text += line;
        text += "\r\n";
    }
}

void CmHistory::mSetText(const std::string& text) {
    mClear();
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        if (end > at)
            append(text.substr(at, end - at));
        at = end + 1;
    }
}

void CmHistory::mClear() {
    m_lines = {};
    showInListPane();
}

void CmHistory::mDeleteLines(std::vector<INT4> selected) {
    // From the last selected to the first, so that earlier indices stay valid.
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        if (*it >= 0 && *it < mGetCount())
            m_lines.erase(m_lines.begin() + *it);
    showInListPane();
}

bool CmHistory::mSaveToFile(const std::vector<INT4>& selected, const std::string& path) const {
    std::vector<const std::string*> lines;
    if (selected.empty()) {
        for (const std::string& line : m_lines)
            lines.push_back(&line);
    } else {
        for (const INT4 index : selected)
            if (index >= 0 && index < mGetCount())
                lines.push_back(&m_lines[static_cast<std::size_t>(index)]);
    }
    if (lines.empty()) {
        mQueueMessage(MSG_NO_LINES_TO_SAVE, ERROR_MSG);
        return false;
    }
    std::FILE* file = std::fopen(host::diskPath(path).c_str(), "wb");
    if (file == nullptr) {
        mQueueMessage(MSG_CANNOT_OPEN_FOR_WRITING, ERROR_MSG);
        return false;
    }
    for (const std::string* line : lines) {
        const std::string utf8 = host::cp1252ToUtf8(*line);
        if (std::fwrite(utf8.data(), 1, utf8.size(), file) != utf8.size() ||
            std::fwrite("\n", 1, 1, file) != 1) {
            mQueueMessage(MSG_WRITE_ERROR, ERROR_MSG);
            std::fclose(file);
            return false;
        }
    }
    if (std::fclose(file) != 0) {
        mQueueMessage(MSG_CLOSE_WRITE_ERROR, ERROR_MSG);
        return false;
    }
    return true;
}

CmHistory& mHistory() {
    return s_history;
}

void mResetHistory() {
    s_history.mClear();
    g_bAfterRetrieve = false;
}

void mAddHistoryLine(const char* text, const INT4& length) {
    if (text == nullptr || length <= 0)
        return;
    INT4 used = std::min(length, kMaxHistoryLine);
    while (used > 0 && text[used - 1] == ' ')
        --used;
    s_history.mAddLine(std::string(text, static_cast<std::size_t>(used)));
}
