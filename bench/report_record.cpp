// The report pad's part in a project: a report of about 10 MB of rich text (session output of
// tables of numbers) written as the compressed report record and read back, one run each, the
// way a project save and open move it (through temporary files in blocks of 4096 bytes). The
// same bytes are left in $TMPDIR/kestrix-report-bench.rtf for the R peer script
// (report_record_r.R: memCompress/memDecompress with gzip, writeBin/readBin).
#include "app/startup/engine_reset.h"
#include "base/istream.h"
#include "files/projman/report_doc.h"
#include "files/worksheet_file/memory_stream.h"
#include "host/sys/safe_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace {

// About `bytes` of rich text: a font table, then paragraphs of numbers as a session writes them.
std::string reportText(std::size_t bytes) {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\r\n\\f0\\fs18 ";
    unsigned state = 12345;
    char line[160];
    for (std::size_t row = 1; rtf.size() < bytes; ++row) {
        double v[5];
        for (double& x : v) {
            state = state * 1103515245u + 12345u;
            x = static_cast<double>((state >> 8) % 1000000) / 1000.0;
        }
        std::snprintf(line, sizeof line, "%6zu  %10.3f  %10.3f  %10.3f  %10.3f  %10.3f\\par\r\n", row, v[0],
                      v[1], v[2], v[3], v[4]);
        rtf += line;
    }
    return rtf + "}\r\n";
}

void BM_ReportRecordWriteAndRead(benchmark::State& state) {
    mResetEngineState();
    const std::string rtf = reportText(10u << 20);
    const std::filesystem::path peer = std::filesystem::temp_directory_path() / "kestrix-report-bench.rtf";
    host::replaceFile(peer.string(), rtf);
    std::size_t stored = 0;
    for (auto _ : state) {
        CmReportDoc out;
        out.mSetRtf(rtf);
        auto* raw = new CmMemoryStream;
        CmIStream stream(raw);
        if (out.mWriteRecord(stream) != 0)
            state.SkipWithError("write failed");
        stored = raw->bytes().size();
        stream.Seek(0, ZSTREAM_SEEK_SET);
        CmReportDoc in;
        if (in.mReadRecord(stream) != 0 || in.mGetRtf() != rtf)
            state.SkipWithError("read failed");
    }
    state.counters["rtf_bytes"] = static_cast<double>(rtf.size());
    state.counters["record_bytes"] = static_cast<double>(stored);
}

} // namespace

BENCHMARK(BM_ReportRecordWriteAndRead)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
