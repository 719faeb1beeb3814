// Output lines through the line engine into a session link that writes each finished line to a
// file (/dev/null): a number, a text and a fixed-point value per line, as a listing prints them.
#include "app/startup/engine_reset.h"
#include "services/number_format.h"
#include "services/output_line.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string_view>

namespace {

class FileSessionLink final : public SessionLink {
public:
    explicit FileSessionLink(std::FILE* file) : m_file(file) {}
    void appendPendingOutput(std::string_view text, bool lineEnd) override {
        std::fwrite(text.data(), 1, text.size(), m_file);
        if (lineEnd)
            std::fputc('\n', m_file);
    }
    void collectErrorText(std::string_view text, bool lineEnd) override {
        appendPendingOutput(text, lineEnd);
    }
    bool commandsEnabled() override { return true; }
    bool yieldAndCheckBreak() override { return false; }
    bool readReplyLine(std::string&) override { return false; }
    void activateSessionWindow() override {}
    void interruptQueuedCommands() override {}
    void echoPendingCommand() override {}
    void goToEnd() override {}
    void setOutputTitleText(std::string_view) override {}
    void setOutputSectionKind(INT4) override {}

private:
    std::FILE* m_file;
};

void BM_OutputLines(benchmark::State& state) {
    mResetEngineState();
    std::FILE* sink = std::fopen("/dev/null", "w");
    FileSessionLink link(sink);
    mSetSessionLink(&link);
    const INT4 lines = static_cast<INT4>(state.range(0));
    for (auto _ : state) {
        for (INT4 i = 1; i <= lines; ++i) {
            mLinePutInteger(i, 8);
            mLinePutText("  value ");
            mLinePutFixed(i * 0.125, 12, 3);
            mLineEnd();
        }
    }
    state.counters["lines/s"] = benchmark::Counter(
        static_cast<double>(lines) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    mSetSessionLink(nullptr);
    std::fclose(sink);
}

} // namespace

BENCHMARK(BM_OutputLines)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
