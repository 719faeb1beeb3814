// The clipboard: an in-process store of data by format. Standard formats have their fixed ids;
// registered formats get ids from 0xC000 up, the same id for the same name (ignoring case).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace host::clipboard {

using Format = uint32_t;
inline constexpr Format CF_TEXT = 1;
inline constexpr Format CF_BITMAP = 2;
inline constexpr Format CF_METAFILEPICT = 3;
inline constexpr Format CF_ENHMETAFILE = 14;

Format registerFormat(const std::string& name);
std::string formatName(Format format); // empty for an unknown id

// Empties the clipboard (the start of every copy), then puts data of one or more formats.
void empty();
void setData(Format format, std::string bytes);
bool hasData(Format format);
// False when the clipboard holds nothing of that format.
bool getData(Format format, std::string& out);
// A number that grows with every change of the clipboard (an emptying, data set), by which a
// copy of the same data again is told from data that stayed.
uint32_t changes();

// A data object: renderings of one thing in several formats, in the order they were set. The
// object owns what is set into it (a format set again replaces its rendering in place).
class DataObject {
public:
    void setData(Format format, std::string bytes);
    bool getData(Format format, std::string& out) const;
    bool hasData(Format format) const;
    std::vector<Format> formats() const;

private:
    std::vector<std::pair<Format, std::string>> renderings;
};

// Puts every rendering of the object on the clipboard at once (after emptying it); the clipboard
// keeps them after the object is gone.
void setDataObject(const DataObject& object);

void reset(); // tests: no data, no registered formats

} // namespace host::clipboard
