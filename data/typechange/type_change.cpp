#include "data/typechange/type_change.h"

#include "base/plain_text.h"
#include "columns/engine_utilities.h"
#include "command/argument_values.h"
#include "command/fixed_field_reader.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/decimals.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "worksheet/access.h"
#include "worksheet/display_format.h"
#include "worksheet/engine_names.h"
#include "worksheet/engine_words.h"
#include "worksheet/store_bridge.h"
#include "worksheet/text_cells.h"
#include "worksheet/time_value.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

TypeChangeState g_TypeChange;

void mResetTypeChangeState() {
    g_TypeChange = TypeChangeState{};
}

namespace {

TypeChangeState& TypeChangeT = g_TypeChange;

constexpr INT4 kTypeChangeMaxSubcommandLines = 30000;
constexpr INT4 kTypeChangeMaxTextWidth = 80;
constexpr INT4 kDefaultMaximumWidth = 8;
constexpr INT4 kMaxSignificant = 6;

// Set by a subcommand that reads its own line and finds it to be the last.
bool g_subcommandsEnded = false;

// Pattern codes of the subcommand arguments: one integer >= 0, one integer >= 1, one quoted
// text, none.
constexpr INT4 kOneCount = 1115;
constexpr INT4 kOnePositive = 1116;
constexpr INT4 kOneText = 11119;
constexpr INT4 kNone = 0;

void note(const std::string& text) {
    mLinePutText("* NOTE * " + text);
    mLineEnd();
}

bool isDateTime(INT4 column) {
    return mIsVarDateTime(COLUMN_VARIABLE, column) != 0;
}

bool typeChangeIsText(INT4 column) {
    return mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0;
}

INT4 rowsOf(INT4 column) {
    return mGetRCRowCtByRef(COLUMN_VARIABLE, column);
}

// The two column arguments of every type-change command; false with the message queued.
bool readColumns() {
    TypeChangeT = TypeChangeState{};
    const INT4 count = mGetArgCount();
    if (count < 2) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return false;
    }
    if (count > 2) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return false;
    }
    if (mGetArgKind(1) != ARG_COLUMN || mGetArgKind(2) != ARG_COLUMN) {
        mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
        return false;
    }
    TypeChangeT.input = mGetArgId(1);
    TypeChangeT.output = mGetArgId(2);
    if (rowsOf(TypeChangeT.input) < 1) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return false;
    }
    return true;
}

// Handles the k-th keyword (from 1) of a subcommand table; false when the line is refused.
using KeywordHandler = bool (*)(INT4 keyword);

// Reads subcommand lines until their end. At the terminal a refused line may be typed again;
// elsewhere it ends the reading. ABORT leaves the reader failed.
void readTypeChangeSubcommands(const char* words, const INT4* codes, INT4 count, KeywordHandler handle) {
    if (mLastNonBlankCharacter() != ';')
        return;
    g_subcommandsEnded = false;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = words,
        .codes = codes,
        .count = count,
        .maxLines = kTypeChangeMaxSubcommandLines,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .outOfLinesMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .onKeyword =
            [handle](const SubcommandLine& line) {
                if (!handle(line.entry())) {
                    if (!mInputAtInteractiveTerminal())
                        return SubcommandStep::Stop;
                    mClearMessages();
                    return SubcommandStep::ReadOn;
                }
                return g_subcommandsEnded ? SubcommandStep::Finish : SubcommandStep::Next;
            },
    });
    if (end != SubcommandEnd::Finished)
        TypeChangeT.readerFailed = true;
}

INT4 integerArgument() {
    return mGetArgInteger(1);
}

// ---- number-to-text and text-width subcommands ----

constexpr char kNumberTextWords[] = "WIDTSIGNDECIMAXWMISS";
constexpr INT4 kNumberTextCodes[] = {kOnePositive, kOnePositive, kOneCount, kOnePositive, kOneText};
constexpr char kTextWidthWords[] = "WIDTMAXW";
constexpr INT4 kTextWidthCodes[] = {kOnePositive, kOnePositive};

void setWidth() {
    TypeChangeT.width = integerArgument();
    TypeChangeT.widthGiven = true;
    TypeChangeT.maximumWidthGiven = false;
}

void setMaximumWidth() {
    TypeChangeT.maximumWidth = integerArgument();
    TypeChangeT.maximumWidthGiven = true;
    TypeChangeT.widthGiven = false;
}

bool numberTextKeyword(INT4 keyword) {
    switch (keyword) {
    case 1:
        setWidth();
        break;
    case 2:
        TypeChangeT.significant = integerArgument();
        if (TypeChangeT.significant > kMaxSignificant) {
            TypeChangeT.significant = kMaxSignificant;
            note("The maximum number of significant digits is 6.");
        }
        TypeChangeT.significantGiven = true;
        TypeChangeT.decimalsGiven = false;
        break;
    case 3:
        TypeChangeT.decimals = integerArgument();
        TypeChangeT.decimalsGiven = true;
        TypeChangeT.significantGiven = false;
        break;
    case 4:
        setMaximumWidth();
        break;
    case 5: {
        const INT4 ref = mGetTextArgumentRef(1);
        const INT4 length = mGetTextRefLengthCapped(ref);
        std::string text(static_cast<std::size_t>(std::max<INT4>(length, 0)), ' ');
        INT4 used = 0;
        mGetTextRefField(ref, length, text.data(), used);
        text.resize(static_cast<std::size_t>(std::clamp<INT4>(used, 0, length)));
        TypeChangeT.missingText = text;
        TypeChangeT.missingTextGiven = true;
        break;
    }
    default:
        mPutInternalError("IORD    ", "318400");
        return false;
    }
    return mGetErrorCount() == 0;
}

bool textWidthKeyword(INT4 keyword) {
    switch (keyword) {
    case 1:
        setWidth();
        break;
    case 2:
        setMaximumWidth();
        break;
    default:
        mPutInternalError("IORD    ", "321600");
        return false;
    }
    return mGetErrorCount() == 0;
}

// ---- field lists ----

// The to-text and to-number keywords, each followed by the year's form words; TWOD and FOUR
// change the field of the YEAR just read.
constexpr char kTextFieldWords[] = "MONTQUARWEEKYEARWKDADAY HOURMINUSECOHUNDTWODFOUR";
constexpr INT4 kTextFieldCodes[] = {
    TEXT_FIELD_MONTH, TEXT_FIELD_QUARTER, TEXT_FIELD_WEEK,   TEXT_FIELD_YEAR,   TEXT_FIELD_WEEKDAY,
    TEXT_FIELD_DAY,   TEXT_FIELD_HOUR,    TEXT_FIELD_MINUTE, TEXT_FIELD_SECOND, TEXT_FIELD_HUNDREDTHS};
constexpr char kNumberFieldWords[] = "MONTDAY YEARHOURMINUSECOQUARWEEKHUNDWKDATWODFOUR";
constexpr INT4 kNumberFieldCodes[] = {NUMBER_FIELD_MONTH,   NUMBER_FIELD_DAY,    NUMBER_FIELD_YEAR,
                                      NUMBER_FIELD_HOUR,    NUMBER_FIELD_MINUTE, NUMBER_FIELD_SECOND,
                                      NUMBER_FIELD_QUARTER, NUMBER_FIELD_WEEK,   NUMBER_FIELD_HUNDREDTHS,
                                      NUMBER_FIELD_WEEKDAY};
constexpr INT4 kFieldKeywordCount = 10;
constexpr INT4 kFieldWordCount = 12;
constexpr INT4 kNoArguments[kFieldWordCount] = {kNone, kNone, kNone, kNone, kNone, kNone,
                                                kNone, kNone, kNone, kNone, kNone, kNone};

// The year's form: the last field must be the year of the list in use.
bool yearForm(INT4 keyword, INT4 fourDigits, INT4 twoDigits) {
    if (TypeChangeT.fields.empty() ||
        (TypeChangeT.fields.back() != fourDigits && TypeChangeT.fields.back() != twoDigits)) {
        const std::string_view text = "TWOD and FOUR follow YEAR.";
        mPutErrorLine(static_cast<INT4>(text.size()), text);
        return false;
    }
    TypeChangeT.fields.back() = keyword == kFieldKeywordCount + 1 ? twoDigits : fourDigits;
    return true;
}

bool textFieldKeyword(INT4 keyword) {
    if (keyword > kFieldKeywordCount)
        return yearForm(keyword, TEXT_FIELD_YEAR, TEXT_FIELD_YEAR_TWO_DIGITS);
    TypeChangeT.fields.push_back(kTextFieldCodes[keyword - 1]);
    return true;
}

bool numberFieldKeyword(INT4 keyword) {
    if (keyword > kFieldKeywordCount)
        return yearForm(keyword, NUMBER_FIELD_YEAR, NUMBER_FIELD_YEAR_TWO_DIGITS);
    TypeChangeT.fields.push_back(kNumberFieldCodes[keyword - 1]);
    return true;
}

bool noKeyword(INT4) {
    mPutInternalError("IORD    ", "342200");
    return false;
}

// ---- FORMAT of the to-date/time command ----

constexpr char kFormatWords[] = "FORM";
constexpr INT4 kFormatCodes[] = {PATTERN_OWN_SCAN};

bool formatKeyword(INT4 keyword) {
    if (keyword != 1) {
        mPutInternalError("IORD    ", "427000");
        return false;
    }
    bool last = false;
    const bool ok = mReadTimeFormatSubcommand(mInputAtInteractiveTerminal(), last);
    g_subcommandsEnded = last;
    return ok;
}

void readNoSubcommands() {
    readTypeChangeSubcommands("", nullptr, 0, noKeyword);
}

// ---- cells ----

std::vector<double> numericValues(INT4 column, const CellStore& store) {
    const INT4 rows = rowsOf(column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    std::vector<double> values(static_cast<std::size_t>(rows));
    for (INT4 r = 0; r < rows; ++r)
        values[r] = store.real(offset + 1 + r);
    return values;
}

std::vector<std::string> textValues(INT4 column, const CellStore& store) {
    const INT4 rows = rowsOf(column);
    const INT4 width = mGetRCCharCtByRef(COLUMN_VARIABLE, column);
    std::vector<std::string> values(static_cast<std::size_t>(rows));
    std::string field(static_cast<std::size_t>(width), ' ');
    for (INT4 r = 1; r <= rows; ++r) {
        mGetTextCell(r, column, width, field.data(), store);
        const std::size_t end = field.find_last_not_of(' ');
        values[r - 1] = end == std::string::npos ? std::string() : field.substr(0, end + 1);
    }
    return values;
}

bool storeNumbers(INT4 column, const std::vector<double>& values, CellStore& store) {
    const INT4 before = mGetErrorCount();
    mAllocColumnStorage(static_cast<INT4>(values.size()), column, 0, 1, store);
    if (mGetErrorCount() > before)
        return false;
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    for (std::size_t r = 0; r < values.size(); ++r)
        store.setReal(offset + 1 + static_cast<INT4>(r), values[r]);
    mNoteVarChanged(COLUMN_VARIABLE, column);
    return true;
}

// Each text is blank-padded or cut to the width.
bool storeTexts(INT4 column, const std::vector<std::string>& values, INT4 width, CellStore& store) {
    const INT4 before = mGetErrorCount();
    mAllocTextColumnStorage(static_cast<INT4>(values.size()), width, column, store);
    if (mGetErrorCount() > before)
        return false;
    std::string field;
    for (std::size_t r = 0; r < values.size(); ++r) {
        field = values[r];
        field.resize(static_cast<std::size_t>(width), ' ');
        mSetTextCell(static_cast<INT4>(r + 1), column, width, field.data(), store);
    }
    mNoteVarChanged(COLUMN_VARIABLE, column);
    return true;
}

void reportConversionFailures(INT4 count) {
    if (count > 0)
        note(std::to_string(count) + " blank or invalid fields converted to *.");
}

// Reads a field of text as a number through the data-field reader of the command reader, in its
// warning mode naming the row and the column; the reader's line is restored afterwards.
bool readNumberField(const std::string& text, INT4 row, INT4 column, double& value) {
    FreeReadState& r = g_FreeReadState;
    FreeReadState saved = r;
    std::memset(r.lineBuffer, ' ', sizeof r.lineBuffer);
    const INT4 length = std::min<INT4>(static_cast<INT4>(text.size()), kTypeChangeMaxTextWidth);
    std::memcpy(r.lineBuffer, text.data(), static_cast<std::size_t>(length));
    INT4 errors = 0;
    mReadFieldNumber(true, 1, length, 0, row, column, errors);
    const bool ok = r.tokenKind != -1;
    value = ok ? r.tokenValue : kMissingValue;
    r = saved;
    return ok;
}

// The pattern words of the current date/time pattern, put back when the conversion ends.
class CurrentPatternKeeper {
public:
    CurrentPatternKeeper() { mGetTimeFormatBits(words_[0], words_[1], words_[2]); }
    ~CurrentPatternKeeper() { mSetTimeFormatBits(words_[0], words_[1], words_[2]); }

private:
    UINT4 words_[3] = {};
};

void makeDateTimeColumn(INT4 column) {
    UINT4 words[3] = {};
    mGetTimeFormatBits(words[0], words[1], words[2]);
    mSetVarFormatClass(COLUMN_VARIABLE, column, CLASS_DATETIME);
    mSetVarTimePattern(COLUMN_VARIABLE, column, words);
}

std::string twoDigits(INT4 n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// An element of the date/time service: its number, and its text without trailing blanks.
INT4 element(double value, INT4 code, std::string* text = nullptr) {
    char field[kTypeChangeMaxTextWidth] = {};
    const INT4 number = mFormatTimePartF(value, code, kTypeChangeMaxTextWidth, field);
    if (text != nullptr)
        *text = mTrimmedRight(std::string(field, kTypeChangeMaxTextWidth));
    return number;
}

} // namespace

// ---- readers ----

void mReadTextToNumericArgs() {
    if (readColumns())
        readNoSubcommands();
}

void mReadNumericToTextArgs() {
    if (readColumns())
        readTypeChangeSubcommands(kNumberTextWords, kNumberTextCodes, 5, numberTextKeyword);
}

void mReadToTextArgs() {
    if (!readColumns())
        return;
    if (isDateTime(TypeChangeT.input))
        readTypeChangeSubcommands(kTextFieldWords, kNoArguments, kFieldWordCount, textFieldKeyword);
    else if (typeChangeIsText(TypeChangeT.input))
        readTypeChangeSubcommands(kTextWidthWords, kTextWidthCodes, 2, textWidthKeyword);
    else
        readTypeChangeSubcommands(kNumberTextWords, kNumberTextCodes, 5, numberTextKeyword);
}

void mReadToDateTimeArgs() {
    if (!readColumns())
        return;
    if (typeChangeIsText(TypeChangeT.input))
        readTypeChangeSubcommands(kFormatWords, kFormatCodes, 1, formatKeyword);
    else
        readNoSubcommands();
}

void mReadToNumericArgs() {
    if (!readColumns())
        return;
    if (isDateTime(TypeChangeT.input))
        readTypeChangeSubcommands(kNumberFieldWords, kNoArguments, kFieldWordCount, numberFieldKeyword);
    else
        readNoSubcommands();
}

// ---- executors ----

void mConvertTextToNumeric(CellStore& store) {
    if (TypeChangeT.readerFailed)
        return;
    if (!typeChangeIsText(TypeChangeT.input)) {
        note("Input column is already numeric.");
        storeNumbers(TypeChangeT.output, numericValues(TypeChangeT.input, store), store);
        return;
    }
    const std::vector<std::string> texts = textValues(TypeChangeT.input, store);
    std::vector<double> values(texts.size(), kMissingValue);
    INT4 failures = 0;
    mResetFieldReports();
    for (std::size_t r = 0; r < texts.size(); ++r) {
        if (texts[r] == "*")
            continue;
        if (texts[r].find_first_not_of(' ') == std::string::npos ||
            !readNumberField(texts[r], static_cast<INT4>(r + 1), TypeChangeT.input, values[r]))
            ++failures;
    }
    if (storeNumbers(TypeChangeT.output, values, store))
        reportConversionFailures(failures);
}

void mConvertToText(CellStore& store) {
    if (TypeChangeT.readerFailed)
        return;
    INT4 maximumWidth = TypeChangeT.maximumWidthGiven
                            ? std::min(TypeChangeT.maximumWidth, kTypeChangeMaxTextWidth)
                            : kDefaultMaximumWidth;
    INT4 width = TypeChangeT.width;
    if (TypeChangeT.widthGiven && width > kTypeChangeMaxTextWidth) {
        width = kTypeChangeMaxTextWidth;
        note("Maximum width is 80.");
    }
    if (typeChangeIsText(TypeChangeT.input)) {
        note("Input column is already text.");
        if (!TypeChangeT.widthGiven)
            width = std::min(maximumWidth, mGetRCCharCtByRef(COLUMN_VARIABLE, TypeChangeT.input));
        storeTexts(TypeChangeT.output, textValues(TypeChangeT.input, store), width, store);
        return;
    }
    const std::vector<double> values = numericValues(TypeChangeT.input, store);
    const INT4 significant = TypeChangeT.significantGiven ? TypeChangeT.significant
                             : TypeChangeT.decimalsGiven  ? 1
                                                          : kMaxSignificant;
    double lo = 0.0, hi = 0.0;
    mMinMaxIgnoringMissing(values.data(), static_cast<INT4>(values.size()), lo, hi);
    if (lo == kMissingValue)
        lo = hi = 0.0; // every value missing
    const double largest = std::max(std::fabs(lo), std::fabs(hi));
    INT4 integerDigits = 1, decimals = 0, exponent = 0;
    if (largest != 0.0) {
        mDecimalsForValue(values.data(), static_cast<INT4>(values.size()), exponent, largest);
        mFormatNumberEngine(largest, significant, integerDigits, decimals);
    }
    decimals =
        TypeChangeT.decimalsGiven ? TypeChangeT.decimals : std::max(0, std::min({decimals, 7, -exponent}));
    if (!TypeChangeT.widthGiven) {
        width = decimals > 0 ? integerDigits + decimals + 1 : integerDigits;
        if (lo < 0.0)
            ++width;
        width = std::max(width, static_cast<INT4>(TypeChangeT.missingText.size()));
        width = std::min(width, maximumWidth);
    }
    width = std::clamp(width, 1, kTypeChangeMaxTextWidth);
    std::vector<std::string> texts(values.size());
    std::string field(static_cast<std::size_t>(width), ' ');
    for (std::size_t r = 0; r < values.size(); ++r) {
        if (values[r] < kMissingValue) {
            mLinePutFormatted(values[r], width, decimals, field.data());
            texts[r] = field;
        } else if (TypeChangeT.missingTextGiven) {
            const std::string shown = TypeChangeT.missingText.substr(0, static_cast<std::size_t>(width));
            texts[r] = std::string(static_cast<std::size_t>(width) - shown.size(), ' ') + shown;
        }
    }
    storeTexts(TypeChangeT.output, texts, width, store);
}

std::string mDateTimeFieldText(double value, INT4 field, INT4& width) {
    std::string text;
    switch (field) {
    case TEXT_FIELD_MONTH:
        width = 6;
        element(value, 6, &text);
        return text;
    case TEXT_FIELD_QUARTER:
        width = 2;
        element(value, 2, &text);
        return text;
    case TEXT_FIELD_YEAR: {
        width = 4;
        char year[16];
        std::snprintf(year, sizeof year, "%04d", element(value, 1));
        return year;
    }
    case TEXT_FIELD_YEAR_TWO_DIGITS:
        width = 2;
        return twoDigits(element(value, 0));
    case TEXT_FIELD_WEEKDAY:
        width = 6;
        element(value, 10, &text);
        return text;
    case TEXT_FIELD_DAY:
        width = 2;
        return twoDigits(element(value, 9));
    case TEXT_FIELD_HOUR:
        width = 2;
        return twoDigits(element(value, 11));
    case TEXT_FIELD_MINUTE:
        width = 2;
        return twoDigits(element(value, 12));
    case TEXT_FIELD_SECOND:
        width = 2;
        return twoDigits(element(value, 13));
    case TEXT_FIELD_HUNDREDTHS:
        width = 2;
        return twoDigits(element(value, 14));
    case TEXT_FIELD_WEEK:
        width = 4;
        element(value, 15, &text);
        return text;
    default:
        width = 0;
        mPutInternalError("IORD    ", "372000");
        return text;
    }
}

void mConvertDateTimeToText(CellStore& store) {
    if (TypeChangeT.readerFailed)
        return;
    const std::vector<double> values = numericValues(TypeChangeT.input, store);
    std::vector<std::string> texts(values.size());
    INT4 width = 0;
    if (TypeChangeT.fields.empty()) {
        CurrentPatternKeeper keeper;
        UINT4 words[3] = {};
        mGetVarTimePattern(COLUMN_VARIABLE, TypeChangeT.input, words);
        mSetTimeFormatBits(words[0], words[1], words[2]);
        char pattern[kTypeChangeMaxTextWidth];
        LONG32 textLength = 0, shownWidth = 0;
        mGetTimePatternF(pattern, kTypeChangeMaxTextWidth, textLength, shownWidth);
        // The pattern's text may be shorter than the values it writes: take the wider.
        width = std::clamp<INT4>(std::max<INT4>(textLength, shownWidth), 1, kTypeChangeMaxTextWidth);
        char field[kTypeChangeMaxTextWidth];
        for (std::size_t r = 0; r < values.size(); ++r) {
            if (values[r] == kMissingValue)
                continue;
            LONG32 length = 0;
            mFormatTimeValueF(values[r], 0, field, width, length);
            texts[r] = mTrimmedRight(
                std::string(field, static_cast<std::size_t>(std::clamp<LONG32>(length, 0, width))));
        }
    } else {
        for (const INT4 field : TypeChangeT.fields) {
            INT4 fieldWidth = 0;
            mDateTimeFieldText(0.0, field, fieldWidth);
            width += fieldWidth;
        }
        width = std::clamp(width, 1, kTypeChangeMaxTextWidth);
        for (std::size_t r = 0; r < values.size(); ++r) {
            if (values[r] == kMissingValue)
                continue;
            for (const INT4 field : TypeChangeT.fields) {
                INT4 fieldWidth = 0;
                texts[r] += mDateTimeFieldText(values[r], field, fieldWidth);
            }
        }
    }
    storeTexts(TypeChangeT.output, texts, width, store);
}

void mConvertTextToDateTime(CellStore& store) {
    if (TypeChangeT.readerFailed)
        return;
    CurrentPatternKeeper keeper;
    if (TypeChangeT.patternGiven)
        mSetTimeFormatBits(TypeChangeT.pattern[0], TypeChangeT.pattern[1], TypeChangeT.pattern[2]);
    else
        mRebuildTimePattern();
    UINT4 words[3] = {};
    mGetTimeFormatBits(words[0], words[1], words[2]);
    const std::vector<std::string> texts = textValues(TypeChangeT.input, store);
    std::vector<double> values(texts.size(), kMissingValue);
    INT4 failures = 0;
    for (std::size_t r = 0; r < texts.size(); ++r) {
        const std::string text = texts[r].substr(0, kTypeChangeMaxTextWidth);
        double value = kMissingValue;
        if (mParseTimeValueF(text.data(), static_cast<LONG32>(text.size()), value) == 1)
            values[r] = value;
        else
            ++failures;
    }
    if (!storeNumbers(TypeChangeT.output, values, store))
        return;
    mSetTimeFormatBits(words[0], words[1], words[2]);
    makeDateTimeColumn(TypeChangeT.output);
    reportConversionFailures(failures);
}

void mConvertNumericToDateTime(CellStore& store) {
    if (TypeChangeT.readerFailed)
        return;
    const std::vector<double> values = numericValues(TypeChangeT.input, store);
    CurrentPatternKeeper keeper;
    if (isDateTime(TypeChangeT.input)) {
        UINT4 words[3] = {};
        mGetVarTimePattern(COLUMN_VARIABLE, TypeChangeT.input, words);
        mSetTimeFormatBits(words[0], words[1], words[2]);
    } else {
        double lo = 0.0, hi = 0.0;
        mMinMaxIgnoringMissing(values.data(), static_cast<INT4>(values.size()), lo, hi);
        if (lo == kMissingValue)
            lo = hi = 0.0;
        if (std::max(std::fabs(lo), std::fabs(hi)) < 1.0)
            mUseTimePatternOnly();
        else if (lo == std::floor(lo) && hi == std::floor(hi))
            mUseDatePatternOnly();
        else
            mRebuildTimePattern();
    }
    if (storeNumbers(TypeChangeT.output, values, store))
        makeDateTimeColumn(TypeChangeT.output);
}

double mDateTimeFieldNumber(double value, INT4 field, double& factor) {
    switch (field) {
    case NUMBER_FIELD_MONTH:
        factor = 100;
        return element(value, 4);
    case NUMBER_FIELD_DAY:
        factor = 100;
        return element(value, 9);
    case NUMBER_FIELD_YEAR:
        factor = 10000;
        return element(value, 1);
    case NUMBER_FIELD_YEAR_TWO_DIGITS:
        factor = 100;
        return element(value, 0);
    case NUMBER_FIELD_HOUR:
        factor = 100;
        return element(value, 11);
    case NUMBER_FIELD_MINUTE:
        factor = 100;
        return element(value, 12);
    case NUMBER_FIELD_SECOND:
        factor = 100;
        return element(value, 13);
    case NUMBER_FIELD_QUARTER:
        factor = 10;
        return element(value, 2);
    case NUMBER_FIELD_HUNDREDTHS:
        factor = 100;
        return element(value, 14);
    case NUMBER_FIELD_WEEKDAY: {
        factor = 10;
        const INT4 day = element(value, 10) + 2; // Monday 2 ... Saturday 7, Sunday 1
        return day == 8 ? 1 : day;
    }
    case NUMBER_FIELD_WEEK:
        factor = 100;
        return element(value, 15);
    default:
        factor = 1;
        mPutInternalError("IORD    ", "480400");
        return 0;
    }
}

void mExtractDateTimeNumbers(CellStore& store) {
    if (TypeChangeT.readerFailed)
        return;
    std::vector<double> values = numericValues(TypeChangeT.input, store);
    if (!TypeChangeT.fields.empty())
        for (double& value : values) {
            if (value == kMissingValue)
                continue;
            double result = 0.0;
            for (const INT4 field : TypeChangeT.fields) {
                double factor = 1.0;
                const double number = mDateTimeFieldNumber(value, field, factor);
                result = result * factor + number;
            }
            value = result;
        }
    storeNumbers(TypeChangeT.output, values, store);
}

void mRunToTextConversion(CellStore& store) {
    if (isDateTime(TypeChangeT.input))
        mConvertDateTimeToText(store);
    else
        mConvertToText(store);
}

void mRunToDateTimeConversion(CellStore& store) {
    if (typeChangeIsText(TypeChangeT.input))
        mConvertTextToDateTime(store);
    else
        mConvertNumericToDateTime(store);
}

void mRunToNumericConversion(CellStore& store) {
    if (isDateTime(TypeChangeT.input))
        mExtractDateTimeNumbers(store);
    else
        mConvertTextToNumeric(store);
}
