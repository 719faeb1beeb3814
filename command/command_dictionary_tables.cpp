// The built-in word tables of the command dictionary. A command's number is its position in its
// group's table, counted from 1. Entries: word, attribute code, title number (string 29000 + n),
// section kind; group 1 adds the operation class and the number within the class; groups 7 and
// 8 give the command number explicitly, and the group when it differs.
#include "command/command_dictionary_tables.h"

namespace dictionary {

const ArithmeticWord kArithmeticWords[kArithmeticWordCount] = {
    {"ABS ", 4, 0, 3, 15},  {"ABSO", 4, 0, 3, 15}, {"ACOS", 4, 0, 3, 6},  {"ADD ", 4, 0, 1, 5},
    {"ANTI", 4, 0, 3, 14},  {"ASIN", 4, 0, 3, 5},  {"ATAN", 4, 0, 3, 7},  {"AVER", 4, 0, 2, 2},
    {"COS ", 4, 0, 3, 2},   {"COSI", 4, 0, 3, 2},  {"COUN", 5, 11, 2, 6}, {"DIV ", 4, 0, 1, 2},
    {"DIVI", 4, 0, 1, 2},   {"EXP ", 4, 0, 3, 10}, {"EXPO", 4, 0, 3, 10}, {"LOG ", 4, 0, 3, 12},
    {"LOGE", 4, 0, 3, 12},  {"LOGT", 4, 0, 3, 13}, {"MAX ", 4, 25, 2, 4}, {"MAXI", 4, 25, 2, 4},
    {"MEAN", 4, 26, 2, 2},  {"MIN ", 4, 28, 2, 5}, {"MINI", 4, 28, 2, 5}, {"MULT", 4, 0, 1, 6},
    {"N   ", 5, 32, 2, 10}, {"NMIS", 5, 33, 2, 8}, {"RAIS", 4, 0, 1, 3},  {"RANG", 4, 39, 2, 7},
    {"RAVE", 4, 0, 4, 3},   {"RCOU", 4, 0, 4, 11}, {"RMAX", 4, 0, 4, 6},  {"RMEA", 4, 0, 4, 3},
    {"RMED", 4, 0, 4, 8},   {"RMIN", 4, 0, 4, 5},  {"RN  ", 4, 0, 4, 10}, {"RNMI", 4, 0, 4, 9},
    {"ROUN", 4, 0, 3, 16},  {"RRAN", 4, 0, 4, 7},  {"RSSQ", 4, 0, 4, 12}, {"RSTA", 4, 0, 4, 4},
    {"RSTD", 4, 0, 4, 4},   {"RSUM", 4, 0, 4, 2},  {"SIGN", 4, 0, 3, 17}, {"SIN ", 4, 0, 3, 1},
    {"SINE", 4, 0, 3, 1},   {"SQRT", 4, 0, 3, 9},  {"SSQ ", 4, 46, 2, 9}, {"STAN", 4, 47, 2, 3},
    {"STD ", 4, 47, 2, 3},  {"STDE", 4, 47, 2, 3}, {"SUB ", 4, 0, 1, 1},  {"SUBT", 4, 0, 1, 1},
    {"SUM ", 4, 51, 2, 1},  {"TAN ", 4, 0, 3, 3},  {"TANG", 4, 0, 3, 3},
};

// CONS stands twice (numbers 17 and 18). Attribute -1: the word is not a group-2 command.
const DictionaryWord kSessionWords[kSessionWordCount] = {
    {"ACF ", 4, 1, 0},     // 1
    {"ALPH", 4, 0, 0},     // 2
    {"ANCO", 6, 2, 0},     // 3
    {"ANOV", 6, 3, 3200},  // 4
    {"AOVO", 4, 4, 3050},  // 5
    {"ARIM", 4, 5, 0},     // 6
    {"BASE", 4, 0, 0},     // 7
    {"BATC", 5, 0, 0},     // 8
    {"BREG", 4, 6, 2100},  // 9
    {"BRIE", 4, 0, 0},     // 10
    {"CCF ", 4, 7, 0},     // 11
    {"CDF ", 4, 69, 0},    // 12
    {"CENT", 4, 0, 0},     // 13
    {"CHIS", 4, 8, 6100},  // 14
    {"CODE", 6, 0, 0},     // 15
    {"CONC", 5, 0, 0},     // 16
    {"CONS", 4, 0, 0},     // 17
    {"CONS", 4, 0, 0},     // 18
    {"CONV", 5, 0, 0},     // 19
    {"COPY", 5, 0, 0},     // 20
    {"CORR", -1, 0, 0},    // 21
    {"COVA", 4, 12, 1400}, // 22
    {"CPLO", 4, 92, 0},    // 23
    {"CTAB", 4, 93, 0},    // 24
    {"DAAA", 5, 0, 0},     // 25
    {"DEFI", 4, 0, 0},     // 26
    {"DELE", 11, 0, 0},    // 27
    {"DESC", 5, 13, 1000}, // 28
    {"DIAG", 4, 0, 0},     // 29
    {"DIFF", 4, 0, 0},     // 30
    {"DISC", 5, 14, 0},    // 31
    {"DOTP", 4, 15, 0},    // 32
    {"DUMP", 5, 0, 0},     // 33
    {"ECHO", 5, 0, 0},     // 34
    {"EIGE", 5, 0, 0},     // 35
    {"END ", 6, 0, 0},     // 36
    {"ENDO", 6, 0, 0},     // 37
    {"ERAS", 5, 0, 0},     // 38
    {"EXEC", 5, 0, 0},     // 39
    {"EXIT", 4, 0, 0},     // 40
    {"FACT", 4, 73, 0},    // 41
    {"FINI", -1, 0, 0},    // 42
    {"FRIE", 5, 17, 0},    // 43
    {"GLM ", 6, 18, 3250}, // 44
    {"GRID", 4, 0, 0},     // 45
    {"HEIG", 4, 0, 0},     // 46
    {"HELP", 6, 0, 0},     // 47
    {"INDI", 5, 0, 0},     // 48
    {"INFO", 5, 20, 0},    // 49
    {"INSE", 5, 0, 0},     // 50
    {"INVC", 4, 76, 0},    // 51
    {"INVE", 4, 0, 0},     // 52
    {"IW  ", 4, 0, 0},     // 53
    {"JOUR", 5, 0, 0},     // 54
    {"KRUS", 5, 21, 0},    // 55
    {"LAG ", 4, 0, 0},     // 56
    {"LC  ", 5, 0, 0},     // 57
    {"LET ", 6, 0, 0},     // 58
    {"LOGL", 4, 0, 0},     // 59
    {"LVAL", 4, 23, 0},    // 60
    {"MANN", 4, 24, 0},    // 61
    {"MEDI", 4, 27, 0},    // 62
    {"MOOD", 5, 29, 0},    // 63
    {"MPOL", 4, 0, 0},     // 64
    {"MSSD", 4, 0, 0},     // 65
    {"NAME", 7, 0, 0},     // 66
    {"NAST", 5, 99, 3300}, // 67
    {"NEWP", 5, 0, 0},     // 68
    {"NEWS", 5, 0, 0},     // 69
    {"NOBR", 4, 0, 0},     // 70
    {"NOCO", 5, 0, 0},     // 71
    {"NOEC", 5, 0, 0},     // 72
    {"NOJO", 5, 0, 0},     // 73
    {"NOOU", 5, 0, 0},     // 74
    {"NOPA", 5, 0, 0},     // 75
    {"NOTE", 7, 0, 0},     // 76
    {"NRC ", 4, 0, 0},     // 77
    {"NSCO", 4, 0, 0},     // 78
    {"OH  ", 4, 0, 0},     // 79
    {"ONEW", 5, 34, 3000}, // 80
    {"OUTF", 5, 0, 0},     // 81
    {"OW  ", 4, 0, 0},     // 82
    {"PACF", 4, 35, 0},    // 83
    {"PAPE", 5, 0, 0},     // 84
    {"PARP", 4, 0, 0},     // 85
    {"PARS", 4, 0, 0},     // 86
    {"PCA ", 4, 36, 0},    // 87
    {"PDF ", 4, 37, 0},    // 88
    {"PRIN", 5, 84, 0},    // 89
    {"QUIT", 4, 0, 0},     // 90
    {"RAND", 4, 0, 0},     // 91
    {"RANK", 4, 0, 0},     // 92
    {"READ", 5, 0, 0},     // 93
    {"REGR", 4, 40, 2000}, // 94
    {"REST", 4, 0, 0},     // 95
    {"RETR", 5, 0, 0},     // 96
    {"RLIN", 4, 41, 0},    // 97
    {"ROOT", 4, 42, 0},    // 98
    {"RREG", 4, 100, 0},   // 99
    {"RSMO", 4, 0, 0},     // 100
    {"RUNS", 4, 44, 0},    // 101
    {"SAMP", 5, 0, 0},     // 102
    {"SAVE", 5, 0, 0},     // 103
    {"SET ", 5, 0, 0},     // 104
    {"SINT", 4, 45, 0},    // 105
    {"SORT", 5, 0, 0},     // 106
    {"STAC", -1, 0, 0},    // 107
    {"STEM", 4, 48, 0},    // 108
    {"STEP", 4, 49, 2050}, // 109
    {"STES", 4, 50, 0},    // 110
    {"STOP", 5, 0, 0},     // 111
    {"STOR", 5, 0, 0},     // 112
    {"SUBL", 4, 0, 0},     // 113
    {"SYS ", 6, 0, 0},     // 114
    {"SYST", 6, 0, 0},     // 115
    {"TABL", 5, 52, 6000}, // 116
    {"TALL", -1, 0, 0},    // 117
    {"TINT", -1, 0, 0},    // 118
    {"TRAN", -1, 0, 0},    // 119
    {"TSHA", 5, 0, 0},     // 120
    {"TTES", -1, 0, 0},    // 121
    {"TWOS", 4, 58, 1150}, // 122
    {"TWOT", 5, 59, 1150}, // 123
    {"TWOW", 5, 60, 3100}, // 124
    {"UC  ", 5, 0, 0},     // 125
    {"UNST", -1, 0, 0},    // 126
    {"WALS", 4, 0, 0},     // 127
    {"WDIF", 4, 0, 0},     // 128
    {"WIDT", 4, 0, 0},     // 129
    {"WINT", 4, 61, 0},    // 130
    {"WRIT", 5, 90, 0},    // 131
    {"WSLO", 4, 0, 0},     // 132
    {"WTES", 4, 62, 0},    // 133
    {"YESN", 4, 0, 0},     // 134
    {"ZERR", 5, 0, 0},     // 135
    {"ZINT", -1, 0, 0},    // 136
    {"ZTES", -1, 0, 0},    // 137
};

const DictionaryWord kDirectoryWords[kDirectoryWordCount] = {
    {"TYPE", 3, 0, 0}, {"DIR ", 3, 0, 0}, {"CHDI", 3, 0, 0}, {"CD  ", 3, 0, 0}, {"ZZZZ", 5, 0, 0},
};

const DictionaryWord kProGraphWords[kProGraphWordCount] = {
    {"BOXP", 11, 66, 0},   {"CCHA", 8, 0, 13100}, {"CHAR", 11, 0, 0},    {"ENDL", 9, 0, 0},
    {"EWMA", 8, 0, 12550}, {"GEXP", 9, 0, 0},     {"GPAU", 9, 0, 0},     {"GPRI", 9, 0, 0},
    {"GPRO", 9, 0, 0},     {"GSTD", 9, 0, 0},     {"GVIE", 9, 0, 0},     {"HARD", 9, 0, 0},
    {"HIST", 10, 19, 0},   {"ICHA", 8, 0, 12350}, {"LAYO", 9, 0, 0},     {"MACH", 8, 0, 12600},
    {"MRCH", 8, 0, 12400}, {"NPCH", 8, 0, 13050}, {"PCHA", 8, 0, 13000}, {"PLOT", 10, 38, 0},
    {"RCHA", 8, 0, 12150}, {"SCHA", 8, 0, 12200}, {"TSPL", 10, 56, 0},   {"UCHA", 8, 0, 13150},
    {"XBAR", 8, 0, 12100},
};

const DictionaryWord kCharGraphWords[kCharGraphWordCount] = {
    {"BOXP", 4, 66, 0}, {"CCHA", 4, 68, 0}, {"EWMA", 4, 72, 0}, {"HIST", 4, 19, 0}, {"ICHA", 4, 75, 0},
    {"LPLO", 4, 22, 0}, {"MACH", 4, 78, 0}, {"MPLO", 4, 30, 0}, {"MRCH", 4, 80, 0}, {"MTSP", 4, 31, 0},
    {"NPCH", 4, 81, 0}, {"PCHA", 4, 83, 0}, {"PLOT", 4, 38, 0}, {"RCHA", 4, 85, 0}, {"SCHA", 4, 87, 0},
    {"TPLO", 4, 55, 0}, {"TSPL", 4, 56, 0}, {"UCHA", 4, 89, 0}, {"XBAR", 4, 91, 0},
};

// Compared one after the other; the first match wins. Number 0: a command object.
const SpecialWord kSpecialWords[kSpecialWordCount] = {
    {"MC  ", 7, 1, 3, 0, 0, GraphMode::Any},
    {"MCEX", 7, 2, 3, 0, 0, GraphMode::Any},
    {"SWAP", 7, 3, 4, 0, 0, GraphMode::Any},
    {"PLUG", 7, 4, 4, 0, 0, GraphMode::Any},
    {"DEBU", 7, 5, 4, 0, 0, GraphMode::Any},
    {"NOPR", 7, 6, 4, 0, 0, GraphMode::Any},
    {"NOSW", 7, 7, 4, 0, 0, GraphMode::Any},
    {"NOPL", 7, 8, 4, 0, 0, GraphMode::Any},
    {"NODE", 7, 9, 4, 0, 0, GraphMode::Any},
    {"YIEL", 7, 10, 4, 0, 0, GraphMode::Any},
    {"NOYI", 7, 11, 4, 0, 0, GraphMode::Any},
    {"ATON", 7, 12, 9, 0, 0, GraphMode::Any},
    {"NTOA", 7, 13, 9, 0, 0, GraphMode::Any},
    {"DSET", 7, 46, 9, 0, 0, GraphMode::Any},
    {"TEXT", 7, 51, 9, 0, 0, GraphMode::Any},
    {"DATE", 7, 52, 9, 0, 0, GraphMode::Any},
    {"NUME", 7, 53, 9, 0, 0, GraphMode::Any},
    {"STAT", 7, 14, 5, 0, 0, GraphMode::Any},
    {"GSCA", 7, 15, 5, 0, 0, GraphMode::Any},
    {"SCDE", 7, 16, 4, 86, 20000, GraphMode::Any},
    {"SLDE", 7, 17, 4, 88, 20000, GraphMode::Any},
    {"KSTW", 7, 19, 5, 0, 0, GraphMode::Any},
    {"CONT", 7, 20, 10, 9, 0, GraphMode::Professional},
    {"HIER", 7, 21, 4, 0, 0, GraphMode::Any},
    {"CATE", 7, 22, 4, 0, 0, GraphMode::Any},
    {"MATR", 7, 23, 10, 0, 0, GraphMode::Any},
    {"XDGE", 7, 24, 9, 0, 0, GraphMode::Any},
    {"XDAD", 7, 25, 9, 0, 0, GraphMode::Any},
    {"XDRE", 7, 26, 9, 0, 0, GraphMode::Any},
    {"XDDE", 7, 27, 9, 0, 0, GraphMode::Any},
    {"XDAC", 7, 28, 9, 0, 0, GraphMode::Any},
    {"XDEX", 7, 29, 9, 0, 0, GraphMode::Any},
    {"CLUO", 7, 30, 8, 70, 0, GraphMode::Any},
    {"CLUV", 7, 31, 8, 71, 0, GraphMode::Any},
    {"KMEA", 7, 32, 8, 77, 0, GraphMode::Any},
    {"TITL", 7, 33, 5, 0, 0, GraphMode::Any},
    {"NOTI", 7, 34, 5, 0, 0, GraphMode::Any},
    {"XDPO", 7, 35, 9, 0, 0, GraphMode::Any},
    {"PLTX", 7, 36, 10, 0, 0, GraphMode::Any},
    {"RSCO", 7, 37, 10, 0, 0, GraphMode::Any},
    {"SURF", 7, 38, 10, 0, 0, GraphMode::Any},
    {"CONT", 7, 39, 4, 9, 0, GraphMode::Character},
    {"RSSU", 7, 40, 10, 0, 0, GraphMode::Any},
    {"BLOG", 7, 41, 11, 94, 2250, GraphMode::Any},
    {"OLOG", 7, 47, 11, 95, 0, GraphMode::Any},
    {"NLOG", 7, 48, 11, 96, 0, GraphMode::Any},
    {"CA  ", 7, 49, 5, 97, 0, GraphMode::Any},
    {"MCA ", 7, 50, 5, 98, 0, GraphMode::Any},
    {"ODBC", 7, 54, 9, 0, 0, GraphMode::Any},
    {"DEFT", 7, 57, 9, 0, 0, GraphMode::Any},
    {"XDTY", 7, 58, 9, 0, 0, GraphMode::Any},
    {"XTA ", 7, 999, 4, 0, 0, GraphMode::Any},
    {"NEW ", 7, 59, 9, 0, 0, GraphMode::Any},
    {"HCUT", 7, 60, 9, 0, 0, GraphMode::Any},
    {"PROB", 7, 61, 11, 105, 17000, GraphMode::Any},
    {"PONE", 7, 0, 11, 103, 1250, GraphMode::Any},
    {"PTWO", 7, 0, 11, 104, 1300, GraphMode::Any},
    {"PAIR", 7, 64, 11, 102, 1200, GraphMode::Any},
    {"VORD", 7, 65, 11, 0, 0, GraphMode::Any},
    {"LREG", 7, 66, 11, 106, 0, GraphMode::Any},
    {"LTES", 7, 67, 11, 107, 0, GraphMode::Any},
    {"LTAB", 7, 68, 11, 108, 0, GraphMode::Any},
    {"TSET", 7, 69, 9, 0, 0, GraphMode::Any},
    {"FDES", 7, 70, 9, 74, 18000, GraphMode::Any},
    {"EVDE", 7, 73, 5, 109, 20000, GraphMode::Any},
    {"MROP", 7, 0, 11, 0, 0, GraphMode::Any},
    {"QMER", 7, 0, 11, 0, 0, GraphMode::Any},
    {"FMER", 7, 0, 11, 0, 0, GraphMode::Any},
    {"MMER", 7, 0, 11, 0, 0, GraphMode::Any},
    {"WORK", 7, 0, 11, 0, 0, GraphMode::Any},
    {"BACK", 7, 0, 9, 0, 0, GraphMode::Any},
    {"POWE", 7, 0, 11, 101, 0, GraphMode::Any},
    {"SPLI", 7, 0, 11, 0, 0, GraphMode::Any},
    {"MERG", 7, 0, 11, 0, 0, GraphMode::Any},
    {"TALL", 7, 0, 11, 53, 0, GraphMode::Any},
    {"SUBS", 7, 0, 11, 0, 0, GraphMode::Any},
    {"WOPE", 7, 0, 11, 0, 0, GraphMode::Any},
    {"WSAV", 7, 0, 11, 0, 0, GraphMode::Any},
    {"VTWO", 7, 0, 11, 0, 0, GraphMode::Any},
    {"TRAN", 7, 0, 11, 0, 0, GraphMode::Any},
    {"MIXR", 7, 0, 11, 79, 20050, GraphMode::Any},
    {"STAC", 7, 0, 11, 0, 0, GraphMode::Any},
    {"UNST", 7, 0, 11, 0, 0, GraphMode::Any},
    {"ONET", 7, 0, 11, 111, 0, GraphMode::Any},
    {"ONEZ", 7, 0, 11, 112, 0, GraphMode::Any},
    {"OADE", 7, 0, 11, 113, 23000, GraphMode::Any},
    {"MIXC", 7, 75, 11, 9, 0, GraphMode::Any},
    {"TRAC", 7, 76, 11, 9, 0, GraphMode::Any},
    {"CORR", 7, 0, 11, 10, 1350, GraphMode::Any},
    {"OPTD", 7, 74, 11, 110, 0, GraphMode::Any},
    {"SIMP", 7, 77, 9, 9, 0, GraphMode::Any},
    {"MIXS", 7, 78, 11, 9, 0, GraphMode::Any},
    {"TINT", 7, 79, 11, 111, 0, GraphMode::Any},
    {"TTES", 7, 79, 11, 111, 0, GraphMode::Any},
    {"ZINT", 7, 79, 11, 112, 0, GraphMode::Any},
    {"ZTES", 7, 79, 11, 112, 0, GraphMode::Any},
    {"GSAV", 7, 80, 9, 0, 0, GraphMode::Any},
    {"NEST", 7, 0, 11, 99, 3300, GraphMode::Any},
    {"MTIT", 7, 0, 11, 0, 0, GraphMode::Any},
    {"DTYP", 1, 72, 9, 0, 0, GraphMode::Any}, // column statistic, class 2 number 11
};

const SpecialWord kDesignWords[kDesignWordCount] = {
    {"FFDE", 8, 1, 4, 74, 18000, GraphMode::Any}, {"PBDE", 8, 2, 4, 82, 18000, GraphMode::Any},
    {"FFAC", 8, 3, 6, 16, 18050, GraphMode::Any}, {"BBDE", 8, 4, 4, 65, 19000, GraphMode::Any},
    {"CCDE", 8, 5, 4, 67, 19000, GraphMode::Any}, {"RSRE", 7, 0, 11, 43, 19050, GraphMode::Any},
};

} // namespace dictionary
