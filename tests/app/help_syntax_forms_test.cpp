// The syntax lines of the help (resources/help/syntax.hlp) say what the commands take: each form
// below is written in its command's syntax entry, a session typed in that form runs, and the
// form a user would read from the text before it was put right (an output left out, one column
// where two are needed, a subcommand without its values) is refused by the command.
#include "support/program_run.h"
#include "support/read_file.h"
#include "support/scratch_folder.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ksxtest {
namespace {

// The syntax entry of a command: its line at the margin and the subcommand lines under it.
std::string syntaxEntry(const std::string& command) {
    std::ifstream in(std::string(ksxtest::testSourceDir()) + "/../resources/help/syntax.hlp");
    std::string line, entry;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] != ' ')
            inside = line.compare(0, command.size() + 1, command + " ") == 0 || line == command;
        if (inside)
            entry += line + "\n";
    }
    return entry;
}

struct Form {
    const char* command;              // the syntax entry's first word
    std::string written;              // the form as the entry writes it
    std::vector<std::string> runs;    // typed in that form: runs without an error
    std::vector<std::string> refused; // what the entry no longer offers: refused
    const char* absent = nullptr;     // a subcommand line the entry must not offer
};

// The lines typed at the console (a script, as a user's piped file is) after the columns of the
// examples: two measurements, a factor of four levels and one of two.
struct Typed {
    bool ended = false; // the program ended with status 0
    std::string out;
};
Typed type(const std::vector<std::string>& lines, int number) {
    const std::filesystem::path folder = std::filesystem::current_path() / std::to_string(number);
    std::filesystem::create_directories(folder);
    std::string input =
        "SET C1\n4.2 5.1 3.9 6.3 5.5 4.8 5.9 6.1\nEND\nSET C2\n2.1 2.9 1.8 3.5 2.6 2.2 3.1 3.3\nEND\n"
        "SET C3\n1 1 2 2 3 3 4 4\nEND\nSET C4\n1 2 1 2 1 2 1 2\nEND\n";
    for (const std::string& line : lines)
        input += line + "\n";
    Typed typed;
    typed.ended = runProgram(folder, input + "STOP\n");
    typed.out = readFile((folder / "out.txt").string());
    return typed;
}

TEST(HelpSyntaxForms, EachFormIsWrittenAndRunsAsWritten) {
    ScratchFolder scratch("ksx-syntax-forms-");
    int number = 0;
    std::vector<Form> forms = {
        {"NAME", "NAME E 'name' [... E 'name']", {"NAME C1 'Height' C2 'Width'"}, {"NAME C1 \"Height\""}},
        {"COPY", "COPY C...C put into C...C |", {"COPY C1 C9"}, {"COPY C1"}},
        {"CONCATENATE",
         "CONCATENATE C C...C put into C",
         {"NTOA C3 C7", "NTOA C4 C8", "CONCATENATE C7 C8 C9"},
         {"NTOA C3 C7", "CONCATENATE C7 C9"}},
        {"TRANSPOSE",
         "TRANSPOSE M put into C...C | TRANSPOSE M put into M",
         {"COPY C1 C2 M1", "TRANSPOSE M1 M2", "TRANSPOSE M1 C11-C18"},
         {"COPY C1 C2 M1", "TRANSPOSE M1"}},
        {"XBARCHART", "XBARCHART C subgroups E", {"XBARCHART C1 4"}, {"XBARCHART C1 C2 4"}},
        {"ICHART", "ICHART C\n", {"ICHART C1"}, {"ICHART C1 C2"}},
        {"PCHART", "PCHART C sample sizes E", {"PCHART C3 10"}, {"PCHART C3 C4 10"}},
        {"CHART",
         "CHART function(C)*C [... function(C)*C] | CHART C [*C]",
         {"CHART MEAN(C1)*C3", "CHART C3"},
         {}},
        {"MPLOT",
         "MPLOT C vs C C vs C",
         {"GSTD", "MPLOT C1 C2 C2 C1", "GPRO"},
         {"GSTD", "MPLOT C1 C2", "GPRO"}},
        {"PDF", "  T df K | STUDENT df K\n", {"PDF C1;", "T 3."}, {"PDF C1;", "T 3 1."}},
        {"RANDOM",
         "  CHISQUARE df K\n",
         {"RANDOM 5 C9;", "CHISQUARE 3."},
         {"RANDOM 5 C9;", "CHISQUARE 3 1."}},
        {"CDF", "  T df K [noncentrality K]", {"CDF C1;", "T 3 1."}, {}},
        {"MOOD", "  CONTROL [K] K", {"MOOD C1 C3;", "CONTROL 0.1 2."}, {}},
        {"SCDESIGN", "  ALLREP K\n", {"SCDESIGN 3;", "ALLREP 2."}, {"SCDESIGN 3;", "CENTER."}, "  CENTER\n"},
        {"SCDESIGN", "  SORDER C C\n", {"SCDESIGN 3;", "SORDER C20 C21."}, {"SCDESIGN 3;", "SORDER C20."}},
        {"FFDESIGN",
         "  CPBLOCK K\n",
         {"FFDESIGN 3 8;", "BLOCKS 2;", "CPBLOCK 2."},
         {"FFDESIGN 3 8;", "CPBLOCK."}},
        {"PLTX",
         "  JITTER [K K K]",
         {"PLTX C1*C2*C3;", "JITTER 0.1 0.1 0.1."},
         {"PLTX C1*C2*C3;", "JITTER 0.1."}},
        {"LTES", "  NMETHOD 1 | NMETHOD 2 K K", {"LTES C1;", "NMETHOD 2 8 2."}, {"LTES C1;", "NMETHOD 2."}},
        {"MCA", "  AXES K K [... K K]", {"MCA C3 C4;", "AXES 1 2."}, {"MCA C3 C4;", "AXES 1."}},
        {"PLOT", "  LINE K K [... K K]", {"PLOT C1*C2;", "LINE 4 2 6 3."}, {"PLOT C1*C2;", "LINE 4."}},
        {"FDESIGN", "FDESIGN levels K K...K", {"FDESIGN 2 2"}, {"FDESIGN 2"}},
        {"DSET",
         "  LIST \"date\" [... \"date\"] | LIST K...K",
         {"DSET C9;", "LIST \"1/1/2020\" \"2/1/2020\".", "DSET C10;", "LIST 36000 36001."},
         {"DSET C9;", "LIST C1."}},
        {"SIMPLEX", "  TOTAL K...K | TOTAL C\n", {"COPY 1 C9", "SIMPLEX C1 C2 C3;", "TOTAL C9."}, {}},
        {"LTES",
         "  CVALUE K | CVALUE \"text\"",
         {"LTES C1;", "CENSOR C4;", "CVALUE 1."},
         {"LTES C1;", "CENSOR C4;", "CVALUE C3."}},
        {"FFDESIGN",
         "  LEVELS K...K",
         {"FFDESIGN 3 8;", "LEVELS 1 2 1 2 1 2."},
         {"FFDESIGN 3 8;", "LEVELS C1."}},
        {"BLOGISTIC",
         "  REFERENCE C K [... C K]",
         {"BLOGISTIC C4 = C3;", "FACTORS C3;", "REFERENCE C3 2."},
         {"BLOGISTIC C4 = C3;", "FACTORS C3;", "REFERENCE C3."}},
        {"PROBIT", "  PTIL K...K | PTIL C", {"COPY 10 20 C9", "PROBIT C4 = C1;", "PTIL C9."}, {}},
        // PAPER reads no subcommands: the lines after "PAPER;" are commands of their own.
        {"PAPER", "PAPER\n", {"PAPER"}, {}, "  OW K"},
        {"POWER",
         "| POWER K...K | CPBLOCK K...K\n",
         {"POWER;", "FFDESIGN 3 8;", "EFFECT 2;", "CPBLOCK 0;", "POWER 0.9."},
         {"POWER;", "FFDESIGN 3 8;", "EFFECT 2;", "POWER 0.9."}},
        {"MATRIXPLOT", "| MATRIXPLOT (C...C)*(C...C)", {"MATRIXPLOT (C1 C2)*(C3)"}, {}},
    };
    // The commands of two or more columns.
    for (const char* command :
         {"CORRELATION", "COVARIANCE", "AOVONEWAY", "PCA", "CLUOBS", "CLUVARS", "MATRIXPLOT"}) {
        forms.push_back({command,
                         std::string(command) + " C C...C",
                         {std::string(command) + " C1 C2"},
                         {std::string(command) + " C1"}});
    }
    for (const Form& form : forms) {
        const std::string entry = syntaxEntry(form.command);
        EXPECT_NE(entry.find(form.written), std::string::npos) << form.written << " is not in\n" << entry;
        if (form.absent != nullptr) {
            EXPECT_EQ(entry.find(form.absent), std::string::npos) << form.absent << " is still in\n" << entry;
        }
        const Typed ran = type(form.runs, ++number);
        EXPECT_TRUE(ran.ended && ran.out.find("* ERROR *") == std::string::npos) << form.written << "\n"
                                                                                 << ran.out;
        if (form.refused.empty())
            continue;
        const Typed refused = type(form.refused, ++number);
        EXPECT_NE(refused.out.find("* ERROR *"), std::string::npos) << form.written << "\n" << refused.out;
    }
}

} // namespace
} // namespace ksxtest
