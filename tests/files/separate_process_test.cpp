// Worksheets and projects saved by one process and opened by another. A child process types the
// commands that fill a worksheet (numbers and missing values, texts of widths 1 to 80, dates,
// stored constants, a matrix, names, formats, descriptions), saves it as a worksheet file and as
// a project, writes down everything its worksheet holds and ends. The test process, which has
// saved nothing and never held that worksheet, then retrieves both files with the session's own
// commands; every variable, cell and attribute must come back as the child had it.
#include "commands/command_registration.h"
#include "files/file_commands.h"
#include "files/workspace/workspace.h"
#include "session/history.h"
#include "support/box_recorder.h"
#include "support/command_session.h"
#include "worksheet/display_format.h"
#include "worksheet/variable.h"
#include "worksheet/worksheet.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Text columns: number and values, as typed between double quotes. Widths 1, 8, 9, 16, 17 and 80
// take one, one, two, two, three and ten cells of the store; blanks are among the values.
struct TextColumn {
    INT4 column;
    std::vector<std::string> values;
};
const std::vector<TextColumn> kTextColumns = {
    {2, {"a", "", "b", "c"}},
    {3, {"abcdefgh", "12345678", "", "x"}},
    {4, {"abcdefghi", "123456789", "", "y"}},
    {5, {"sixteen chars ok", "", "z"}},
    {6, {"seventeen chars!!", "q", ""}},
    {7, {std::string(80, 'w'), "The quick brown fox jumps over the lazy dog", ""}},
};

std::string quoted(const std::vector<std::string>& values) {
    std::string line;
    for (const std::string& v : values)
        line += (line.empty() ? "\"" : " \"") + v + "\"";
    return line;
}

std::string number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Everything a worksheet holds, one line per variable and one per cell.
std::string contents(const CmWorksheet& w) {
    std::ostringstream out;
    out << "creator '" << w.mGetCreator().str() << "' dates '" << w.mGetDates().str() << "' comments '"
        << w.mGetComments().str() << "'\n";
    const char* letters[] = {"", "", "K", "C", "M"};
    for (INT4 kind : {CONSTANT_VARIABLE, COLUMN_VARIABLE, MATRIX_VARIABLE}) {
        for (INT4 n = 1; n <= w.mGetSlotCount(kind); ++n) {
            const CmVariable* v = w.mFindVariable(n, kind);
            if (v == nullptr || !v->mIsInUse())
                continue;
            const CmVariableData& d = v->cmVarData;
            const CmWorkFormat& f = *v->mGetFormat();
            out << letters[kind] << n << " name '" << v->mGetName(true).str() << "' description '"
                << v->mGetDescription().str() << "' type " << d.mGeteDataType() << " rows " << d.mGetRowCt()
                << " cols " << d.mGetColCt() << " width " << d.mGetTextWidth() << " format " << f.mGetKind()
                << " class " << v->mGetFormatClass() << " hidden " << v->mIsHidden() << " order "
                << d.mGetValueOrder();
            if (f.mGetKind() == FORMAT_NUMERIC)
                out << " style " << f.mGetStyle() << " decimals " << f.mGetDecimals();
            if (f.mGetKind() == FORMAT_TIME) {
                UINT4 pattern[3] = {};
                f.mGetPattern(pattern);
                out << " pattern " << pattern[0] << "," << pattern[1] << "," << pattern[2];
            }
            out << "\n";
            if (d.mGeteDataType() == TEXT_DATA) {
                std::vector<CmString> order;
                INT4 count = 0, longest = 0;
                d.mGetTextOrder(order, count, longest);
                for (const CmString& o : order)
                    out << "  order '" << o.str() << "'\n";
            }
            for (INT4 c = 1; c <= d.mGetColCt(); ++c)
                for (INT4 r = 1; r <= d.mGetRowCt(); ++r) {
                    out << "  (" << r << "," << c << ") ";
                    if (d.mGeteDataType() == TEXT_DATA) {
                        CmString text;
                        d.mGetTextString(r, c, text);
                        out << "'" << text.str() << "'\n";
                    } else {
                        out << number(d.mGetNumeric(r, c)) << "\n";
                    }
                }
        }
    }
    return out.str();
}

class SeparateProcessTest : public ksxtest::CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterDataCommands();
        mRegisterFileCommands();
    }
    void SetUp() override {
        folder = fs::temp_directory_path() / ("ksx-processes-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        oldFolder = fs::current_path();
        fs::current_path(folder);
        CommandSessionTest::SetUp();
    }
    void TearDown() override {
        CommandSessionTest::TearDown();
        fs::current_path(oldFolder);
        fs::remove_all(folder);
    }

    // The child's part: fill the worksheet, save it both ways, write down its contents.
    bool fillAndSave() {
        std::vector<std::string> lines = {"SET C1", "1.5 * -2.25 1E10 0", "END"};
        for (const TextColumn& t : kTextColumns) {
            lines.push_back("TSET C" + std::to_string(t.column));
            lines.push_back(quoted(t.values));
            lines.push_back("END");
        }
        for (const char* line :
             {"DSET C8;", "FORMAT (DT10 mm/dd/yyyy);", "DSTART '1/31/2001';", "DEND '4/30/2001';", "MONT 1.",
              "LET K1 = 3.5", "LET K2 = \"hello\"", "LET K3 = \"a longer text\"", "LET K4 = K998",
              "READ 2 3 M1", "1 2 3", "4 5 6", "END"})
            lines.push_back(line);
        run(lines);
        CmWorksheet& w = *mGetCurrentWorksheet();
        w.mSetVarLabel(COLUMN_VARIABLE, 1, CmString("Yield"), false, false);
        w.mSetVarLabel(COLUMN_VARIABLE, 7, CmString("Remark"), false, false);
        w.mGetVariable(1, COLUMN_VARIABLE)->mSetDescription(CmString("grams per plant"));
        w.mSetVarFormatClass(COLUMN_VARIABLE, 1, CLASS_FIXED);
        w.mGetVariable(1, COLUMN_VARIABLE)->mGetFormat()->mSetDecimals(3);
        const CmString order[] = {"c", "b", "a"};
        w.mGetVariable(2, COLUMN_VARIABLE)->cmVarData.mSetTextOrder(order, 3, true);
        w.mGetVariable(2, COLUMN_VARIABLE)->cmVarData.mSetValueOrder(ORDER_USER);
        w.mSetCreator("A. Smith");
        w.mSetDates("2026");
        w.mSetComments("two\nlines");
        mGetWorkSpace().mSetCreator("Project owner");
        mGetWorkSpace().mSetDates("May 2026");
        mGetWorkSpace().mSetComments("kept with the project");
        mHistory().mSetText("SET C1\r\nTSET C2\r\n");
        run({"SAVE 'book'", "SAVE 'proj';", "PROJECT."});
        std::ofstream("expected.txt") << contents(w);
        return fs::exists("book.KSW") && fs::exists("proj.KPJ");
    }

    // Runs fillAndSave in a child process; true when it saved both files.
    bool saveInAnotherProcess() {
        const pid_t child = ::fork();
        if (child < 0)
            return false;
        if (child == 0)
            ::_exit(fillAndSave() ? 0 : 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    static std::string expected() {
        std::ifstream in("expected.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The worksheet's texts as the commands typed them; blanks are the empty text.
    static void expectTypedTexts(const CmWorksheet& w) {
        for (const TextColumn& t : kTextColumns) {
            const CmVariableData& d = w.mFindVariable(t.column, COLUMN_VARIABLE)->cmVarData;
            ASSERT_EQ(d.mGetRowCt(), static_cast<INT4>(t.values.size())) << "C" << t.column;
            for (size_t r = 0; r < t.values.size(); ++r) {
                CmString text;
                d.mGetTextString(static_cast<INT4>(r + 1), 1, text);
                EXPECT_EQ(text.str(), t.values[r]) << "C" << t.column << " row " << r + 1;
            }
        }
    }

    static bool sessionShows(const std::string& text) {
        CmSession& session = mSessionView();
        for (INT4 i = 0; i < session.lineCount(); ++i)
            if (session.line(i).text.find(text) != std::string::npos)
                return true;
        return false;
    }

    fs::path folder, oldFolder;
};

TEST_F(SeparateProcessTest, WorksheetAndProjectComeBackWholeInAnotherProcess) {
    ASSERT_TRUE(saveInAnotherProcess());
    const std::string want = expected();
    ASSERT_NE(want.find("C7 name 'Remark'"), std::string::npos) << want;

    // The project first: this process has touched no file yet.
    ASSERT_FALSE(sessionShows("TSET C7"));
    const std::string session = joined(run({"RETRIEVE 'proj';", "PROJECT."}));
    EXPECT_EQ(session.find("Not a KESTRIX project file"), std::string::npos) << session;
    EXPECT_EQ(contents(*mGetCurrentWorksheet()), want);
    expectTypedTexts(*mGetCurrentWorksheet());
    EXPECT_EQ(mGetWorkSpace().mGetCreator(), "Project owner");
    EXPECT_EQ(mGetWorkSpace().mGetDates(), "May 2026");
    EXPECT_EQ(mGetWorkSpace().mGetComments(), "kept with the project");
    // The session window holds what the child's session showed.
    EXPECT_TRUE(sessionShows("TSET C7")) << "session text not restored";
    std::string history;
    mHistory().mGetText(history);
    EXPECT_NE(history.find("TSET C2"), std::string::npos) << history;

    run({"NEW"});
    ASSERT_EQ(mGetCurrentWorksheet()->mCountColumnsInUse(), 0);
    ksxtest::BoxRecorder boxes;
    boxes.answers = {host::IDYES}; // reopen the project's worksheet of that name
    run({"RETRIEVE 'book'"});
    EXPECT_EQ(contents(*mGetCurrentWorksheet()), want);
    expectTypedTexts(*mGetCurrentWorksheet());
}

// Random worksheets: each column empty but named, numeric (with missing values and numbers of
// every magnitude), text (blank, short and long texts) or dates; numeric and text constants,
// a constant named but never given a value, and matrices. A child process types and saves each
// one as a worksheet file, a portable worksheet and a project; this process reads all three back.
class RandomWorksheet {
public:
    explicit RandomWorksheet(unsigned seed) : random_(seed) {}

    struct Name {
        INT4 kind, number;
        std::string name;
    };
    // The variables named after the lines have run.
    std::vector<Name> names;

    std::vector<std::string> lines() {
        std::vector<std::string> out;
        const int columns = pick(1, 9);
        for (int c = 1; c <= columns; ++c) {
            const std::string name = "C" + std::to_string(c);
            switch (pick(0, 4)) {
            case 0: // named, no values
                names.push_back({COLUMN_VARIABLE, c, "empty" + std::to_string(c)});
                break;
            case 1: {
                out.push_back("SET " + name);
                std::string line;
                for (int r = pick(0, 12); r > 0; --r)
                    line += " " + value();
                out.push_back(line.empty() ? "*" : line);
                out.push_back("END");
                break;
            }
            case 2: {
                out.push_back("TSET " + name);
                std::string line;
                for (int r = pick(1, 8); r > 0; --r)
                    line += " \"" + text() + "\"";
                out.push_back(line);
                out.push_back("END");
                break;
            }
            case 3:
                out.push_back("DSET " + name + ";");
                out.push_back("FORMAT (DT10 mm/dd/yyyy);");
                out.push_back("DSTART '1/" + std::to_string(pick(1, 28)) + "/19" +
                              std::to_string(pick(90, 99)) + "';");
                out.push_back("DEND '12/31/" + std::to_string(1999 + pick(0, 3)) + "';");
                out.push_back("MONT " + std::to_string(pick(1, 12)) + ".");
                break;
            default: // a named column of values
                names.push_back({COLUMN_VARIABLE, c, "x" + std::to_string(c)});
                out.push_back("SET " + name);
                out.push_back(value() + " " + value());
                out.push_back("END");
                break;
            }
        }
        for (int k = 1, constants = pick(0, 4); k <= constants; ++k) {
            const std::string name = "K" + std::to_string(k);
            switch (pick(0, 2)) {
            case 0:
                out.push_back("LET " + name + " = " + value());
                break;
            case 1:
                out.push_back("LET " + name + " = \"" + text() + "\"");
                break;
            default:
                names.push_back({CONSTANT_VARIABLE, k, "konst" + std::to_string(k)});
                break;
            }
        }
        for (int m = 1, matrices = pick(0, 2); m <= matrices; ++m) {
            const int rows = pick(1, 4), cols = pick(1, 4);
            out.push_back("READ " + std::to_string(rows) + " " + std::to_string(cols) + " M" +
                          std::to_string(m));
            for (int r = 0; r < rows; ++r) {
                std::string line;
                for (int c = 0; c < cols; ++c)
                    line += " " + number(std::ldexp(pick(-1000000, 1000000), pick(-60, 60)));
                out.push_back(line);
            }
            out.push_back("END");
        }
        return out;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // A number typed with 17 significant digits, or the missing value.
    std::string value() {
        if (pick(0, 9) == 0)
            return "*";
        const double mantissa = std::uniform_real_distribution<double>(-10.0, 10.0)(random_);
        return number(mantissa * std::pow(10.0, pick(-300, 17)));
    }

    std::string text() {
        static const char letters[] = "abcXYZ019 .,-";
        std::string t;
        for (int n = pick(0, 3) == 0 ? pick(9, 60) : pick(0, 8); n > 0; --n)
            t += letters[pick(0, static_cast<int>(sizeof letters) - 2)];
        return t;
    }

    std::mt19937 random_;
};

class RandomWorksheetTest : public SeparateProcessTest {
protected:
    // What a portable worksheet keeps: names, kinds, shapes and values, numbers to the ten
    // significant digits of its number fields; no formats, no widths and no descriptions of
    // variables.
    static std::string portableContents(const CmWorksheet& w) {
        std::ostringstream out;
        const char* letters[] = {"", "", "K", "C", "M"};
        for (INT4 kind : {CONSTANT_VARIABLE, COLUMN_VARIABLE, MATRIX_VARIABLE}) {
            for (INT4 n = 1; n <= w.mGetSlotCount(kind); ++n) {
                const CmVariable* v = w.mFindVariable(n, kind);
                if (v == nullptr || !v->mIsInUse())
                    continue;
                const CmVariableData& d = v->cmVarData;
                out << letters[kind] << n << " name '" << v->mGetName(true).str() << "' type "
                    << d.mGeteDataType() << " rows " << d.mGetRowCt() << " cols " << d.mGetColCt() << "\n";
                for (INT4 c = 1; c <= d.mGetColCt(); ++c)
                    for (INT4 r = 1; r <= d.mGetRowCt(); ++r) {
                        if (d.mGeteDataType() == TEXT_DATA) {
                            // Its fields are blank-padded: blanks at the end of a text are not kept.
                            CmString text;
                            d.mGetTextString(r, c, text);
                            std::string kept = text.str();
                            kept.erase(kept.find_last_not_of(' ') + 1);
                            out << "  '" << kept << "'\n";
                        } else {
                            // A three-digit exponent takes the place of the last digit.
                            const double x = d.mGetNumeric(r, c);
                            char value[40];
                            std::snprintf(value, sizeof value, "%.9e", x);
                            if (std::strlen(value) > (std::signbit(x) ? 16u : 15u))
                                std::snprintf(value, sizeof value, "%.8e", x);
                            out << "  " << value << "\n";
                        }
                    }
            }
        }
        return out.str();
    }
    static std::string portableExpected() {
        std::ifstream in("portable.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The child's part: type the worksheet, save it three ways, write down its contents.
    bool typeAndSave(unsigned seed) {
        // A fresh session: nothing of what this process opened before.
        CommandSessionTest::TearDown();
        CommandSessionTest::SetUp();
        RandomWorksheet sheet(seed);
        run(sheet.lines());
        for (const RandomWorksheet::Name& n : sheet.names)
            mGetCurrentWorksheet()->mSetVarLabel(n.kind, n.number, CmString(n.name.c_str()), false, false);
        run({"SAVE 'book'", "SAVE 'book';", "PORTABLE.", "SAVE 'proj';", "PROJECT."});
        std::ofstream("expected.txt") << contents(*mGetCurrentWorksheet());
        std::ofstream("portable.txt") << portableContents(*mGetCurrentWorksheet());
        return fs::exists("book.KSW") && fs::exists("book.KSP") && fs::exists("proj.KPJ");
    }
    bool saveInAnotherProcess(unsigned seed) {
        const pid_t child = ::fork();
        if (child < 0)
            return false;
        if (child == 0)
            ::_exit(typeAndSave(seed) ? 0 : 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

TEST_F(RandomWorksheetTest, EveryFormReadsBackWhatAnotherProcessSaved) {
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        for (const char* file : {"book.KSW", "book.KSP", "proj.KPJ", "expected.txt", "portable.txt"})
            fs::remove(file);
        ASSERT_TRUE(saveInAnotherProcess(seed));
        const std::string want = expected();
        const std::string project = joined(run({"RETRIEVE 'proj';", "PROJECT."}));
        EXPECT_EQ(contents(*mGetCurrentWorksheet()), want) << project;
        run({"NEW"});
        std::string session = joined(run({"RETRIEVE 'book'"}));
        EXPECT_EQ(contents(*mGetCurrentWorksheet()), want) << session;
        run({"NEW"});
        session = joined(run({"RETRIEVE 'book';", "PORTABLE."}));
        EXPECT_EQ(portableContents(*mGetCurrentWorksheet()), portableExpected()) << session;
        // Nothing stays open to stand in the way of the next round.
        CommandSessionTest::TearDown();
        CommandSessionTest::SetUp();
    }
}

} // namespace
