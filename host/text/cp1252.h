// Conversion between the system's internal single-byte text (Windows-1252) and UTF-8,
// used at the edges: terminal, text files, the authored resource sources.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace host {

// Windows-1252 bytes to UTF-8. The five bytes Windows-1252 leaves undefined map to U+FFFD.
std::string cp1252ToUtf8(std::string_view text);

// UTF-8 to Windows-1252. Characters that have no Windows-1252 byte (and malformed UTF-8)
// become `replacement`; when `replacement` is 0 the conversion fails instead. Every character so
// replaced is counted (see takeReplacedCharacters) unless `counted` is false.
std::optional<std::string> utf8ToCp1252(std::string_view text, char replacement = '?', bool counted = true);

// The number of characters replaced by conversions into Windows-1252 since the count was last
// taken; the count starts again at 0. Every text that enters the program's own text from
// outside (typed, pasted, read from a file, a database or the window toolkit) comes through
// utf8ToCp1252, so that the loss is told to the user once per command.
int takeReplacedCharacters();

// While it lives, the characters replaced are those of one source (a file a reader goes over
// several times, in passes): they count only the first time the source is read before the count
// is next taken.
class ReplacedCharacterSource {
public:
    explicit ReplacedCharacterSource(std::string source);
    ~ReplacedCharacterSource();
    ReplacedCharacterSource(const ReplacedCharacterSource&) = delete;
    ReplacedCharacterSource& operator=(const ReplacedCharacterSource&) = delete;

private:
    std::string m_source;
    int m_before = 0;
};

} // namespace host
