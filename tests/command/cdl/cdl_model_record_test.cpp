// Stream records of model terms and models: exact bytes, round trips of crossed, nested,
// repeated and mixture terms, longer records of later versions, and damaged or lying records
// that must be refused without touching the model or the worksheet.
#include "command/cdl/cdl_model.h"
#include "host/resource/strings.h"
#include "host/storage/storage.h"
#include "support/box_recorder.h"
#include "support/records_fixture.h"
#include "support/scan_fixture.h"
#include "worksheet/column_record.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace ksxtest;

namespace {

const std::string kOn(1, '\x01');
const std::string kOff(1, '\0');

void putAt(std::string& bytes, size_t offset, int32_t value) {
    bytes.replace(offset, 4, le4(value));
}

// A stream whose reads fail from byte `failAt` on and whose writes fail once `failAt` bytes are
// written.
class FailingStream final : public host::Stream {
public:
    FailingStream(std::string bytes, uint64_t failAt) : m_bytes(std::move(bytes)), m_failAt(failAt) {}
    host::HRESULT read(void* buffer, uint32_t count, uint32_t* done) override {
        if (m_position + count > m_failAt || m_position + count > m_bytes.size())
            return host::STG_E_READFAULT;
        m_bytes.copy(static_cast<char*>(buffer), count, m_position);
        m_position += count;
        if (done)
            *done = count;
        return host::S_OK;
    }
    host::HRESULT write(const void* buffer, uint32_t count, uint32_t* done) override {
        if (m_position + count > m_failAt)
            return host::STG_E_WRITEFAULT;
        m_bytes.resize(std::max<size_t>(m_bytes.size(), m_position + count));
        m_bytes.replace(m_position, count, static_cast<const char*>(buffer), count);
        m_position += count;
        if (done)
            *done = count;
        return host::S_OK;
    }
    host::HRESULT seek(int64_t move, uint32_t origin, uint64_t* newPosition) override {
        const int64_t base = origin == host::STREAM_SEEK_CUR   ? static_cast<int64_t>(m_position)
                             : origin == host::STREAM_SEEK_END ? static_cast<int64_t>(m_bytes.size())
                                                               : 0;
        m_position = static_cast<uint64_t>(base + move);
        if (newPosition)
            *newPosition = m_position;
        return host::S_OK;
    }
    host::HRESULT setSize(uint64_t size) override {
        m_bytes.resize(size);
        return host::S_OK;
    }
    uint64_t size() const override { return m_bytes.size(); }

private:
    std::string m_bytes;
    uint64_t m_failAt;
    uint64_t m_position = 0;
};

class ModelRecordTest : public ScanTest {
protected:
    void SetUp() override {
        ScanTest::SetUp();
        // The stream failure messages come from the table built beside the program.
        if (const char* folder = std::getenv("KSX13_RESOURCES"))
            host::openStringTable(std::string(folder) + "/KSX13.STR");
    }
    CmVariable* column(INT4 n) { return sheet().mGetVariable(n, COLUMN_VARIABLE); }

    // A column the term owns, numbered like the scanner's generated columns.
    static CmVariable* ownColumn(INT4 number, const char* name, const std::vector<double>& values) {
        auto* own = new CmColumnVariable();
        own->cmVarId.mSet(0, number, COLUMN_VARIABLE, false);
        own->cmVarData.mSetNumericVector(static_cast<INT4>(values.size()), 1, values, false);
        if (name)
            own->mSetNameUnchecked(name);
        return own;
    }

    // A term of these columns; the term takes over the columns made by ownColumn.
    CmModelTerm* addTerm(CDLModel& model, std::vector<CmVariable*> crossed,
                         std::vector<CmVariable*> nesting = {}, INT4 type = TERM_WRITTEN) {
        auto term = std::make_unique<CmModelTerm>();
        for (auto* list : {&crossed, &nesting})
            for (CmVariable* c : *list)
                if (c && !c->cmVarId.mGetAttached())
                    term->mAdoptColumn(std::unique_ptr<CmVariable>(c));
        term->m_vpCrossed = std::move(crossed);
        term->m_vpNesting = std::move(nesting);
        term->i4Type = type;
        CmModelTerm* raw = term.get();
        model.mAdoptTerm(std::move(term));
        return raw;
    }

    static std::string written(const CDLModel& model) {
        MemoryIStream io;
        EXPECT_EQ(model.mWrite(&io.stream), 0);
        EXPECT_EQ(io.bytes().size(), model.mGetStorageSize());
        return io.bytes();
    }

    static uint64_t positionOf(CmIStream& stream) {
        uint64_t at = 0;
        stream.Seek(0, ZSTREAM_SEEK_CUR, &at);
        return at;
    }

    // Everything a record keeps, with each column as its number; a column the term owns shows
    // its number, name and values, and must not be a worksheet column.
    std::string describe(const CDLModel& model) {
        std::string out;
        const auto numbers = [&](const char* label, const std::vector<CmVariable*>& columns) {
            out += label;
            for (const CmVariable* c : columns) {
                out += ' ';
                out += std::to_string(c->cmVarId.mGetNumber());
                EXPECT_EQ(c, column(c->cmVarId.mGetNumber()));
            }
        };
        const auto entries = [&](const std::vector<CmVariable*>& columns) {
            for (CmVariable* c : columns) {
                const INT4 n = c->cmVarId.mGetNumber();
                if (c->cmVarId.mGetAttached()) {
                    EXPECT_EQ(c, column(n));
                    out += ' ';
                    out += std::to_string(n);
                    continue;
                }
                out += " own";
                out += std::to_string(n);
                out += ':';
                out += c->mGetName(true).str();
                out += '=';
                for (INT4 r = 1; r <= c->cmVarData.mGetRowCt(); ++r)
                    out += std::to_string(c->cmVarData.mGetNumeric(r, 1)) + ",";
            }
        };
        numbers("F", model.m_vpcmFixedFactorCols);
        numbers(" S", model.m_vpcmSecondCols);
        numbers(" T", model.m_vpcmThirdCols);
        for (const CmModelTerm* t : model.m_vpModelTerms) {
            out += " [";
            entries(t->m_vpNesting);
            out += " |";
            entries(t->m_vpCrossed);
            out += " | ";
            out += std::to_string(t->i4Type);
            out += " x";
            out += std::to_string(t->i4Multiplicity);
            out += ']';
        }
        numbers(" R", model.m_vpcmRespCols);
        return out;
    }

    BoxRecorder boxes;
};

TEST_F(ModelRecordTest, EmptyModelWritesTheFixedFields) {
    CDLModel model;
    EXPECT_EQ(model.mGetStorageSize(), 24u);
    EXPECT_EQ(written(model), le4(24) + le4(0) + le4(0) + le4(0) + le4(0) + le4(0));
}

TEST_F(ModelRecordTest, SmallModelBytes) {
    CDLModel model;
    model.m_vpcmRespCols = {column(1)};
    model.m_vpcmFixedFactorCols = {column(2), column(3)};
    model.m_vpcmThirdCols = {column(4)};
    addTerm(model, {column(2)});
    addTerm(model, {column(2), column(3)});
    addTerm(model, {column(3)}, {column(2)}, TERM_GENERATED)->i4Multiplicity = 2;
    const std::string expected = le4(113) + le4(2) + le4(2) + le4(3) + le4(0) + le4(1) + le4(4) + le4(3) +
                                 // C2: 16 + 5
                                 le4(21) + le4(0) + le4(1) + kOn + le4(2) + le4(0) +
                                 // C2*C3: 16 + 2 * 5
                                 le4(26) + le4(0) + le4(2) + kOn + le4(2) + kOn + le4(3) + le4(0) +
                                 // C3(C2), generated; the multiplicity is not stored
                                 le4(26) + le4(1) + kOn + le4(2) + le4(1) + kOn + le4(3) + le4(1) + le4(1) +
                                 le4(1);
    EXPECT_EQ(model.mGetStorageSize(), 113u);
    EXPECT_EQ(written(model), expected);
    EXPECT_EQ(model.m_vpModelTerms[1]->mGetStorageSize(), 26u);
}

TEST_F(ModelRecordTest, OwnColumnIsWrittenAsItsColumnRecord) {
    CmModelTerm term;
    term.m_vpCrossed = {term.mAdoptColumn(std::unique_ptr<CmVariable>(ownColumn(-2, "A", {2.0, 0.5})))};
    term.i4Type = TERM_INVERSE;
    MemoryIStream columnRecord;
    CmColumnRecord record;
    record.mSetVariable(term.m_vpCrossed[0]);
    ASSERT_EQ(record.mWrite(&columnRecord.stream, 0), 0);
    const std::string& column = columnRecord.bytes();
    ASSERT_GT(column.size(), 16u);
    EXPECT_EQ(column.substr(0, 4), le4(3));   // a column record
    EXPECT_EQ(column.substr(12, 4), le4(-2)); // numbered as the term's own column
    const auto size = static_cast<int32_t>(16 + 1 + column.size());
    MemoryIStream io;
    ASSERT_EQ(term.mWrite(&io.stream), 0);
    EXPECT_EQ(io.bytes(), le4(size) + le4(0) + le4(1) + kOff + column + le4(4));
    EXPECT_EQ(term.mGetStorageSize(), static_cast<UINT4>(size));

    CmModelTerm read;
    read.i4Multiplicity = 4;
    io.rewind();
    ASSERT_EQ(read.mRead(&io.stream), 0);
    ASSERT_EQ(read.m_vpCrossed.size(), 1u);
    const CmVariable* copy = read.m_vpCrossed[0];
    EXPECT_NE(copy, term.m_vpCrossed[0]);
    EXPECT_FALSE(copy->cmVarId.mGetAttached());
    EXPECT_EQ(copy->cmVarId.mGetNumber(), -2);
    EXPECT_EQ(copy->mGetName(true).str(), "A");
    EXPECT_EQ(copy->cmVarData.mGetNumeric(2, 1), 0.5);
    EXPECT_EQ(read.i4Type, TERM_INVERSE);
    EXPECT_EQ(read.i4Multiplicity, 1);
    EXPECT_EQ(positionOf(io.stream), io.bytes().size());
}

TEST_F(ModelRecordTest, RoundTripsKeepEveryTermAndColumn) {
    nameColumn(1, "Yield");
    nameColumn(2, "Temp");
    nameColumn(3, "Time");
    CDLModel source;
    source.m_vpcmRespCols = {column(1), column(7)};
    source.m_vpcmFixedFactorCols = {column(2), column(3), column(4)};
    source.m_vpcmSecondCols = {column(5)};
    source.m_vpcmThirdCols = {column(6)};
    // Crossed terms, a column crossed with itself, a repeated term, nested terms.
    addTerm(source, {column(2)})->i4Multiplicity = 3;
    addTerm(source, {column(2), column(3)});
    addTerm(source, {column(2), column(3), column(4)}, {}, TERM_GENERATED);
    addTerm(source, {column(2), column(2)});
    addTerm(source, {column(2)});
    addTerm(source, {column(4)}, {column(2), column(3)});
    addTerm(source, {column(3), column(4)}, {column(2)});
    // Mixture terms with columns of their own.
    addTerm(source, {column(2), column(3), ownColumn(0, nullptr, {1, -1, 0})}, {}, TERM_DIFFERENCE);
    addTerm(source, {column(2), column(4), ownColumn(0, nullptr, {4, 1})}, {}, TERM_SQ_DIFFERENCE);
    addTerm(source, {ownColumn(-3, "Time", {0.25, 0.5})}, {}, TERM_INVERSE);
    const std::string bytes = written(source);

    CDLModel target;
    target.m_vpcmRespCols = {column(9)};
    addTerm(target, {column(9)});
    target.m_vi4RowsInUse = {1, 2};
    MemoryIStream io(bytes);
    ASSERT_EQ(target.mRead(&io.stream), 0);
    EXPECT_EQ(positionOf(io.stream), bytes.size());
    EXPECT_TRUE(target.m_vi4RowsInUse.empty()); // the model was cleared first

    CmModelTerm* repeated = source.m_vpModelTerms[0];
    repeated->i4Multiplicity = 1; // not stored
    EXPECT_EQ(describe(target), describe(source));
    CmString sourceText, targetText;
    source.mGetModelText(sourceText);
    target.mGetModelText(targetText);
    EXPECT_EQ(targetText.str(), sourceText.str());
    EXPECT_TRUE(target.m_vpModelTerms[3]->mIsEqual(*source.m_vpModelTerms[3]));
    EXPECT_EQ(written(target), bytes);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ModelRecordTest, ColumnsAreResolvedInTheCurrentWorksheet) {
    // Responses C60, factor C61: neither exists before the read.
    const std::string bytes = le4(24 + 8 + 26) + le4(1) + le4(61) + le4(0) + le4(0) + le4(1) + le4(26) +
                              le4(1) + kOn + le4(61) + le4(1) + kOn + le4(62) + le4(0) + le4(1) + le4(60);
    ASSERT_EQ(sheet().mFindVariable(60, COLUMN_VARIABLE), nullptr);
    CDLModel model;
    MemoryIStream io(bytes);
    ASSERT_EQ(model.mRead(&io.stream), 0);
    EXPECT_EQ(model.m_vpcmRespCols, std::vector<CmVariable*>{sheet().mFindVariable(60, COLUMN_VARIABLE)});
    EXPECT_TRUE(model.m_vpcmRespCols[0]->cmVarId.mGetAttached());
    EXPECT_EQ(describe(model), "F 61 S T [ 61 | 62 | 0 x1] R 60");
}

TEST_F(ModelRecordTest, LongerRecordsOfLaterVersionsAreSkippedToTheirEnd) {
    // A term record 3 bytes longer than its fields, a model record 5 bytes longer still, then
    // an empty model.
    const std::string term = le4(29) + le4(0) + le4(2) + kOn + le4(1) + kOn + le4(2) + le4(0) + "xyz";
    const std::string first = le4(24 + 29 + 5) + le4(0) + le4(0) + le4(0) + le4(1) + term + le4(0) + "later";
    const std::string second = le4(24) + le4(0) + le4(0) + le4(0) + le4(0) + le4(0);
    MemoryIStream io(first + second);
    CDLModel a, b;
    ASSERT_EQ(a.mRead(&io.stream), 0);
    EXPECT_EQ(positionOf(io.stream), first.size());
    EXPECT_EQ(describe(a), "F S T [ | 1 2 | 0 x1] R");
    ASSERT_EQ(b.mRead(&io.stream), 0);
    EXPECT_EQ(b.mGetNumTerms(), 0);

    MemoryIStream termOnly(term + "next");
    CmModelTerm t;
    ASSERT_EQ(t.mRead(&termOnly.stream), 0);
    EXPECT_EQ(positionOf(termOnly.stream), term.size());
    EXPECT_EQ(t.mGetNumCrossedCols(), 2);
}

// A model record with every kind of field and a term with a column of its own; the offsets below
// are those of this layout (R is the size of the own column's record):
//   0 size, 4 fixed count, 8 C2, 12 second count, 16 C5, 20 third count, 24 term count,
//   28 term C2*C3 (size, 32 nesting count, 36 crossed count, 40 flag, 41 C2, 45 flag, 46 C3,
//   50 type), 54 inverse term (size, 58 nesting count, 62 crossed count, 66 flag, 67 column
//   record: 67 type, 71 size, 79 number; 67 + R type), 71 + R response count, 75 + R C60.
class DamagedModelRecordTest : public ModelRecordTest {
protected:
    void SetUp() override {
        ModelRecordTest::SetUp();
        CDLModel model;
        model.m_vpcmFixedFactorCols = {column(2)};
        model.m_vpcmSecondCols = {column(5)};
        addTerm(model, {column(2), column(3)});
        addTerm(model, {ownColumn(-3, "B", {2, 4})}, {}, TERM_INVERSE);
        model.m_vpcmRespCols = {column(50)};
        good = written(model);
        R = good.size() - 79;
        putAt(good, 75 + R, 60); // C60 does not exist yet
    }
    std::string good;
    size_t R = 0;
};

TEST_F(DamagedModelRecordTest, TheUndamagedRecordIsRead) {
    CDLModel model;
    MemoryIStream io(good);
    ASSERT_EQ(model.mRead(&io.stream), 0);
    EXPECT_EQ(describe(model), "F 2 S 5 T [ | 2 3 | 0 x1] [ | own-3:B=2.000000,4.000000, | 4 x1] R 60");
}

TEST_F(DamagedModelRecordTest, DamagedAndLyingRecordsAreRefusedWithoutChangingAnything) {
    const size_t r = R;
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const std::vector<Case> cases = {
        {"empty stream", [](std::string& b) { b.clear(); }},
        {"size field cut", [](std::string& b) { b.resize(3); }},
        {"last byte missing", [](std::string& b) { b.pop_back(); }},
        {"size below the fixed fields", [](std::string& b) { putAt(b, 0, 23); }},
        {"size beyond the stream", [](std::string& b) { putAt(b, 0, static_cast<int32_t>(b.size() + 1)); }},
        {"size 2^32 - 1", [](std::string& b) { putAt(b, 0, -1); }},
        {"size short of the responses",
         [](std::string& b) { putAt(b, 0, static_cast<int32_t>(b.size() - 4)); }},
        {"huge fixed-factor count", [](std::string& b) { putAt(b, 4, 0x7FFFFFFF); }},
        {"negative fixed-factor count", [](std::string& b) { putAt(b, 4, -1); }},
        {"column number 0", [](std::string& b) { putAt(b, 8, 0); }},
        {"column number beyond C4000", [](std::string& b) { putAt(b, 8, 4001); }},
        {"negative column number", [](std::string& b) { putAt(b, 16, -2); }},
        {"huge term count", [](std::string& b) { putAt(b, 24, 1000); }},
        {"negative term count", [](std::string& b) { putAt(b, 24, -1); }},
        {"term size below its fields", [](std::string& b) { putAt(b, 28, 15); }},
        {"term size beyond the model", [](std::string& b) { putAt(b, 28, 0x10000); }},
        {"term size short of its type", [](std::string& b) { putAt(b, 28, 24); }},
        {"huge crossed count", [](std::string& b) { putAt(b, 36, 1000); }},
        {"negative nesting count", [](std::string& b) { putAt(b, 32, -5); }},
        {"attached flag 2", [](std::string& b) { b[40] = 2; }},
        {"term column number 0", [](std::string& b) { putAt(b, 41, 0); }},
        {"term type 5", [](std::string& b) { putAt(b, 50, 5); }},
        {"term type -1", [](std::string& b) { putAt(b, 50, -1); }},
        {"own column record of a constant", [](std::string& b) { putAt(b, 67, 2); }},
        {"own column record beyond its term",
         [r](std::string& b) { putAt(b, 71, static_cast<int32_t>(r + 5)); }},
        {"own column record frame below 12", [](std::string& b) { putAt(b, 71, 8); }},
        {"own column number below -4000", [](std::string& b) { putAt(b, 79, -4001); }},
        {"inverse term type 9", [r](std::string& b) { putAt(b, 67 + r, 9); }},
        {"response count past the record", [r](std::string& b) { putAt(b, 71 + r, 2); }},
        {"response number 4001", [r](std::string& b) { putAt(b, 75 + r, 4001); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        c.damage(bytes);
        CDLModel model;
        model.m_vpcmRespCols = {column(9)};
        addTerm(model, {column(9), column(8)});
        model.m_vi4RowsInUse = {3};
        const std::string before = describe(model);
        MemoryIStream io(bytes);
        EXPECT_EQ(model.mRead(&io.stream), 1);
        EXPECT_EQ(describe(model), before);
        EXPECT_EQ(model.m_vi4RowsInUse, std::vector<INT4>{3});
        EXPECT_EQ(positionOf(io.stream), 0u);
        EXPECT_EQ(sheet().mFindVariable(60, COLUMN_VARIABLE), nullptr);
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(DamagedModelRecordTest, DamagedTermRecordLeavesTheTermAsItWas) {
    const std::string term = good.substr(28, 26);
    for (size_t cut : {size_t{0}, size_t{4}, size_t{25}}) {
        CmModelTerm t;
        t.m_vpCrossed = {column(9)};
        MemoryIStream io(term.substr(0, cut));
        EXPECT_EQ(t.mRead(&io.stream), 1);
        EXPECT_EQ(t.m_vpCrossed, std::vector<CmVariable*>{column(9)});
    }
    CmModelTerm t;
    MemoryIStream io(term);
    ASSERT_EQ(t.mRead(&io.stream), 0);
    EXPECT_EQ(t.m_vpCrossed, (std::vector<CmVariable*>{column(2), column(3)}));
}

TEST_F(DamagedModelRecordTest, StreamFailuresShowTheirMessageAndGiveOne) {
    CDLModel model;
    addTerm(model, {column(9)});
    const std::string before = describe(model);
    CmIStream failingRead(new FailingStream(good, 30));
    EXPECT_EQ(model.mRead(&failingRead), 1);
    EXPECT_EQ(describe(model), before);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "* ERROR * The read operation was not completed due to a disk error.");

    MemoryIStream io(good);
    ASSERT_EQ(model.mRead(&io.stream), 0);
    CmIStream failingWrite(new FailingStream({}, 10));
    EXPECT_EQ(model.mWrite(&failingWrite), 1);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].text, "* ERROR * The write operation was not completed due to a disk error.");
}

TEST_F(ModelRecordTest, ModelWithAMissingColumnIsNotWritten) {
    CDLModel model;
    addTerm(model, {column(1), nullptr});
    EXPECT_EQ(model.mGetStorageSize(), 0u);
    MemoryIStream io;
    EXPECT_EQ(model.mWrite(&io.stream), 1);
    EXPECT_TRUE(io.bytes().empty());
}

TEST_F(ModelRecordTest, ReadingWithoutAWorksheetNeedsNoColumns) {
    mDeleteWorkBook();
    const std::string empty = le4(24) + le4(0) + le4(0) + le4(0) + le4(0) + le4(0);
    const std::string withResponse = le4(28) + le4(0) + le4(0) + le4(0) + le4(0) + le4(1) + le4(1);
    CDLModel model;
    MemoryIStream a(empty), b(withResponse);
    EXPECT_EQ(model.mRead(&a.stream), 0);
    EXPECT_EQ(model.mRead(&b.stream), 1);
    EXPECT_TRUE(model.m_vpcmRespCols.empty());
}

} // namespace
