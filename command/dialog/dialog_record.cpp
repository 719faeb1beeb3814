#include "command/dialog/dialog_record.h"

#include "host/sys/disk_names.h"

#include <cctype>

#include "base/assert.h"
#include "base/engine_text.h"
#include "base/is_number.h"
#include "host/bytes/little_endian.h"
#include "host/sys/paths.h"
#include "host/win/msgbox.h"
#include "messages/message_ids.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

uint32_t le32(std::string_view bytes, std::size_t at) {
    return host::le::getU32(bytes.data() + at);
}

uint16_t le16(std::string_view bytes, std::size_t at) {
    return host::le::getU16(bytes.data() + at);
}

uint8_t byteOf(const std::vector<uint16_t>& words, std::size_t b) {
    const uint16_t word = words[b / 2];
    return static_cast<uint8_t>(b % 2 == 0 ? (word & 0xFF) : (word >> 8));
}

// Checks a record's words; every index and offset is proved inside the record before it is used.
class Checker {
public:
    explicit Checker(const std::vector<uint16_t>& words) : w_(words) {}
    std::string run();

private:
    int size() const { return static_cast<int>(w_.size()); }
    int at(int i) const { return static_cast<int16_t>(w_[static_cast<std::size_t>(i)]); }
    // True when words [first, first + count) lie inside the record.
    bool inside(int first, int count) const { return first >= 0 && count >= 0 && first <= size() - count; }
    bool element(int index) const { return index >= 0 && index < elements_; }
    bool box(int number) const { return number >= 0 && number < boxes_; }
    bool text(int offset) const;
    std::string checkElement(int index);
    std::string checkBox(int number);
    std::string checkSpecial(int e, int subkind);
    std::string checkIndexList(int first, int count, const char* what);

    const std::vector<uint16_t>& w_;
    int elements_ = 0;
    int boxes_ = 0;
    int poolByte_ = 0;
    int poolLength_ = 0;
};

bool Checker::text(int offset) const {
    if (offset < 0 || offset >= poolLength_)
        return false;
    for (int b = poolByte_ + offset; b < poolByte_ + poolLength_; ++b)
        if (byteOf(w_, static_cast<std::size_t>(b)) == 0)
            return true;
    return false;
}

std::string Checker::checkIndexList(int first, int count, const char* what) {
    if (count < 0 || !inside(first, count))
        return std::string(what) + " outside the record";
    for (int i = 0; i < count; ++i)
        if (!element(at(first + i)))
            return std::string(what) + " names no element";
    return {};
}

std::string Checker::checkElement(int index) {
    const int e = at(at(kHdrElements) + 1 + index);
    if (!inside(e, kElementCommonWords))
        return "element record outside the record";
    const int controller = at(e + 6);
    if (controller != -1 && controller != -2 && !element(controller))
        return "controller names no element";
    const int subkind = at(e + 1);
    // The last word each kind reads, and the text words among them.
    auto needs = [&](int last) { return inside(e, last + 1); };
    auto textAt = [&](int word) { return text(at(e + word)); };
    switch (at(e)) {
    case kElemCheckBox: {
        if (subkind == 4) {
            // A group: the count, the members, then the checked and unchecked texts.
            if (!needs(7))
                return "check box group";
            const int m = at(e + 7);
            if (m < 0 || !needs(9 + m) || !textAt(8 + m) || !textAt(9 + m))
                return "check box group";
            for (int i = 0; i < m; ++i)
                if (!element(at(e + 8 + i)))
                    return "check box group member";
            return {};
        }
        if (!needs(9) || !textAt(7) || !textAt(8) || !textAt(9))
            return "check box texts";
        if (subkind >= 1 && subkind <= 3) {
            // Storing boxes: five operands of the count formula in words 10, 12, ... 18.
            if (!needs(18))
                return "storing check box";
            for (int word = 10; word <= 18; word += 2) {
                const int operand = at(e + word);
                if ((operand >= 0 && !element(operand)) || (operand <= -30000 && !element(-30000 - operand)))
                    return "count formula operand";
            }
        }
        return {};
    }
    case kElemRadioButton:
        if (subkind == 1) {
            if (!needs(9) || !element(at(e + 8)) || !element(at(e + 9)) || at(e + 8) > at(e + 9))
                return "radio group range";
            return {};
        }
        if (!needs(10) || !textAt(8) || !textAt(9))
            return "radio button texts";
        return {};
    case kElemTextBox:
        if (!needs(29))
            return "text box record";
        for (int word : {27, 28, 29})
            if (!textAt(word))
                return "text box text";
        return {};
    case kElemListBox:
        return {};
    case kElemSpecial:
        return checkSpecial(e, subkind);
    case kElemPushButton:
        if (!needs(8) || !textAt(8))
            return "push button label";
        if (subkind == 3 && !box(at(e + 7)))
            return "push button opens no box";
        if (subkind == 5 && !element(at(e + 6)))
            return "push button names no table";
        if (subkind == 6 && !element(at(e + 7)))
            return "push button names no table";
        return {};
    case kElemPopup: {
        // Shown items from word 9, their command texts after them, then the prefix and suffix.
        if (!needs(8))
            return "drop-down record";
        const int items = at(e + 7);
        if (items < 0 || items > 1000 || !needs(10 + 2 * items) || !textAt(8))
            return "drop-down items";
        for (int word = 9; word <= 10 + 2 * items; ++word)
            if (!textAt(word))
                return "drop-down item text";
        return {};
    }
    case kElemStaticText:
        if (!needs(10) || !textAt(10))
            return "static text";
        return {};
    case kElemMenuButton: {
        if (!needs(10) || !textAt(7))
            return "menu button record";
        const int items = at(e + 8), texts = e + at(e + 9), boxes = e + at(e + 10);
        if (items < 0 || !inside(texts, items) || !inside(boxes, items))
            return "menu button lists";
        for (int i = 0; i < items; ++i)
            if (!text(at(texts + i)) || !box(at(boxes + i)))
                return "menu button item";
        return {};
    }
    case kElemTable:
        if (!needs(8) || !textAt(8))
            return "table label";
        return {};
    default:
        return "unknown element kind";
    }
}

std::string Checker::checkSpecial(int e, int subkind) {
    auto needs = [&](int last) { return inside(e, last + 1); };
    auto list = [&](int countWord) -> std::string {
        if (!needs(countWord))
            return "special element list";
        return checkIndexList(e + countWord + 1, at(e + countWord), "special element list");
    };
    switch (subkind) {
    case 0:
    case 1:
        return needs(7) && element(at(e + 7)) ? std::string() : "special element text box";
    case 2:
    case 14:
        return needs(7) && text(at(e + 7)) ? std::string() : "special element text";
    case 3:
    case 6:
        if (!needs(7) || !element(at(e + 7)))
            return "special element";
        return list(8);
    case 4:
        return needs(10) && text(at(e + 9)) && text(at(e + 10)) ? std::string() : "file-name element";
    case 8:
    case 11:
        return list(7);
    case 15:
        return needs(7) && element(at(e + 7)) ? std::string() : "time-scale element";
    case 13: {
        if (!needs(8) || !text(at(e + 7)))
            return "temporary-column element";
        const int count = at(e + 8);
        if ((count >= 0 && !element(count)) || (count <= -30000 && !element(-30000 - count)))
            return "temporary-column count";
        return {};
    }
    default:
        return {};
    }
}

std::string Checker::checkBox(int number) {
    const int b = at(at(kHdrBoxes) + number);
    if (!inside(b, kBoxWords))
        return "box record outside the record";
    const int first = at(b + 4), last = at(b + 5);
    // A box without elements gives first above last; otherwise both name elements.
    if (first <= last && (!element(first) || !element(last)))
        return "box elements";
    if (!text(at(b + 9)))
        return "box title";
    int g = at(b + 10);
    const int groups = at(b + 11);
    if (groups < 0)
        return "group count";
    for (int i = 0; i < groups; ++i) {
        if (!inside(g, 1))
            return "group list outside the record";
        const int n = at(g);
        if (std::string why = checkIndexList(g + 1, n, "group"); !why.empty())
            return why;
        g += 1 + n;
    }
    return {};
}

std::string Checker::run() {
    if (size() < kHdrWords)
        return "record shorter than its header";
    if (static_cast<std::size_t>(w_[kHdrSize]) != w_.size() * 2)
        return "size word differs from the record";
    const int table = at(kHdrElements);
    if (!inside(table, 1))
        return "element table outside the record";
    elements_ = at(table);
    if (elements_ < 0 || elements_ > kMaxDialogElements)
        return "element count";
    if (!inside(table + 1, elements_))
        return "element table outside the record";
    boxes_ = at(kHdrBoxCount);
    if (boxes_ < 1 || boxes_ > kMaxDialogBoxes)
        return "box count";
    if (!inside(at(kHdrBoxes), boxes_))
        return "box table outside the record";
    poolByte_ = at(kHdrTextPool) * 2;
    poolLength_ = at(kHdrTextPoolLength);
    if (at(kHdrTextPool) < 0 || poolLength_ < 0 || poolByte_ + poolLength_ > size() * 2)
        return "text pool outside the record";
    for (int i = 0; i < elements_; ++i)
        if (std::string why = checkElement(i); !why.empty())
            return why;
    for (int b = 0; b < boxes_; ++b)
        if (std::string why = checkBox(b); !why.empty())
            return why;
    const int tmpl = at(kHdrTemplate);
    if (!inside(tmpl, 1))
        return "command template outside the record";
    if (std::string why = checkIndexList(tmpl + 1, at(tmpl), "command template"); !why.empty())
        return why;
    int r = at(kHdrRelations);
    const int relations = at(kHdrRelationCount);
    if (relations < 0)
        return "relation count";
    for (int i = 0; i < relations; ++i) {
        if (!inside(r, 2))
            return "relation";
        // Kinds 101 to 108 relate tables to other elements; their words mix element indexes and
        // column numbers, which the table checks test when they read them.
        const bool tableRule = at(r) > 100 && at(r) <= 108;
        if (at(r) < 0 || (at(r) >= kRelationKinds && !tableRule))
            return "relation";
        if (tableRule) {
            if (at(r + 1) < 0 || !inside(r + 2, at(r + 1)))
                return "relation";
        } else if (std::string why = checkIndexList(r + 2, at(r + 1), "relation"); !why.empty()) {
            return why;
        }
        // A rule of kind 7 carries its label's text offset behind the list.
        r += 2 + at(r + 1) + (at(r) == 7 ? 1 : 0);
        if (!inside(r - 1, 1))
            return "relation";
    }
    for (int word : {kHdrChooserBox, kHdrEntryBox})
        if (!box(at(word)))
            return "chooser or entry box";
    const int defaults = at(kHdrDefaults);
    if (!inside(defaults, 1))
        return "default entry outside the record";
    const int entryBytes = static_cast<uint16_t>(at(defaults));
    if (defaults * 2 + entryBytes > size() * 2)
        return "default entry outside the record";
    std::vector<uint8_t> entry(static_cast<std::size_t>(entryBytes));
    for (int i = 0; i < entryBytes; ++i)
        entry[static_cast<std::size_t>(i)] = byteOf(w_, static_cast<std::size_t>(defaults * 2 + i));
    std::vector<bool> textBoxes(static_cast<std::size_t>(elements_));
    for (int i = 0; i < elements_; ++i)
        textBoxes[static_cast<std::size_t>(i)] = at(at(table + 1 + i)) == kElemTextBox;
    if (!mCheckValueEntry(entry, elements_, textBoxes))
        return "default entry";
    return {};
}

bool readWhole(const std::string& path, std::string& bytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(host::diskPath(path), error))
        return false;
    std::ifstream in(host::diskPath(path), std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

std::string CmDialogRecord::poolText(int offset) const {
    const std::size_t begin =
        static_cast<std::size_t>(word(kHdrTextPool)) * 2 + static_cast<std::size_t>(offset);
    std::string out;
    for (std::size_t b = begin; b < words_.size() * 2 && byteOf(words_, b) != 0; ++b)
        out += static_cast<char>(byteOf(words_, b));
    return out;
}

std::vector<uint8_t> CmDialogRecord::defaults() const {
    const std::size_t begin = static_cast<std::size_t>(word(kHdrDefaults)) * 2;
    const std::size_t bytes = words_.at(static_cast<std::size_t>(word(kHdrDefaults)));
    std::vector<uint8_t> out(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        out[i] = byteOf(words_, begin + i);
    return out;
}

std::vector<int> CmDialogRecord::commandTemplate() const {
    const int at = word(kHdrTemplate);
    std::vector<int> out;
    for (int i = 0; i < word(at); ++i)
        out.push_back(word(at + 1 + i));
    return out;
}

std::string CmDialogRecord::commandWord() const {
    for (const int element : commandTemplate()) {
        if (element < 0 || element >= elementCount())
            return {};
        std::string text;
        // A switch of the graphics mode that runs before the command is not its word.
        const bool switchesGraphics = elementWord(element, 0) == kElemSpecial &&
                                      (elementWord(element, 1) == 9 || elementWord(element, 1) == 10);
        if (switchesGraphics)
            continue;
        if (elementWord(element, 0) == kElemSpecial && elementWord(element, 1) == 2)
            text = elementWord(element, 7) >= 0 ? poolText(elementWord(element, 7)) : std::string{};
        else if (elementWord(element, 0) == kElemTextBox)
            text = elementWord(element, 27) >= 0 ? poolText(elementWord(element, 27)) : std::string{};
        else
            return {};
        std::size_t at = 0;
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        std::string word;
        for (; at < text.size() && (std::isalpha(static_cast<unsigned char>(text[at])) || text[at] == '%' ||
                                    (text[at] == '-' && !word.empty()));
             ++at)
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[at])));
        if (!word.empty())
            return word;
        // A text box whose prefix is only a separator does not start the command.
    }
    return {};
}

bool mCheckValueEntry(const std::vector<uint8_t>& bytes, int elementCount,
                      const std::vector<bool>& textBoxes) {
    if (elementCount < 0 || elementCount > kMaxDialogElements || bytes.size() < 2)
        return false;
    const std::size_t size = host::le::getU16(bytes.data());
    const std::size_t area = 2 + 2 * static_cast<std::size_t>(elementCount);
    if (size != bytes.size() || size < area)
        return false;
    for (int i = 0; i < elementCount && static_cast<std::size_t>(i) < textBoxes.size(); ++i) {
        if (!textBoxes[static_cast<std::size_t>(i)])
            continue;
        const std::size_t at = 2 + 2 * static_cast<std::size_t>(i);
        const std::size_t offset = host::le::getU16(&bytes[at]);
        std::size_t b = area + offset;
        while (b < size && bytes[b] != 0)
            ++b;
        if (b >= size)
            return false;
    }
    return true;
}

std::vector<uint8_t> mBuildValueEntry(const std::vector<int16_t>& values,
                                      const std::vector<std::string>& texts) {
    std::vector<uint8_t> entry(2 + 2 * values.size(), 0);
    std::vector<uint8_t> area{0};
    for (std::size_t i = 0; i < values.size(); ++i) {
        int16_t value = values[i];
        if (i < texts.size() && !texts[i].empty()) {
            value = static_cast<int16_t>(area.size());
            area.insert(area.end(), texts[i].begin(), texts[i].end());
            area.push_back(0);
        }
        entry[2 + 2 * i] = static_cast<uint8_t>(value & 0xFF);
        entry[3 + 2 * i] = static_cast<uint8_t>((value >> 8) & 0xFF);
    }
    entry.insert(entry.end(), area.begin(), area.end());
    if (entry.size() % 2 != 0)
        entry.push_back(0);
    entry[0] = static_cast<uint8_t>(entry.size() & 0xFF);
    entry[1] = static_cast<uint8_t>(entry.size() >> 8);
    return entry;
}

std::string mCheckDialogRecord(const std::vector<uint16_t>& words) {
    return Checker(words).run();
}

std::optional<std::vector<uint32_t>> mParseDialogIndex(std::string_view bytes) {
    if (bytes.size() < 4)
        return std::nullopt;
    const uint64_t count = le32(bytes, 0);
    if (4 + 4 * count > bytes.size())
        return std::nullopt;
    std::vector<uint32_t> offsets(static_cast<std::size_t>(count));
    for (std::size_t n = 0; n < offsets.size(); ++n)
        offsets[n] = le32(bytes, 4 + 4 * n);
    return offsets;
}

std::optional<CmDialogRecord> mParseDialogRecord(std::string_view definitions, uint32_t offset) {
    if (offset == 0xFFFFFFFFu || uint64_t{offset} + 2 > definitions.size())
        return std::nullopt;
    const std::size_t bytes = le16(definitions, offset);
    if (bytes % 2 != 0 || offset + bytes > definitions.size())
        return std::nullopt;
    std::vector<uint16_t> words(bytes / 2);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = le16(definitions, offset + 2 * i);
    if (!mCheckDialogRecord(words).empty())
        return std::nullopt;
    return CmDialogRecord(std::move(words));
}

void mConvertDecimalTexts(std::vector<uint8_t>& bytes, std::size_t begin, std::size_t end) {
    const char decimal = mGetInputDecimal();
    end = std::min(end, bytes.size());
    std::size_t b = begin;
    while (b < end) {
        if (bytes[b] == 0) {
            ++b;
            continue;
        }
        std::size_t stop = b;
        while (stop < end && bytes[stop] != 0)
            ++stop;
        std::string text(bytes.begin() + static_cast<std::ptrdiff_t>(b),
                         bytes.begin() + static_cast<std::ptrdiff_t>(stop));
        const std::size_t point = text.find('.');
        const bool comma = text.find(',') != std::string::npos;
        double value = 0;
        if (decimal != '.' && point != std::string::npos && !(comma && decimal == ',') &&
            mIsNumber(text.c_str(), &value, nullptr, false, false))
            bytes[b + point] = static_cast<uint8_t>(decimal);
        b = stop;
    }
}

void mConvertRecordDecimals(CmDialogRecord& record) {
    std::vector<uint16_t>& words = record.words();
    std::vector<uint8_t> bytes(words.size() * 2);
    for (std::size_t i = 0; i < words.size(); ++i) {
        bytes[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
    }
    const std::size_t entry = static_cast<std::size_t>(record.word(kHdrDefaults)) * 2;
    const std::size_t area = entry + 2 + 2 * static_cast<std::size_t>(record.elementCount());
    const std::size_t pool = static_cast<std::size_t>(record.word(kHdrTextPool)) * 2;
    mConvertDecimalTexts(bytes, area, entry + words[entry / 2]);
    mConvertDecimalTexts(bytes, pool, pool + static_cast<std::size_t>(record.word(kHdrTextPoolLength)));
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = host::le::getU16(&bytes[2 * i]);
}

CmDialogReadResult mReadDialogRecordFrom(const std::string& indexPath, const std::string& definitionPath,
                                         INT4 number, CmDialogRecord& record) {
    std::string index;
    if (!readWhole(indexPath, index))
        return CmDialogReadResult::IndexMissing;
    const auto offsets = mParseDialogIndex(index);
    if (!offsets || number < 0 || static_cast<std::size_t>(number) >= offsets->size() ||
        (*offsets)[static_cast<std::size_t>(number)] == 0xFFFFFFFFu)
        return CmDialogReadResult::NotAvailable;
    std::string definitions;
    if (!readWhole(definitionPath, definitions))
        return CmDialogReadResult::DefinitionsMissing;
    auto parsed = mParseDialogRecord(definitions, (*offsets)[static_cast<std::size_t>(number)]);
    if (!parsed)
        return CmDialogReadResult::NotAvailable;
    record = std::move(*parsed);
    return CmDialogReadResult::Ok;
}

std::optional<CmDialogRecord> mLoadDialogRecord(INT4 number) {
    const std::filesystem::path dir(host::runtimeFilesDir());
    const std::string indexPath = (dir / "KSX13.INX").string();
    const std::string definitionPath = (dir / "KSX13.DLG").string();
    CmDialogRecord record;
    switch (mReadDialogRecordFrom(indexPath, definitionPath, number, record)) {
    case CmDialogReadResult::Ok:
        mConvertRecordDecimals(record);
        return record;
    case CmDialogReadResult::IndexMissing:
        mMessageBox(MSG_FILE_NOT_FOUND, indexPath.c_str(), host::MB_OK | host::MB_ICONSTOP);
        return std::nullopt;
    case CmDialogReadResult::DefinitionsMissing:
        mMessageBox(MSG_FILE_NOT_FOUND, definitionPath.c_str(), host::MB_OK | host::MB_ICONSTOP);
        return std::nullopt;
    case CmDialogReadResult::NotAvailable:
        mMessageBox(MSG_DIALOG_NOT_AVAILABLE, "Kestrix", host::MB_OK | host::MB_ICONSTOP);
        return std::nullopt;
    }
    return std::nullopt;
}
