#include "doe/factorial/ffdesign.h"

#include "host/sys/disk_names.h"

#include "doe/core/design_command_flags.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "host/sys/paths.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>

FFDesignCommon g_FFDesign;

namespace {

FFDesignCommon& F = g_FFDesign;
constexpr INT4 kFfdesignMaxSubcommandLines = 5000;
constexpr INT4 kFractionalMaxFactors = 15;

// ---- factor letters ----

char factorLetter(INT4 f) { // from 1
    return static_cast<char>(f <= 8 ? 'A' + f - 1 : 'A' + f);
}

// The factor (from 1) of a letter, 0 for I, -1 for anything else.
INT4 letterFactor(char c) {
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z')
        return -1;
    if (c == 'I')
        return 0;
    return c <= 'H' ? c - 'A' + 1 : c - 'B' + 1;
}

std::string wordLetters(UINT4 word) {
    std::string out;
    for (INT4 f = 1; f <= kFractionalMaxFactors; ++f)
        if ((word >> (f - 1) & 1u) != 0)
            out += factorLetter(f);
    return out;
}

INT4 letterCount(UINT4 word) {
    INT4 n = 0;
    for (; word != 0; word &= word - 1)
        ++n;
    return n;
}

INT4 totalFactors() {
    return F.i4Factors + F.i4AddCount;
}

// The subcommand line as typed, without trailing blanks.
std::string fractionalCurrentLine() {
    const FreeReadState& r = g_FreeReadState;
    const INT4 last = std::clamp<INT4>(r.lastNonBlank, 0, static_cast<INT4>(sizeof r.lineBuffer));
    return std::string(r.lineBuffer, static_cast<std::size_t>(last));
}

// The text after the keyword; `terminator` receives ';', '.' or ' ' when the line has none.
std::string lineBody(char& terminator) {
    std::string text = fractionalCurrentLine();
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    while (at < text.size() && text[at] != ' ' && text[at] != ';' && text[at] != '.')
        ++at;
    std::string body = text.substr(at);
    while (!body.empty() && body.back() == ' ')
        body.pop_back();
    terminator = ' ';
    if (!body.empty() && (body.back() == ';' || body.back() == '.')) {
        terminator = body.back();
        body.pop_back();
    }
    return body;
}

bool isSeparator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}

void errorLine(std::string_view text) {
    mPutErrorLine(text);
}

// An error line that carries its own "* ERROR *" marker; the command's error count becomes 1.
void markedErrorLine(std::string_view text) {
    mLineEnd();
    mLinePutText(text);
    mLineEndAsError();
    mQueueMessage(0, ERROR_MSG);
    mSetErrorCount(1);
}

// ---- BLOCK, ADD and FOLD ----

bool readBlockGenerators(char& terminator) {
    const std::string body = lineBody(terminator);
    if (terminator == ' ') {
        mLinePutText(" * Subcommand does not end in . or ;");
        mLineEnd();
    }
    std::size_t i = 0;
    while (i < body.size() && body[i] == ' ')
        ++i;
    const std::string rest = body.substr(i);
    auto fail = [](std::string_view text) {
        errorLine(text);
        F.i4Blocks = 0;
        F.i4BlockGenCount = 0;
        F.blocksAsNumber = false;
        return false;
    };
    if (rest.empty())
        return fail("Subcommand in error -- subcommand ignored");
    if (std::isdigit(static_cast<unsigned char>(rest[0])) != 0 ||
        ((rest[0] == 'K' || rest[0] == 'k') && rest.size() > 1 &&
         std::isdigit(static_cast<unsigned char>(rest[1])) != 0)) {
        std::size_t end = 0;
        INT4 value = 0;
        if (std::isdigit(static_cast<unsigned char>(rest[0])) != 0) {
            while (end < rest.size() && std::isdigit(static_cast<unsigned char>(rest[end])) != 0)
                ++end;
            if (end > 2)
                return fail(" Subcommand in error -- subcommand ignored");
            value = std::atoi(rest.substr(0, end).c_str());
        } else {
            end = 1;
            while (end < rest.size() && std::isdigit(static_cast<unsigned char>(rest[end])) != 0)
                ++end;
            const INT4 k = std::atoi(rest.substr(1, end - 1).c_str());
            if (k < 1 || k > 1000)
                return fail(" Invalid stored constant number");
            mSetArgKind(1, ARG_CONSTANT);
            mSetArgId(1, k);
            const INT4 errors = mGetErrorCount();
            const double v = mGetArgReal(1);
            if (mGetErrorCount() != errors || std::fabs(v) > 2147000000.0 || v != std::floor(v)) {
                mClearMessages();
                return fail(" Undefined constant");
            }
            value = static_cast<INT4>(v);
        }
        if (rest.find_first_not_of(' ', end) != std::string::npos)
            return fail(" Subcommand in error -- subcommand ignored");
        if (F.i4AddCount > 0) {
            markedErrorLine("* ERROR * When you ADD factors, you must specify the BLOCK generators");
            F.i4Blocks = 0;
            return false;
        }
        if (value <= 0)
            return fail(" Too few blocks");
        F.i4Blocks = value;
        F.i4BlockGenCount = 0;
        F.blocksAsNumber = true;
        return true;
    }
    INT4 count = 0;
    UINT4 gens[7] = {};
    bool inWord = false;
    for (char c : rest) {
        if (isSeparator(c)) {
            inWord = false;
            continue;
        }
        if (c == '-')
            return fail("Negative block generators not allowed");
        const INT4 f = letterFactor(c);
        if (f == 0)
            return fail("Subcommand in error -- subcommand ignored");
        if (f < 0 || f > totalFactors())
            return fail(" Subcommand in error -- subcommand ignored");
        if (!inWord) {
            if (++count > 6)
                return fail(" Too many blocks");
            inWord = true;
        }
        const UINT4 bit = 1u << (f - 1);
        if ((gens[count - 1] & bit) != 0)
            return fail("Repeated factors");
        gens[count - 1] |= bit;
    }
    for (INT4 a = 0; a < count; ++a)
        for (INT4 b = a + 1; b < count; ++b)
            if (gens[a] == gens[b])
                return fail("Repeated block generators");
    F.i4BlockGenCount = count;
    for (INT4 j = 0; j < count; ++j)
        F.ai4BlockGen[j] = static_cast<INT4>(gens[j]);
    F.i4Blocks = 1 << count;
    F.blocksAsNumber = false;
    return true;
}

bool readAddGenerators(char& terminator) {
    const std::string body = lineBody(terminator);
    if (terminator == ' ') {
        mLinePutText(" * Subcommand does not end in . or ;");
        mLineEnd();
    }
    auto fail = [](std::string_view text) {
        errorLine(text);
        F.i4AddCount = 0;
        for (INT4& g : F.ai4AddGen)
            g = 0;
        return false;
    };
    if (F.blocksAsNumber && F.i4Blocks > 0) {
        markedErrorLine("* ERROR * When you ADD factors, you must specify the BLOCK generators");
        F.i4AddCount = 0;
        return false;
    }
    INT4 added = 0;
    INT4 gens[15] = {};
    std::size_t i = 0;
    const std::size_t n = body.size();
    auto skipBlanks = [&]() {
        while (i < n && isSeparator(body[i]))
            ++i;
    };
    skipBlanks();
    if (i >= n)
        return fail(" Subcommand in error -- subcommand ignored");
    while (i < n) {
        const INT4 f = letterFactor(body[i]);
        if (f == 0)
            return fail("Subcommand in error -- subcommand ignored");
        const INT4 next = F.i4Factors + added + 1;
        if (next > kFractionalMaxFactors)
            return fail("Maximum number of factors = 15.");
        if (f != next)
            return fail(" Subcommand in error -- subcommand ignored");
        ++i;
        while (i < n && body[i] == ' ')
            ++i;
        if (i >= n || body[i] != '=')
            return fail(" Subcommand in error -- subcommand ignored");
        ++i;
        while (i < n && body[i] == ' ')
            ++i;
        bool negative = false;
        if (i < n && (body[i] == '+' || body[i] == '-')) {
            negative = body[i] == '-';
            ++i;
            if (negative && F.i4Fraction != 0) {
                markedErrorLine("* ERROR * You cannot specify a FRACTION when there are minus signs on ADD");
                F.i4AddCount = 0;
                return false;
            }
        }
        UINT4 word = 0;
        while (i < n && !isSeparator(body[i])) {
            const INT4 g = letterFactor(body[i]);
            if (g == 0)
                return fail("Subcommand in error -- subcommand ignored");
            if (g < 0 || g >= next)
                return fail(" Subcommand in error -- subcommand ignored");
            const UINT4 bit = 1u << (g - 1);
            if ((word & bit) != 0)
                return fail("Repeated factors");
            word |= bit;
            ++i;
        }
        if (word == 0)
            return fail(" Subcommand in error -- subcommand ignored");
        gens[added++] = negative ? -static_cast<INT4>(word) : static_cast<INT4>(word);
        skipBlanks();
    }
    F.i4AddCount = added;
    for (INT4 a = 0; a < 15; ++a)
        F.ai4AddGen[a] = gens[a];
    return true;
}

bool readFoldFactors(char& terminator) {
    const std::string body = lineBody(terminator);
    if (terminator == ' ') {
        mLinePutText(" * Subcommand does not end in .or ;");
        mLineEnd();
    }
    auto fail = [](std::string_view text) {
        errorLine(text);
        F.i4FoldCount = 0;
        F.i4FoldMask = 0;
        return false;
    };
    INT4 count = 0, mask = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (isSeparator(c))
            continue;
        const INT4 f = letterFactor(c);
        if (f == 0)
            return fail("Subcommand in error -- subcommand ignored");
        if (f < 0 || f > totalFactors() || (i + 1 < body.size() && !isSeparator(body[i + 1])))
            return fail(" Subcommand in error -- subcommand ignored");
        if ((mask >> (f - 1) & 1) != 0)
            return fail("Repeated factors");
        mask |= 1 << (f - 1);
        ++count;
    }
    if (count == 0) {
        count = kFractionalMaxFactors;
        mask = (1 << kFractionalMaxFactors) - 1;
    }
    F.i4FoldCount = count;
    F.i4FoldMask = mask;
    return true;
}

// ---- the reader ----

enum : INT4 {
    KW_BLOCK = 1,
    KW_ADD,
    KW_REPS,
    KW_CENTER,
    KW_ALIAS,
    KW_LEVELS,
    KW_RANDOMIZE,
    KW_XMATRIX,
    KW_FRACTION,
    KW_FOLD,
    KW_FORM,
    KW_REPLICATES,
    KW_TERM,
    KW_BRIEF,
    KW_CPBLOCKS,
    KW_SORD,
    KW_CTPT
};

bool g_skipping = false; // after a failing line in non-interactive input: skip to the last line

void takeBrief(INT4 k) {
    if (k == 0)
        g_StatementState.iTitleId = 0;
    if (k > 4) {
        mLinePutText(std::string("* NOTE * ") + mStringText(MSG_NOTE_THE_LARGEST_LEGAL_BRIEF_VALUE_IS_4));
        mLineEnd();
        mLinePutText("Your input was changed to 4");
        mLineEnd();
        mLineEnd();
        k = 4;
    }
    F.i4Brief = std::max<INT4>(k, 0);
}

SubcommandStep afterFailure(char terminator) {
    if (mInputAtInteractiveTerminal()) {
        mClearMessages();
        return SubcommandStep::ReadOn;
    }
    mLinePutText(" Remaining subcommands ignored");
    mLineEnd();
    F.bAbort = 1;
    if (terminator == '.') {
        mLinePutText(" * ERROR * Completion of computation is impossible");
        mLineEndAsError();
        mClearMessages();
        return SubcommandStep::Stop;
    }
    g_skipping = true;
    return SubcommandStep::ReadOn;
}

SubcommandStep takeFfdesignKeyword(SubcommandLine& line) {
    const INT4 entry = line.entry();
    if (g_skipping) {
        char terminator = ' ';
        lineBody(terminator);
        return terminator == '.' || line.last != 0 ? SubcommandStep::Stop : SubcommandStep::ReadOn;
    }
    const bool ownScan = entry == KW_BLOCK || entry == KW_ADD || entry == KW_FOLD || entry == KW_FORM;
    if (ownScan) {
        char terminator = ' ';
        bool ok = true;
        if (entry == KW_BLOCK)
            ok = readBlockGenerators(terminator);
        else if (entry == KW_ADD)
            ok = readAddGenerators(terminator);
        else if (entry == KW_FOLD)
            ok = readFoldFactors(terminator);
        else
            lineBody(terminator);
        if (!ok)
            return afterFailure(terminator);
        return terminator == '.' ? SubcommandStep::Finish : SubcommandStep::ReadOn;
    }
    const INT4 count = g_StatementState.iArgCount;
    auto integer = [](INT4& target) {
        const INT4 errors = mGetErrorCount();
        const INT4 v = mGetArgInteger(1);
        if (mGetErrorCount() == errors)
            target = v;
    };
    switch (entry) {
    case KW_REPS:
    case KW_REPLICATES:
        integer(F.i4Reps);
        break;
    case KW_CENTER:
        integer(F.i4CenterTotal);
        break;
    case KW_ALIAS:
        integer(F.i4AliasOrder);
        break;
    case KW_LEVELS:
        if (!mReadDesignLevels(F.levels)) {
            F.levels.clear();
            line.ended = 1;
            return afterFailure(line.last != 0 ? '.' : ';');
        }
        break;
    case KW_RANDOMIZE:
        F.dRandomBase = count >= 1 ? mGetArgReal(1) : -1.0;
        if (count >= 1 && F.dRandomBase == 0.0)
            F.dRandomBase = -1.0;
        break;
    case KW_XMATRIX:
        F.xmatrix.clear();
        for (INT4 i = 1; i <= count; ++i)
            F.xmatrix.push_back(mGetArgId(i));
        break;
    case KW_FRACTION: {
        bool negative = false;
        for (INT4 a = 0; a < F.i4AddCount; ++a)
            negative = negative || F.ai4AddGen[a] < 0;
        if (negative) {
            markedErrorLine("* ERROR * You cannot specify a FRACTION when there are minus signs on ADD");
            F.i4Fraction = 0;
            return afterFailure(line.last != 0 ? '.' : ';');
        }
        integer(F.i4Fraction);
        break;
    }
    case KW_TERM:
        F.i4TermCol = mGetArgId(1);
        break;
    case KW_BRIEF: {
        INT4 k = F.i4Brief;
        integer(k);
        takeBrief(k);
        break;
    }
    case KW_CPBLOCKS:
        integer(F.i4CenterPerBlock);
        break;
    case KW_SORD:
        F.i4StdOrderCol = mGetArgId(1);
        F.i4RunOrderCol = mGetArgId(2);
        break;
    case KW_CTPT:
        F.i4CtPtCol = mGetArgId(1);
        break;
    default:
        break;
    }
    return SubcommandStep::Next;
}

// ---- the settings checks ----

bool checkSettings(INT4& denominator, INT4& categorical) {
    const INT4 f = totalFactors();
    const bool folded = F.i4FoldCount > 0;
    const int64_t runs = int64_t{F.i4Runs} * F.i4Reps * (folded ? 2 : 1);
    if (runs > 1000) {
        errorLine(mStringText(MSG_MAXIMUM_NUMBER_OF_RUNS_1000));
        return false;
    }
    if (f >= runs) {
        errorLine(mStringText(MSG_TOO_MANY_FACTORS_FOR_THE_NUMBER_OF_RUNS));
        return false;
    }
    if (F.i4Blocks > 0) {
        if (F.i4Blocks >= runs) {
            errorLine(mStringText(MSG_TOO_MANY_BLOCKS));
            return false;
        }
        if (runs % F.i4Blocks != 0) {
            errorLine(mStringText(MSG_NUMBER_OF_BLOCKS_MUST_DIVIDE_NUMBER_OF));
            return false;
        }
    }
    denominator = static_cast<INT4>(std::lround(std::ldexp(1.0, f) / (F.i4Runs * (folded ? 2.0 : 1.0))));
    if (denominator < 1)
        denominator = 1;
    if ((F.i4Fraction != 0 && denominator == 1) || F.i4Fraction > denominator) {
        errorLine(mStringText(MSG_WRONG_NUMBER_ON_FRACTION));
        return false;
    }
    if (F.i4AliasOrder > f) {
        errorLine(mStringText(MSG_ALIAS_NUMBER_TOO_LARGE));
        return false;
    }
    if (!F.levels.empty() && static_cast<INT4>(F.levels.size()) != 2 * f) {
        errorLine(mStringText(MSG_WRONG_NUMBER_OF_LEVELS));
        return false;
    }
    const INT4 designColumns = f + (F.i4Blocks > 0 ? 1 : 0);
    if (F.xmatrix.size() >= 2 && static_cast<INT4>(F.xmatrix.size()) != designColumns) {
        errorLine(mStringText(MSG_WRONG_NUMBER_OF_COLUMNS_GIVEN_ON_XMATRIX));
        return false;
    }
    if (F.i4CenterTotal > 0) {
        F.i4CenterPerBlock = F.i4CenterTotal;
        mLineEnd();
        mLinePutText("*WARNING* CENTER has been replaced");
        mLinePutText(" with CPBLOCK.");
        mLineEnd();
        mLinePutText("          CPBLOCK specifies the number");
        mLinePutText(" of centerpoints per block.");
        mLineEnd();
        mLinePutText("          CENTER specified the total");
        mLinePutText(" number of centerpoints.");
        mLineEnd();
        if (F.i4Blocks > 0) {
            F.i4CenterPerBlock = (F.i4CenterTotal + F.i4Blocks - 1) / F.i4Blocks;
            mLinePutText("          The resulting design may have a");
            mLinePutText(" different number of centerpoints.");
            mLineEnd();
        }
    }
    categorical = 0;
    if (F.i4CenterPerBlock > 0 && !F.levels.empty()) {
        categorical = mCountCategoricalFactors(F.levels);
        if (categorical == f) {
            mLineEnd();
            mLinePutText("*WARNING* All factors are categorical.");
            mLineEnd();
            mLinePutText("          Centerpoints cannot be ");
            mLinePutText("constructed for this design.");
            mLineEnd();
            F.i4CenterPerBlock = 0;
            categorical = 0;
        }
    }
    return true;
}

// ---- construction ----

// Column of factor f (from 1) in the matrix.
INT4 factorColumn(INT4 f) {
    return F.i4Blocks > 0 ? f + 1 : f;
}

INT4 basicFactors() {
    INT4 k = 0;
    while ((1 << k) < F.i4Runs)
        ++k;
    return k;
}

bool isOdd(INT4 fraction, INT4 power) {
    const INT4 d = 1 << power;
    return ((fraction + d - 1) / d) % 2 == 1;
}

void buildFullFactorialBase(DesignMatrix& m, INT4 factors) {
    for (INT4 j = 0; j < factors; ++j)
        for (INT4 r = 1; r <= F.i4Runs; ++r)
            m.at(r, factorColumn(j + 1)) = (((r - 1) >> j) & 1) == 0 ? -1 : 1;
}

bool buildCatalogueBase(DesignMatrix& m) {
    TwoLevelCatalogueLine line;
    if (!mReadTwoLevelCatalogueLine(F.i4Runs, F.i4Factors, line))
        return false;
    const INT4 k = basicFactors();
    buildFullFactorialBase(m, k);
    F.i4GenCount = static_cast<INT4>(line.generators.size());
    for (INT4 j = 0; j < F.i4GenCount; ++j) {
        const UINT4 word = line.generators[static_cast<std::size_t>(j)];
        const bool negate = F.i4Fraction != 0 && isOdd(F.i4Fraction, j);
        const INT4 s = negate ? -1 : 1;
        for (INT4 r = 1; r <= F.i4Runs; ++r) {
            INT4 v = s;
            for (INT4 b = 0; b < k; ++b)
                if ((word >> b & 1u) != 0)
                    v *= m.at(r, factorColumn(b + 1));
            m.at(r, factorColumn(k + j + 1)) = v;
        }
        F.ai4Gen[j] = negate ? -static_cast<INT4>(word) : static_cast<INT4>(word);
    }
    if (F.i4Fraction != 0)
        for (INT4 a = 0; a < F.i4AddCount; ++a)
            if (isOdd(F.i4Fraction, F.i4GenCount + a))
                F.ai4AddGen[a] = -F.ai4AddGen[a];
    return true;
}

void buildAddedFactors(DesignMatrix& m) {
    for (INT4 a = 0; a < F.i4AddCount; ++a) {
        const INT4 gen = F.ai4AddGen[a];
        const UINT4 word = static_cast<UINT4>(std::abs(gen));
        const INT4 f = F.i4Factors + a + 1;
        for (INT4 r = 1; r <= F.i4Runs; ++r) {
            INT4 v = gen < 0 ? -1 : 1;
            for (INT4 g = 1; g < f; ++g)
                if ((word >> (g - 1) & 1u) != 0)
                    v *= m.at(r, factorColumn(g));
            m.at(r, factorColumn(f)) = v;
        }
    }
}

bool foldDesign(DesignMatrix& m) {
    const INT4 f = totalFactors();
    for (INT4 r = 1; r <= F.i4Runs; ++r)
        for (INT4 c = 1; c <= m.columns(); ++c) {
            INT4 v = m.at(r, c);
            const INT4 factor = F.i4Blocks > 0 ? c - 1 : c;
            if (factor >= 1 && factor <= f && (F.i4FoldMask >> (factor - 1) & 1) != 0)
                v = -v;
            m.at(F.i4Runs + r, c) = v;
        }
    for (INT4 r = 1; r <= F.i4Runs; ++r) {
        bool same = true;
        for (INT4 g = 1; g <= f && same; ++g)
            same = m.at(r, factorColumn(g)) == m.at(F.i4Runs + 1, factorColumn(g));
        if (same) {
            errorLine(mStringText(MSG_THE_FOLD_USED_ONLY_ADDS_REPLICATES));
            return false;
        }
    }
    return true;
}

INT4 binaryGcd(INT4 a, INT4 b) {
    return std::gcd(a, b);
}

// The block code of row r from the products of the generators: 1 + sum of 2^(j-1) over the
// generators whose product is +1.
INT4 generatorCode(const DesignMatrix& m, INT4 r, const INT4* gens, INT4 count) {
    INT4 code = 1;
    for (INT4 j = 0; j < count; ++j) {
        INT4 v = 1;
        for (INT4 g = 1; g <= totalFactors(); ++g)
            if ((gens[j] >> (g - 1) & 1) != 0)
                v *= m.at(r, factorColumn(g));
        if (v > 0)
            code += 1 << j;
    }
    return code;
}

bool assignBlocks(DesignMatrix& m, INT4 centreTotal) {
    const INT4 n = m.rows() - centreTotal;
    if (F.i4BlockGenCount > 0) {
        for (INT4 r = 1; r <= n; ++r)
            m.at(r, 1) = generatorCode(m, r, F.ai4BlockGen, F.i4BlockGenCount);
    } else {
        const INT4 g = binaryGcd(F.i4Blocks, F.i4Reps);
        const INT4 P = F.i4Blocks / g;
        const INT4 reps = F.i4Reps / g;
        F.i4BlocksPerGroup = P;
        if (P != 1) {
            TwoLevelCatalogueLine line;
            if (!mReadTwoLevelCatalogueLine(F.i4Runs, totalFactors(), line))
                return false;
            if (line.maxBlocks < P) {
                errorLine(mStringText(MSG_TOO_MANY_BLOCKS_2));
                return false;
            }
            INT4 log2 = 0;
            while ((1 << log2) < P)
                ++log2;
            if ((1 << log2) != P || P > 64) {
                errorLine(mStringText(MSG_WRONG_NUMBER_OF_BLOCKS));
                return false;
            }
            const INT4 skip = log2 * (log2 - 1) / 2;
            F.i4CatBlockGenCount = log2;
            for (INT4 j = 0; j < log2; ++j) {
                const std::size_t at = static_cast<std::size_t>(skip + j);
                F.ai4CatBlockGen[j] =
                    at < line.blockWords.size() ? static_cast<INT4>(line.blockWords[at]) : 0;
            }
        }
        const INT4 groupRows = n / F.i4Reps * reps;
        for (INT4 r = 1; r <= n; ++r) {
            const INT4 q = (r - 1) / groupRows + 1;
            m.at(r, 1) =
                P == 1 ? q : generatorCode(m, r, F.ai4CatBlockGen, F.i4CatBlockGenCount) + (q - 1) * P;
        }
    }
    // Rows reordered by block number, stable within a block.
    std::vector<INT4> index(static_cast<std::size_t>(n));
    std::iota(index.begin(), index.end(), 1);
    std::stable_sort(index.begin(), index.end(), [&m](INT4 a, INT4 b) { return m.at(a, 1) < m.at(b, 1); });
    DesignMatrix copy = m;
    for (INT4 r = 1; r <= n; ++r)
        for (INT4 c = 1; c <= m.columns(); ++c)
            m.at(r, c) = copy.at(index[static_cast<std::size_t>(r - 1)], c);
    return true;
}

// ---- confounding ----

// Terms in enumeration order: all combinations of 1 factor, then 2, ... up to `order`.
std::vector<UINT4> enumerateTerms(INT4 factors, INT4 order) {
    std::vector<UINT4> terms;
    for (INT4 k = 1; k <= order; ++k) {
        std::vector<INT4> c(static_cast<std::size_t>(k));
        std::iota(c.begin(), c.end(), 0);
        while (true) {
            UINT4 w = 0;
            for (INT4 x : c)
                w |= 1u << x;
            terms.push_back(w);
            INT4 i = k - 1;
            while (i >= 0 && c[static_cast<std::size_t>(i)] == factors - k + i)
                --i;
            if (i < 0)
                break;
            ++c[static_cast<std::size_t>(i)];
            for (INT4 j = i + 1; j < k; ++j)
                c[static_cast<std::size_t>(j)] = c[static_cast<std::size_t>(j - 1)] + 1;
        }
    }
    return terms;
}

struct AliasGroups {
    std::vector<UINT4> words;
    std::vector<INT4> links; // +g or -g
    INT4 groups = 1;
    INT4 meanAlias = 0;
    bool built = false;
};

AliasGroups buildAliasGroups(const DesignMatrix& m, INT4 centreTotal, INT4 order, INT4 denominator) {
    AliasGroups out;
    const bool anyBlocks = F.i4Blocks > 0;
    if (F.i4TermCol == 0 && !anyBlocks && denominator < 2)
        return out;
    if (F.i4TermCol == 0 && F.i4BlockGenCount == 0 && denominator < 2 && F.i4Blocks <= F.i4Reps)
        return out;
    out.built = true;
    INT4 rows = m.rows() - centreTotal;
    if (!anyBlocks)
        rows /= std::max<INT4>(F.i4Reps, 1);
    const INT4 f = totalFactors();
    order = std::min(order, f);
    out.groups = 0;
    std::map<std::vector<signed char>, INT4> seen; // column -> signed link
    auto columnOf = [&](UINT4 w) {
        std::vector<signed char> col(static_cast<std::size_t>(rows));
        for (INT4 r = 1; r <= rows; ++r) {
            INT4 v = 1;
            for (INT4 g = 1; g <= f; ++g)
                if ((w >> (g - 1) & 1u) != 0)
                    v *= m.at(r, factorColumn(g));
            col[static_cast<std::size_t>(r - 1)] = static_cast<signed char>(v);
        }
        return col;
    };
    auto negated = [](std::vector<signed char> c) {
        for (auto& v : c)
            v = static_cast<signed char>(-v);
        return c;
    };
    for (UINT4 w : enumerateTerms(f, order)) {
        const auto col = columnOf(w);
        INT4 link = 0;
        if (auto it = seen.find(col); it != seen.end())
            link = it->second;
        else if (auto jt = seen.find(negated(col)); jt != seen.end())
            link = -jt->second;
        else {
            link = ++out.groups;
            seen.emplace(col, link);
        }
        out.words.push_back(w);
        out.links.push_back(link);
    }
    if (denominator >= 2) {
        const std::vector<signed char> ones(static_cast<std::size_t>(rows), 1);
        if (auto it = seen.find(ones); it != seen.end())
            out.meanAlias = it->second;
        else if (auto jt = seen.find(negated(ones)); jt != seen.end())
            out.meanAlias = -jt->second;
        else
            ++out.groups;
    }
    return out;
}

struct BlockWords {
    std::vector<UINT4> words;      // 1 to 2^g - 1
    std::vector<UINT4> shortAlias; // per word, 0 when none
};

BlockWords expandBlockWords() {
    BlockWords out;
    const INT4* gens = F.i4BlockGenCount > 0 ? F.ai4BlockGen : F.ai4CatBlockGen;
    const INT4 g = F.i4BlockGenCount > 0 ? F.i4BlockGenCount : F.i4CatBlockGenCount;
    if (g == 0)
        return out;
    for (UINT4 choice : enumerateTerms(g, g)) {
        UINT4 w = 0;
        for (INT4 j = 0; j < g; ++j)
            if ((choice >> j & 1u) != 0)
                w ^= static_cast<UINT4>(gens[j]);
        out.words.push_back(w);
    }
    out.shortAlias.assign(out.words.size(), 0);
    return out;
}

// Visits the defining words; in print mode writes the relation.
void definingRelation(bool print, BlockWords& blocks, INT4 order, INT4& resolution, INT4& blockMinimum) {
    const INT4 k = basicFactors();
    std::vector<std::pair<UINT4, INT4>> base;
    for (INT4 i = 0; i < F.i4GenCount; ++i)
        base.push_back(
            {static_cast<UINT4>(std::abs(F.ai4Gen[i])) | (1u << (k + i)), F.ai4Gen[i] < 0 ? -1 : 1});
    for (INT4 a = 0; a < F.i4AddCount; ++a)
        base.push_back({static_cast<UINT4>(std::abs(F.ai4AddGen[a])) | (1u << (F.i4Factors + a)),
                        F.ai4AddGen[a] < 0 ? -1 : 1});
    if (print) {
        mLinePutText(F.i4FoldCount > 0 ? "Defining Relation (after folding):  I" : "Defining Relation:  I");
    }
    resolution = 1000;
    blockMinimum = 0;
    if (!blocks.words.empty()) {
        blockMinimum = 1000;
        for (UINT4 b : blocks.words)
            blockMinimum = std::min(blockMinimum, letterCount(b));
    }
    const INT4 p = static_cast<INT4>(base.size());
    if (p > 0) {
        for (UINT4 choice : enumerateTerms(p, p)) {
            UINT4 w = 0;
            INT4 sign = 1;
            for (INT4 j = 0; j < p; ++j)
                if ((choice >> j & 1u) != 0) {
                    w ^= base[static_cast<std::size_t>(j)].first;
                    sign *= base[static_cast<std::size_t>(j)].second;
                }
            if (F.i4FoldCount > 0 && letterCount(w & static_cast<UINT4>(F.i4FoldMask)) % 2 == 1)
                continue;
            resolution = std::min(resolution, letterCount(w));
            for (std::size_t b = 0; b < blocks.words.size(); ++b) {
                const UINT4 bw = blocks.words[b];
                const UINT4 x = w ^ bw;
                if (letterCount(bw) > order && letterCount(x) <= order)
                    blocks.shortAlias[b] = x;
                blockMinimum = std::min(blockMinimum, letterCount(x));
                if (w == bw)
                    blockMinimum = -static_cast<INT4>(b + 1);
            }
            if (print) {
                const std::string letters = wordLetters(w);
                if (!mLineHasRoom(static_cast<INT4>(letters.size()) + 4))
                    mLineEnd();
                mLinePutText(" = ");
                if (sign < 0)
                    mLinePutText("-");
                mLinePutText(letters);
            }
        }
    }
    if (print) {
        mLineEnd();
        mLineEnd();
    }
    if (resolution == 1000)
        resolution = 0;
}

// ---- output ----

void putRoman(INT4 r) {
    static const char* kRoman[] = {" I", " II", " III", " IV", " V", " VI", " VII", " VIII"};
    if (r >= 1 && r <= 8)
        mLinePutText(kRoman[r - 1]);
}

void putWidthByValue(INT4 value, const INT4* limits, const INT4* widths, INT4 count) {
    INT4 w = widths[count];
    for (INT4 i = 0; i < count; ++i)
        if (value < limits[i]) {
            w = widths[i];
            break;
        }
    mLinePutInteger(value, w);
}

void fractionalPrintSummary(INT4 centreTotal, INT4 denominator, INT4 designResolution, INT4 blockMinimum) {
    const INT4 f = totalFactors();
    mLinePageControl(7);
    mLineEnd();
    mLinePutText(denominator < 2 ? "Full Factorial Design" : "Fractional Factorial Design");
    mLineEnd();
    mLineEnd();
    mLinePutText("Factors:    ");
    mLinePutInteger(f, 5);
    mLineSetPosition(21);
    mLinePutText("Base Design:  ");
    mLinePutInteger(F.i4Factors, F.i4Runs < 10 ? 10 : F.i4Runs < 100 ? 9 : 8);
    mLinePutListSeparator();
    mLinePutText(" ");
    mLinePutInteger(F.i4Runs, F.i4Runs < 10 ? 1 : F.i4Runs < 100 ? 2 : 3);
    mLineSetPosition(51);
    if (F.i4Resolution > 0) {
        mLinePutText(F.i4Blocks > 0 ? "Resolution with blocks:" : "Resolution:");
        putRoman(F.i4Resolution);
    }
    mLineEnd();
    mLinePutText("Runs:     ");
    mLinePutInteger(F.i4TotalRuns, 7);
    mLineSetPosition(21);
    mLinePutText("Replicates:   ");
    mLinePutInteger(F.i4Reps, 13);
    mLineSetPosition(51);
    if (denominator > 1) {
        mLinePutText("Fraction:  1/");
        static const INT4 kLimits[] = {10, 100, 1000};
        static const INT4 kWidths[] = {1, 2, 3, 4};
        putWidthByValue(denominator, kLimits, kWidths, 3);
        if (F.i4Fraction > 0) {
            mLinePutListSeparator();
            mLinePutText(" number");
            mLinePutInteger(F.i4Fraction, 4);
        }
    }
    mLineEnd();
    mLinePutText("Blocks:   ");
    if (F.i4Blocks > 0)
        mLinePutInteger(F.i4Blocks, 7);
    else
        mLinePutText("   none");
    mLineSetPosition(21);
    mLinePutText("Center pts (total):   ");
    mLinePutInteger(centreTotal, 5);
    mLineEnd();
    mLineEnd();
    auto warning = [](std::string_view a, std::string_view b) {
        mLinePutText(a);
        mLinePutText(b);
        mLineEnd();
        mLineEnd();
    };
    if (designResolution == 1)
        warning("*** WARNING *** ", mStringText(MSG_WARNING_MAIN_EFFECTS_CONFOUNDED_WITH_THE_MEAN));
    if (designResolution == 2)
        warning("*** WARNING *** ", mStringText(MSG_WARNING_MAIN_EFFECTS_CONFOUNDED_WITH_EACH_OTHER));
    if (blockMinimum == 1)
        warning("*** WARNING *** ", mStringText(MSG_WARNING_MAIN_EFFECTS_CONFOUNDED_WITH_BLOCKS));
    if (designResolution == 3)
        warning("*** NOTE *** ", mStringText(MSG_NOTE_SOME_MAIN_EFFECTS_CONFOUNDED_WITH_TWO_WAY));
    if (blockMinimum == 2)
        warning("*** NOTE *** ", mStringText(MSG_NOTE_BLOCKS_CONFOUNDED_WITH_TWO_WAY));
    if (F.i4GenCount > 0 || F.i4AddCount > 0) {
        const bool folded = F.i4FoldCount > 0;
        mLinePutText(folded ? "Design Generators (before folding):" : "Design Generators:");
        const INT4 indent = folded ? 37 : 20;
        mLineSkip(2);
        auto entry = [indent](INT4 factor, INT4 gen) {
            const std::string letters = wordLetters(static_cast<UINT4>(std::abs(gen)));
            const INT4 need = (gen < 0 ? 7 : 6) + static_cast<INT4>(letters.size());
            if (!mLineHasRoom(need)) {
                mLineEnd();
                mLineSetPosition(indent);
            }
            mLinePutChar(factorLetter(factor));
            mLinePutText(" = ");
            if (gen < 0)
                mLinePutText("-");
            mLinePutText(letters);
            mLineSkip(2);
        };
        const INT4 k = basicFactors();
        for (INT4 j = 0; j < F.i4GenCount; ++j)
            entry(k + j + 1, F.ai4Gen[j]);
        for (INT4 a = 0; a < F.i4AddCount; ++a)
            entry(F.i4Factors + a + 1, F.ai4AddGen[a]);
        mLineEnd();
        mLineEnd();
    }
    if (F.i4Blocks > 0) {
        const INT4 P = F.i4BlockGenCount > 0 ? 0 : F.i4BlocksPerGroup;
        if (F.i4BlockGenCount == 0 && P == 1) {
            mLinePutText("Block Generators:  replicates");
        } else {
            mLinePutText("Block Generators:");
            mLineSkip(3);
            const INT4* gens = F.i4BlockGenCount > 0 ? F.ai4BlockGen : F.ai4CatBlockGen;
            const INT4 g = F.i4BlockGenCount > 0 ? F.i4BlockGenCount : F.i4CatBlockGenCount;
            for (INT4 j = 0; j < g; ++j) {
                mLinePutText(wordLetters(static_cast<UINT4>(gens[j])));
                mLineSkip(2);
            }
            if (P > 1 && P < F.i4Blocks)
                mLinePutText("  replicates");
        }
        mLineEnd();
        mLineEnd();
    }
    if (F.i4FoldCount > 0) {
        mLinePutText("Folded on Factors:");
        for (INT4 g = 1; g <= f; ++g)
            if ((F.i4FoldMask >> (g - 1) & 1) != 0) {
                mLineSkip(2);
                mLinePutChar(factorLetter(g));
            }
        mLineEnd();
        mLineEnd();
    }
}

// One term of an alias line: wrapped past the line width onto a line that starts at `indent`.
void putAliasTerm(UINT4 word, INT4 sign, bool first, INT4 indent) {
    const std::string letters = wordLetters(word);
    if (!first && !mLineHasRoom(static_cast<INT4>(letters.size()) + 3)) {
        mLineEnd();
        mLineSetPosition(indent);
        mLinePutText(sign < 0 ? "  - " : "  + ");
    } else if (first) {
        if (sign < 0)
            mLinePutText("-");
    } else {
        mLinePutText(sign < 0 ? " - " : " + ");
    }
    mLinePutText(letters);
}

std::vector<double> fractionalPrintAliasStructure(AliasGroups& a, BlockWords& blocks, INT4 denominator,
                                                  INT4 askedOrder, bool print) {
    std::vector<double> codes;
    if (!a.built || (F.i4Blocks == 0 && denominator < 2) ||
        (F.i4BlockGenCount == 0 && denominator < 2 && F.i4Blocks <= F.i4Reps)) {
        if (print) {
            mLinePutText("All terms are free from aliasing");
            mLineEnd();
            mLineEnd();
        }
        if (!a.built)
            return codes;
        print = false;
    }
    const INT4 f = totalFactors();
    std::vector<bool> present(a.words.size(), true);
    if (print) {
        mLinePageControl(a.groups + 4);
        if (askedOrder == f) {
            mLinePutText("Alias Structure");
        } else {
            mLinePutText("Alias Structure (up to order");
            mLinePutInteger(askedOrder, askedOrder >= 10 ? 3 : 2);
            mLinePutText(")");
        }
        mLineEnd();
        mLineEnd();
        mLinePutText("I");
    }
    if (denominator > 1 && a.meanAlias != 0) {
        const INT4 group = std::abs(a.meanAlias);
        const INT4 meanSign = a.meanAlias < 0 ? -1 : 1;
        for (std::size_t t = 0; t < a.words.size(); ++t) {
            if (std::abs(a.links[t]) != group || letterCount(a.words[t]) > askedOrder)
                continue;
            present[t] = false;
            if (print)
                putAliasTerm(a.words[t], meanSign * (a.links[t] < 0 ? -1 : 1), false, 0);
        }
    }
    if (print) {
        mLineEnd();
        mLineEnd();
    }
    if (F.i4Blocks > 0 && (F.i4BlockGenCount > 0 || F.i4Blocks > F.i4Reps)) {
        for (std::size_t b = 0; b < blocks.words.size(); ++b) {
            const UINT4 sought = blocks.shortAlias[b] != 0 ? blocks.shortAlias[b] : blocks.words[b];
            INT4 group = 0;
            for (std::size_t t = 0; t < a.words.size() && group == 0; ++t)
                if (a.words[t] == sought)
                    group = std::abs(a.links[t]);
            if (print) {
                mLinePutText("Blk");
                const INT4 number = static_cast<INT4>(b + 1);
                INT4 indent = 3;
                if (F.i4Blocks == 4 || F.i4Blocks == 8) {
                    mLinePutInteger(number, 1);
                    indent = 4;
                } else if (F.i4Blocks >= 16) {
                    mLinePutInteger(number, 2);
                    indent = 5;
                }
                mLinePutText(" = ");
                bool first = true;
                for (std::size_t t = 0; t < a.words.size(); ++t) {
                    if (group == 0 || std::abs(a.links[t]) != group || !present[t])
                        continue;
                    putAliasTerm(a.words[t], a.links[t] < 0 ? -1 : 1, first, indent);
                    first = false;
                    present[t] = false;
                }
                mLineEnd();
            } else {
                for (std::size_t t = 0; t < a.words.size(); ++t)
                    if (group != 0 && std::abs(a.links[t]) == group)
                        present[t] = false;
            }
        }
        if (print && !blocks.words.empty())
            mLineEnd();
    }
    for (INT4 g = 1; g <= a.groups; ++g) {
        bool first = true;
        for (std::size_t t = 0; t < a.words.size(); ++t) {
            if (std::abs(a.links[t]) != g || !present[t])
                continue;
            if (first) {
                const UINT4 w = a.words[t];
                const INT4 len = letterCount(w);
                if (len >= 2 && len <= 6) {
                    double code = 0;
                    INT4 firstFactor = 0;
                    for (INT4 ff = 1; ff <= f; ++ff)
                        if ((w >> (ff - 1) & 1u) != 0) {
                            if (firstFactor == 0)
                                firstFactor = ff;
                            code = ff < 10 ? code * 10 + ff : code * 100 + ff;
                        }
                    codes.push_back(firstFactor >= 10 ? -code : code);
                }
            }
            if (print)
                putAliasTerm(a.words[t], a.links[t] < 0 ? -1 : 1, first, 0);
            first = false;
        }
        if (print && !first)
            mLineEnd();
    }
    if (print)
        mLineEnd();
    return codes;
}

void printDataMatrix(const DesignMatrix& m, bool randomized) {
    const INT4 f = totalFactors();
    mLinePageControl(m.rows() + 4);
    mLinePutText("Data Matrix");
    if (randomized)
        mLinePutText(" (randomized)");
    mLineEnd();
    mLineEnd();
    mLinePutText("  Run");
    if (F.i4Blocks > 0)
        mLinePutText(" Block");
    for (INT4 g = 1; g <= f; ++g) {
        mLineSkip(2);
        mLinePutChar(factorLetter(g));
    }
    mLineEnd();
    for (INT4 r = 1; r <= m.rows(); ++r) {
        mLinePutInteger(r, 5);
        if (F.i4Blocks > 0) {
            mLinePutInteger(m.at(r, 1), 4);
            mLineSkip(2);
        }
        for (INT4 g = 1; g <= f; ++g) {
            const INT4 v = m.at(r, factorColumn(g));
            if (v > 0)
                mLinePutText("  +");
            else if (v < 0)
                mLinePutText("  -");
            else
                mLinePutInteger(0, 3);
        }
        mLineEnd();
    }
    mLineEnd();
}

bool storeTermColumn(const std::vector<double>& codes) {
    std::vector<double> v;
    const INT4 f = totalFactors();
    v.push_back(f);
    const bool fromXmatrix = F.xmatrix.size() >= 2;
    v.push_back(F.i4Blocks > 0 && fromXmatrix ? F.xmatrix[0] : 0);
    for (INT4 g = 1; g <= f; ++g)
        v.push_back(fromXmatrix ? F.xmatrix[static_cast<std::size_t>(g - 1 + (F.i4Blocks > 0 ? 1 : 0))] : 0);
    v.insert(v.end(), codes.begin(), codes.end());
    return mStoreDesignColumn(F.i4TermCol, v);
}

} // namespace

bool mReadTwoLevelCatalogueLine(INT4 runs, INT4 factors, TwoLevelCatalogueLine& out) {
    out = TwoLevelCatalogueLine{};
    const std::string path = (std::filesystem::path(host::runtimeFilesDir()) / "KSX13FF.DES").string();
    std::ifstream in(host::diskPath(path));
    if (!in) {
        errorLine(mFormatMessagePlaceholders(mStringText(MSG_FILE_NOT_FOUND_NAMED), {path}));
        return false;
    }
    static const INT4 kOffsets[][2] = {{4, -1}, {8, 0}, {16, 4}, {32, 15}, {64, 25}, {128, 34}};
    INT4 number = 0;
    for (const auto& o : kOffsets)
        if (o[0] == runs)
            number = factors + o[1];
    std::string line;
    for (INT4 i = 0; i < number; ++i)
        if (!std::getline(in, line)) {
            errorLine(mFormatMessagePlaceholders(mStringText(MSG_ERROR_READING_FILE_NAMED), {path}));
            return false;
        }
    if (line.size() < 11) {
        errorLine(mFormatMessagePlaceholders(mStringText(MSG_ERROR_READING_FILE_NAMED), {path}));
        return false;
    }
    out.maxBlocks = std::atoi(line.substr(7, 2).c_str());
    std::size_t i = 10;
    UINT4 word = 0;
    bool generators = true;
    for (; i <= line.size(); ++i) {
        const char c = i < line.size() ? line[i] : ' ';
        if (c == ';' || c == ' ') {
            if (word != 0)
                (generators ? out.generators : out.blockWords).push_back(word);
            word = 0;
            if (c == ';')
                generators = false;
            continue;
        }
        const INT4 f = letterFactor(c);
        if (f > 0)
            word |= 1u << (f - 1);
    }
    return true;
}

void mParseFFDesign(INT4&) {
    mSetSeverityLevel(3);
    mSetErrorCount(0);
    F = FFDesignCommon{};
    g_skipping = false;
    const INT4 detail = g_OutputState.iDetailLevel;
    F.i4Brief = detail >= 0 && detail <= 4 ? detail : 3;
    const INT4 count = g_StatementState.iArgCount;
    auto severe = [](INT4 message) {
        mQueueMessage(message, ERROR_MSG);
        F.bAbort = 1;
    };
    if (count == 0)
        return severe(MSG_TOO_FEW_ARGUMENTS);
    if (count > 2)
        return severe(MSG_ILLEGAL_ARGUMENT_COUNT);
    for (INT4 i = 1; i <= count; ++i) {
        const INT4 kind = mGetArgKind(i);
        if (kind == ARG_COLUMN || kind == ARG_MATRIX)
            return severe(MSG_CONSTANT_EXPECTED);
    }
    F.i4Factors = static_cast<INT4>(std::lround(mGetArgReal(1)));
    if (mGetErrorCount() > 0)
        return;
    if (F.i4Factors < 2)
        return errorLine(mStringText(MSG_TOO_FEW_FACTORS));
    if (F.i4Factors > kFractionalMaxFactors)
        return errorLine(mStringText(MSG_MAXIMUM_NUMBER_OF_FACTORS_15));
    if (count == 2) {
        F.i4Runs = static_cast<INT4>(std::lround(mGetArgReal(2)));
        if (mGetErrorCount() > 0)
            return;
    }
    if (F.i4Runs == 0) {
        if (F.i4Factors >= 8)
            return errorLine(mStringText(MSG_MAXIMUM_NUMBER_OF_RUNS_128));
        F.i4Runs = 1 << F.i4Factors;
    }
    if (F.i4Runs < 4)
        return errorLine(mStringText(MSG_TOO_FEW_RUNS));
    if (F.i4Runs > 128)
        return errorLine(mStringText(MSG_MAXIMUM_NUMBER_OF_RUNS_128));
    if (F.i4Runs <= F.i4Factors)
        return errorLine(mStringText(MSG_TOO_FEW_RUNS_2));
    if (F.i4Runs != 4 && F.i4Runs != 8 && F.i4Runs != 16 && F.i4Runs != 32 && F.i4Runs != 64 &&
        F.i4Runs != 128)
        return errorLine(mStringText(MSG_NUMBER_OF_RUNS_MUST_BE_A_POWER_OF_2));
    if (F.i4Factors < 8 && F.i4Runs > (1 << F.i4Factors))
        return errorLine(mStringText(MSG_TOO_MANY_RUNS_2));
    if (mAreSubcommands() == 0)
        return;
    static constexpr char kWords[] = "BLOCADD REPSCENTALIALEVERANDXMATFRACFOLDFORMREPLTERMBRIECPBLSORDCTPT";
    static constexpr INT4 kCodes[] = {
        PATTERN_OWN_SCAN, PATTERN_OWN_SCAN, 1116, 1116, 1116, 11911, 116,  11920, 1116,
        PATTERN_OWN_SCAN, PATTERN_OWN_SCAN, 1116, 1120, 1115, 1116,  2220, 1120};
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = 17,
        .maxLines = kFfdesignMaxSubcommandLines,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .onKeyword = takeFfdesignKeyword,
    });
    if (end != SubcommandEnd::Finished)
        F.bAbort = 1;
}

void mExecFFDesign(INT4&) {
    if (F.bAbort != 0 || mGetErrorCount() > 0)
        return;
    if (F.i4Brief > 0)
        mImportantOutput();
    INT4 denominator = 1, categorical = 0;
    if (!checkSettings(denominator, categorical))
        return;
    const INT4 blocks = std::max<INT4>(F.i4Blocks, 1);
    const INT4 centreTotal =
        F.i4CenterPerBlock > 0
            ? static_cast<INT4>(std::lround(std::ldexp(1.0, categorical) * F.i4CenterPerBlock * blocks))
            : 0;
    const bool folded = F.i4FoldCount > 0;
    const int64_t total = int64_t{F.i4Runs} * F.i4Reps * (folded ? 2 : 1) + centreTotal;
    if (total > 2147000000) {
        mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
        return;
    }
    F.i4TotalRuns = static_cast<INT4>(total);
    if (F.i4TotalRuns > 1000) {
        errorLine(mStringText(MSG_MAXIMUM_NUMBER_OF_RUNS_1000));
        return;
    }
    const INT4 f = totalFactors();
    F.i4Columns = f + (F.i4Blocks > 0 ? 1 : 0);
    const INT4 askedOrder = F.i4AliasOrder > 0 ? F.i4AliasOrder : f <= 6 ? f : f <= 10 ? 3 : 2;
    DesignMatrix m(F.i4TotalRuns, F.i4Columns);
    if (F.i4Factors < 8 && F.i4Runs == (1 << F.i4Factors)) {
        buildFullFactorialBase(m, F.i4Factors);
        if (F.i4Fraction != 0)
            for (INT4 a = 0; a < F.i4AddCount; ++a)
                if (isOdd(F.i4Fraction, a))
                    F.ai4AddGen[a] = -F.ai4AddGen[a];
    } else if (!buildCatalogueBase(m)) {
        return;
    }
    if (F.i4AddCount > 0)
        buildAddedFactors(m);
    if (folded) {
        F.i4FoldCount = std::min(F.i4FoldCount, f);
        if (!foldDesign(m))
            return;
    }
    const INT4 base = F.i4Runs * (folded ? 2 : 1);
    if (F.i4Reps > 1)
        mReplicateDesignRows(m, F.i4Reps, base);
    if (F.i4Blocks > 0 && !assignBlocks(m, centreTotal))
        return;
    AliasGroups groups = buildAliasGroups(m, centreTotal, askedOrder, denominator);
    BlockWords blockWords;
    if (F.i4Blocks > 0)
        blockWords = expandBlockWords();
    INT4 resolution = 0, blockMinimum = 0;
    definingRelation(false, blockWords, askedOrder, resolution, blockMinimum);
    if (blockMinimum < 0 || (blockMinimum == 0 && !blockWords.words.empty())) {
        errorLine(mStringText(MSG_BLOCKS_ARE_ALIASED_WITH_THE_MEAN));
        return;
    }
    F.i4Resolution = resolution;
    if (F.i4Blocks > 0 && blockMinimum != 0)
        F.i4Resolution = resolution != 0 ? std::min(resolution, blockMinimum + 1) : blockMinimum + 1;
    if (F.i4CenterPerBlock > 0)
        mAddCenterPoints(m, F.i4Blocks, F.i4Blocks > 0, centreTotal, F.levels, categorical, f);
    mEchoPendingCommand();
    if (F.i4Brief > 0)
        fractionalPrintSummary(centreTotal, denominator, resolution, blockMinimum);
    if (F.i4Brief >= 4 && denominator > 1) {
        BlockWords again = blockWords;
        INT4 r = 0, b = 0;
        definingRelation(true, again, askedOrder, r, b);
    }
    const std::vector<double> codes =
        fractionalPrintAliasStructure(groups, blockWords, denominator, askedOrder, F.i4Brief >= 2);
    std::vector<INT4> order;
    const bool randomized = F.dRandomBase != 0.0;
    if (randomized)
        mRandomizeRunOrder(m, F.dRandomBase, F.i4Blocks > 0, order);
    if (F.i4Brief > 2)
        printDataMatrix(m, randomized);
    if (!F.xmatrix.empty() && !mStoreDesignMatrix(m, F.xmatrix, F.levels, F.i4Blocks > 0, F.i4Columns))
        return;
    if (!mStoreOrderColumns(F.i4StdOrderCol, F.i4RunOrderCol, m.rows(), randomized, order))
        return;
    if (!mStoreDefaultBlocksColumn(m.rows()))
        return;
    if (F.i4CtPtCol != 0 && !mStoreCenterPointColumn(F.i4CtPtCol, m, f, F.levels, F.i4Blocks > 0))
        return;
    if (F.i4TermCol != 0)
        storeTermColumn(codes);
}
