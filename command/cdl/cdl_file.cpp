#include "command/cdl/cdl_file.h"
#include "host/bytes/little_endian.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace {

// Deeper nesting than this is taken as a damaged file (it would only exhaust the stack).
constexpr int kMaxSubcommandDepth = 32;

struct DamagedFile {
    std::string detail;
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t remaining() const { return size_ - pos_; }
    size_t position() const { return pos_; }
    bool atEnd() const { return pos_ == size_; }

    void need(size_t n, const char* what) const {
        if (n > remaining())
            throw DamagedFile{std::string(what) + " runs past the end of the file"};
    }
    uint8_t u8(const char* what) {
        need(1, what);
        return data_[pos_++];
    }
    UINT2 u16(const char* what) {
        need(2, what);
        UINT2 v = host::le::getU16(data_ + pos_);
        pos_ += 2;
        return v;
    }
    UINT4 u32(const char* what) {
        need(4, what);
        UINT4 v = host::le::getU32(data_ + pos_);
        pos_ += 4;
        return v;
    }
    double f64(const char* what) {
        need(8, what);
        const double v = host::le::getF64(data_ + pos_);
        pos_ += 8;
        return v;
    }
    // A text: u32 length n, then n bytes holding the text and its terminating zero byte.
    CmString text(const char* what) {
        UINT4 n = u32(what);
        need(n, what);
        const char* p = reinterpret_cast<const char*>(data_ + pos_);
        const void* zero = std::memchr(p, 0, n);
        if (!zero)
            throw DamagedFile{std::string(what) + " has no terminating zero byte"};
        pos_ += n;
        return CmString(std::string(p, static_cast<const char*>(zero)));
    }
    // A count of items of at least `minBytes` each; refuses counts the rest of the file cannot hold.
    UINT4 count(const char* what, size_t minBytes) {
        UINT4 n = u32(what);
        if (static_cast<uint64_t>(n) * minBytes > remaining())
            throw DamagedFile{std::string(what) + " is larger than the rest of the file"};
        return n;
    }
    void expectKind(UINT4 kind, const char* assertion) {
        if (u32("a record kind") != kind)
            throw DamagedFile{std::string("wrong record kind (") + assertion + ")"};
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Smallest sizes of the items that counts announce.
constexpr size_t kMinText = 5;
constexpr size_t kMinRecord = 4;

void readModelChecks(Reader& r, CDLModelChecks& m) {
    m.i4MaxTermOrder = static_cast<INT4>(r.u32("the model checks"));
    m.bBarAllowed = r.u8("the model checks");
    m.i4MaxResponses = static_cast<INT4>(r.u32("the model checks"));
    m.bField4 = r.u8("the model checks");
    m.bRepeatsAllowed = r.u8("the model checks");
    m.bNestingAllowed = r.u8("the model checks");
    m.i4MaxFactors = static_cast<INT4>(r.u32("the model checks"));
    m.bFactorsFixed = r.u8("the model checks");
    m.bGroupsAllowed = r.u8("the model checks");
    m.i4MaxCovariates = static_cast<INT4>(r.u32("the model checks"));
    m.bMixtureSyntax = r.u8("the model checks");
    m.bSkipChecks = r.u8("the model checks");
}

void readArgDef(Reader& r, CDLArgDef& d) {
    const char* what = "an argument definition";
    d.u4FirstWord = r.u32(what);
    d.u2MinCount = r.u16(what);
    d.u2MaxCount = r.u16(what);
    d.bFlag = r.u8(what);
    d.bMissingAllowed = r.u8(what);
    d.i4SameKindRule = static_cast<INT4>(r.u32(what));
    d.i4DefaultKind = static_cast<INT4>(r.u32(what));
    d.dDefault = r.f64(what);
    d.sDefault = r.text("a text default");
    d.bPrivateCopy = r.u8(what);
    d.bKeepNoName = r.u8(what);
    d.bRepeatsAllowed = r.u8(what);
    d.bWrite = r.u8(what);
    d.bCollect = r.u8(what);
    if (r.u8(what) == 1) {
        r.expectKind(CDL_CELL_ARG, "eRec == CDL_CELL_ARG");
        CDLCellArg& c = d.cellPart.emplace();
        c.i4CellType = static_cast<INT4>(r.u32("a cell check"));
        c.dMin = r.f64("a cell check");
        c.bMinExcluded = r.u8("a cell check");
        c.dMax = r.f64("a cell check");
        c.bMaxExcluded = r.u8("a cell check");
        UINT4 nv = r.count("the allowed numbers", 8);
        c.vdAllowed.reserve(nv);
        for (UINT4 i = 0; i < nv; ++i)
            c.vdAllowed.push_back(r.f64("the allowed numbers"));
        UINT4 nt = r.count("the allowed texts", kMinText);
        c.vsAllowed.reserve(nt);
        for (UINT4 i = 0; i < nt; ++i)
            c.vsAllowed.push_back(r.text("an allowed text"));
    }
    if (r.u8(what) == 1) {
        r.expectKind(CDL_COL_ARG, "eRec == CDL_COL_ARG");
        CDLColArg& c = d.colPart.emplace();
        c.i4SameType = static_cast<INT4>(r.u32("a column part"));
        UINT4 nt = r.count("the data types", 4);
        c.vi4Types.reserve(nt);
        for (UINT4 i = 0; i < nt; ++i)
            c.vi4Types.push_back(static_cast<INT4>(r.u32("the data types")));
        c.bEqualLength = r.u8("a column part");
        c.bEqualLengthOrEmpty = r.u8("a column part");
        c.bEmptyAllowed = r.u8("a column part");
        c.bAllMissingAllowed = r.u8("a column part");
    }
    if (r.u8(what) == 1) {
        r.expectKind(CDL_CON_ARG, "eRec == CDL_CON_ARG");
        d.conPart.emplace();
    }
    if (r.u8(what) == 1) {
        r.expectKind(CDL_MAT_ARG, "eRec == CDL_MAT_ARG");
        d.matPart.emplace();
    }
}

void readPattern(Reader& r, CDLArgPat& p) {
    r.expectKind(CDL_ARG_PATTERN, "eRec == CDL_ARG_PATTERN");
    p.sName = r.text("a pattern name");
    UINT4 ni = r.count("the input definitions", kMinRecord);
    p.vInputs.resize(ni);
    for (CDLArgDef& d : p.vInputs) {
        r.expectKind(CDL_INPUT_ARG_DEF, "eRec == CDL_INPUT_ARG_DEF");
        readArgDef(r, d);
    }
    UINT4 no = r.count("the output definitions", kMinRecord);
    p.vOutputs.resize(no);
    for (CDLArgDef& d : p.vOutputs) {
        r.expectKind(CDL_OUTPUT_ARG_DEF, "eRec == CDL_OUTPUT_ARG_DEF");
        readArgDef(r, d);
    }
}

void readBody(Reader& r, CDLCmnd& c) {
    const char* what = "a definition";
    c.sName = r.text("a command name");
    c.bSubcommandRequired = r.u8(what);
    c.bReserved = r.u8(what);
    c.bAllowedInLocalMacro = r.u8(what);
    c.i4ClassKind = static_cast<INT4>(r.u32(what));
    if (c.i4ClassKind == CDL_CLASS_RS_MODEL || c.i4ClassKind == CDL_CLASS_MIX_MODEL)
        readModelChecks(r, c.modelChecks.emplace());
    c.sPreProcess = r.text("a callback name");
    c.sPostProcess = r.text("a callback name");
    c.sFinish = r.text("a callback name");
    c.sValidation = r.text("a callback name");
    UINT4 n = r.count("the one-of list", kMinText);
    for (UINT4 i = 0; i < n; ++i)
        c.vsOneOf.push_back(r.text("a one-of name"));
    UINT4 np = r.count("the patterns", kMinRecord);
    for (UINT4 i = 0; i < np; ++i) {
        CDLArgPat p;
        readPattern(r, p);
        c.patterns.try_emplace(p.sName.str(), std::move(p));
    }
}

void readSubcommand(Reader& r, CDLSubcommandDef& s, int depth) {
    if (depth > kMaxSubcommandDepth)
        throw DamagedFile{"subcommands nested too deeply"};
    r.expectKind(CDL_KSX_SUBCMND, "eRec == CDL_KSX_SUBCMND");
    r.u32("a subcommand record");
    readBody(r, s);
    UINT4 ne = r.count("the exclusions", kMinText);
    for (UINT4 i = 0; i < ne; ++i)
        s.vsExclusions.push_back(r.text("an exclusion name"));
    s.bRequired = r.u8("a subcommand record");
    s.bRepeatable = r.u8("a subcommand record");
    UINT4 nn = r.count("the nested subcommands", kMinRecord);
    for (UINT4 i = 0; i < nn; ++i) {
        auto nested = std::make_unique<CDLSubcommandDef>();
        readSubcommand(r, *nested, depth + 1);
        std::string name = nested->sName.str();
        s.nested.try_emplace(name, std::move(nested));
    }
}

void readCommand(Reader& r, CDLCommandDef& c) {
    readBody(r, c);
    UINT4 n = r.count("the subcommands", kMinRecord);
    for (UINT4 i = 0; i < n; ++i) {
        CDLSubcommandDef s;
        readSubcommand(r, s, 1);
        std::string name = s.sName.str();
        c.subcommands.try_emplace(name, std::move(s));
    }
}

// ---- writing ----

class Writer {
public:
    void u8(uint8_t v) { out.push_back(v); }
    void u16(UINT2 v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    void u32(UINT4 v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void i32(INT4 v) { u32(static_cast<UINT4>(v)); }
    void f64(double d) {
        uint64_t v = std::bit_cast<uint64_t>(d);
        for (int i = 0; i < 8; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void text(const CmString& s) {
        u32(static_cast<UINT4>(s.GetLength() + 1));
        out.insert(out.end(), s.str().begin(), s.str().end());
        out.push_back(0);
    }
    std::vector<uint8_t> out;
};

void writeArgDef(Writer& w, const CDLArgDef& d) {
    w.u32(d.u4FirstWord);
    w.u16(d.u2MinCount);
    w.u16(d.u2MaxCount);
    w.u8(d.bFlag);
    w.u8(d.bMissingAllowed);
    w.i32(d.i4SameKindRule);
    w.i32(d.i4DefaultKind);
    w.f64(d.dDefault);
    w.text(d.sDefault);
    w.u8(d.bPrivateCopy);
    w.u8(d.bKeepNoName);
    w.u8(d.bRepeatsAllowed);
    w.u8(d.bWrite);
    w.u8(d.bCollect);
    w.u8(d.cellPart ? 1 : 0);
    if (const auto& c = d.cellPart) {
        w.u32(CDL_CELL_ARG);
        w.i32(c->i4CellType);
        w.f64(c->dMin);
        w.u8(c->bMinExcluded);
        w.f64(c->dMax);
        w.u8(c->bMaxExcluded);
        w.u32(static_cast<UINT4>(c->vdAllowed.size()));
        for (double v : c->vdAllowed)
            w.f64(v);
        w.u32(static_cast<UINT4>(c->vsAllowed.size()));
        for (const CmString& t : c->vsAllowed)
            w.text(t);
    }
    w.u8(d.colPart ? 1 : 0);
    if (const auto& c = d.colPart) {
        w.u32(CDL_COL_ARG);
        w.i32(c->i4SameType);
        w.u32(static_cast<UINT4>(c->vi4Types.size()));
        for (INT4 t : c->vi4Types)
            w.i32(t);
        w.u8(c->bEqualLength);
        w.u8(c->bEqualLengthOrEmpty);
        w.u8(c->bEmptyAllowed);
        w.u8(c->bAllMissingAllowed);
    }
    w.u8(d.conPart ? 1 : 0);
    if (d.conPart)
        w.u32(CDL_CON_ARG);
    w.u8(d.matPart ? 1 : 0);
    if (d.matPart)
        w.u32(CDL_MAT_ARG);
}

void writeBody(Writer& w, const CDLCmnd& c) {
    w.text(c.sName);
    w.u8(c.bSubcommandRequired);
    w.u8(c.bReserved);
    w.u8(c.bAllowedInLocalMacro);
    w.i32(c.i4ClassKind);
    if (c.i4ClassKind == CDL_CLASS_RS_MODEL || c.i4ClassKind == CDL_CLASS_MIX_MODEL) {
        CDLModelChecks m = c.modelChecks.value_or(CDLModelChecks{});
        w.i32(m.i4MaxTermOrder);
        w.u8(m.bBarAllowed);
        w.i32(m.i4MaxResponses);
        w.u8(m.bField4);
        w.u8(m.bRepeatsAllowed);
        w.u8(m.bNestingAllowed);
        w.i32(m.i4MaxFactors);
        w.u8(m.bFactorsFixed);
        w.u8(m.bGroupsAllowed);
        w.i32(m.i4MaxCovariates);
        w.u8(m.bMixtureSyntax);
        w.u8(m.bSkipChecks);
    }
    w.text(c.sPreProcess);
    w.text(c.sPostProcess);
    w.text(c.sFinish);
    w.text(c.sValidation);
    w.u32(static_cast<UINT4>(c.vsOneOf.size()));
    for (const CmString& s : c.vsOneOf)
        w.text(s);
    w.u32(static_cast<UINT4>(c.patterns.size()));
    for (const auto& [name, p] : c.patterns) {
        w.u32(CDL_ARG_PATTERN);
        w.text(p.sName);
        w.u32(static_cast<UINT4>(p.vInputs.size()));
        for (const CDLArgDef& d : p.vInputs) {
            w.u32(CDL_INPUT_ARG_DEF);
            writeArgDef(w, d);
        }
        w.u32(static_cast<UINT4>(p.vOutputs.size()));
        for (const CDLArgDef& d : p.vOutputs) {
            w.u32(CDL_OUTPUT_ARG_DEF);
            writeArgDef(w, d);
        }
    }
}

void writeSubcommand(Writer& w, const CDLSubcommandDef& s) {
    w.u32(CDL_KSX_SUBCMND);
    w.u32(0);
    writeBody(w, s);
    w.u32(static_cast<UINT4>(s.vsExclusions.size()));
    for (const CmString& e : s.vsExclusions)
        w.text(e);
    w.u8(s.bRequired);
    w.u8(s.bRepeatable);
    w.u32(static_cast<UINT4>(s.nested.size()));
    for (const auto& [name, n] : s.nested)
        writeSubcommand(w, *n);
}

} // namespace

CDLReadResult mCDLReadFileImage(const uint8_t* data, size_t size,
                                std::map<std::string, CDLCommandDef>& commands) {
    commands.clear();
    Reader r(data, size);
    CDLReadResult result;
    try {
        UINT4 kind = r.u32("the header");
        UINT4 length = r.u32("the header");
        if (length > kCDLHeaderMaxLength)
            throw DamagedFile{"the header is longer than 80 bytes"};
        r.need(length, "the header");
        std::string header(reinterpret_cast<const char*>(data) + r.position(), length);
        for (UINT4 i = 0; i < length; ++i)
            r.u8("the header");
        if (kind != CDL_HEADER || length < kCDLHeaderCompareLength ||
            header.compare(0, kCDLHeaderCompareLength, kCDLHeaderText) != 0) {
            result.status = CDLReadStatus::badHeader;
            result.detail = "wrong header or version";
            return result;
        }
        std::map<std::string, CDLCommandDef> read;
        while (!r.atEnd()) {
            r.expectKind(CDL_KSX_CMND, "eRec == CDL_KSX_CMND");
            CDLCommandDef c;
            readCommand(r, c);
            read.try_emplace(mCDLCommandKey(c.sName.str()), std::move(c));
        }
        commands = std::move(read);
    } catch (const DamagedFile& e) {
        result.status = CDLReadStatus::damaged;
        result.detail = e.detail;
        result.offset = r.position();
    }
    return result;
}

std::vector<uint8_t> mCDLWriteFileImage(const std::vector<CDLCommandDef>& commands) {
    Writer w;
    w.u32(CDL_HEADER);
    w.u32(static_cast<UINT4>(sizeof kCDLHeaderText)); // with its terminating zero
    w.out.insert(w.out.end(), kCDLHeaderText, kCDLHeaderText + sizeof kCDLHeaderText);
    for (const CDLCommandDef& c : commands) {
        w.u32(CDL_KSX_CMND);
        writeBody(w, c);
        w.u32(static_cast<UINT4>(c.subcommands.size()));
        for (const auto& [name, s] : c.subcommands)
            writeSubcommand(w, s);
    }
    return std::move(w.out);
}
