// Saving the session window as a text or rich-text file.
#include "host/resource/strings.h"
#include "host/sys/paths.h"
#include "host/sys/safe_file.h"
#include "host/text/cp1252.h"
#include "host/win/file_dialog.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "session/line_store.h"

#include <algorithm>
#include <cerrno>
#include <strings.h>

namespace {

constexpr std::size_t kMaxWrittenLine = 510;
constexpr INT4 kToEnd = 0x3FFFFFFF; // a column past every line's end

} // namespace

bool CmSession::mIsRichTextName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    return strncasecmp(path.c_str() + dot + 1, "RTF", 3) == 0;
}

std::string CmSession::mPlainText() const {
    std::string out;
    auto piece = [&](INT4 line, INT4 from, INT4 to) {
        const std::string& text = m_lines[static_cast<std::size_t>(line)].text;
        const INT4 length = static_cast<INT4>(text.size());
        from = std::clamp(from, 0, length);
        to = std::clamp(to, from, length);
        out.append(text, static_cast<std::size_t>(from),
                   std::min<std::size_t>(static_cast<std::size_t>(to - from), kMaxWrittenLine));
        out += "\r\n";
    };
    const SessionSelection& s = m_selection;
    if (s.mode == SELECT_NONE) {
        for (INT4 i = 0; i < lineCount(); ++i)
            piece(i, 0, kToEnd);
        return out;
    }
    for (INT4 i = s.firstLine; i <= s.lastLine && i < lineCount(); ++i) {
        if (s.mode == SELECT_STREAM)
            piece(i, i == s.firstLine ? s.firstColumn : 0, i == s.lastLine ? s.lastColumn : kToEnd);
        else if (s.mode == SELECT_COLUMNS)
            piece(i, s.firstColumn, s.lastColumn);
        else
            piece(i, 0, kToEnd);
    }
    return out;
}

INT4 CmSession::mSaveTo(const std::string& path) {
    if (mIsRichTextName(path))
        return mWriteRtf(0, path) ? 1 : 0;
    // The whole file is made first and then takes the old one's place in one step; it is a text
    // file of this system: UTF-8, each line ended by a line feed.
    std::string text = mPlainText();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            text[kept++] = text[i];
    text.resize(kept);
    const int error = host::replaceFile(path, host::cp1252ToUtf8(text));
    if (error != 0) {
        // A file that cannot be created is reported as such; anything later as a write error.
        mQueueMessage(error == ENOENT || error == EACCES || error == EROFS || error == EISDIR ||
                              error == ENOTDIR
                          ? MSG_CANNOT_OPEN_FOR_WRITING
                          : MSG_WRITE_ERROR,
                      ERROR_MSG);
        return 0;
    }
    return 1;
}

INT4 CmSession::mSaveAs() {
    std::string filter;
    if (!host::loadString(STR_SESSION_SAVE_FILTER, filter))
        return 0;
    host::FileDialogRequest request;
    request.save = true;
    request.filter = filter;
    request.defaultExtension = "TXT";
    request.initialFolder = host::currentFolder();
    request.overwritePrompt = true;
    request.helpContext = 13940;
    const std::optional<std::string> chosen = host::showFileDialog(request);
    if (!chosen)
        return 0;
    return mSaveTo(*chosen);
}
