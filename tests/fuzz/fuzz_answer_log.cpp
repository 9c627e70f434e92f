// The answer log "kaitolog": whatever a file holds, reading never fails, every entry names a question of
// the bank and is not in the future, and the lines read, written out and read again give the same entries
// and the same bytes.
#include "core/answer_log.h"
#include "core/bank.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>

namespace {

constexpr std::int64_t kNow = 1'797'163'200; // 2026-12-13T12:00:00Z

const core::Bank &bank() {
    static const core::Bank questions = [] {
        std::vector<core::QuestionRecord> records;
        for (int i = 1; i <= 5; ++i) {
            core::QuestionRecord q;
            q.MONDAI_ID = QStringLiteral("451000%1").arg(i);
            records.push_back(q);
        }
        return core::Bank(std::move(records));
    }();
    return questions;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const core::ParsedLog log = core::parseAnswerLog(input, bank(), kNow);
    for (const core::AnswerEntry &entry : log.entries) {
        FUZZ_CHECK(entry.question >= 1 && entry.question <= bank().count());
        FUZZ_CHECK(entry.time <= kNow && entry.serial > 0 && entry.serial <= log.lastSerial);
        FUZZ_CHECK(entry.seeded == (entry.seededDueDay != 0));
    }
    FUZZ_CHECK(log.tornEnd == (!input.isEmpty() && !input.endsWith('\n')));

    // Every line the reader takes, written out again in order (the torn last line is not one of them).
    QByteArray written;
    qsizetype start = 0;
    while (start < input.size()) {
        const qsizetype end = input.indexOf('\n', start);
        if (end < 0) break;
        QByteArrayView line = QByteArrayView(input).sliced(start, end - start);
        start = end + 1;
        if (line.endsWith('\r')) line.chop(1);
        const auto parsed = core::parseLogLine(line);
        if (!parsed) continue;
        const QByteArray text = core::logLineText(*parsed);
        const auto again = core::parseLogLine(QByteArrayView(text).chopped(1));
        FUZZ_CHECK(again && *again == *parsed);
        FUZZ_CHECK(core::logLineText(*again) == text);
        written += text;
    }
    const core::ParsedLog reread = core::parseAnswerLog(written, bank(), kNow);
    FUZZ_CHECK(reread.entries == log.entries);
    FUZZ_CHECK(reread.skipped[static_cast<size_t>(core::SkipReason::Unreadable)] == 0);
    FUZZ_CHECK(!reread.tornEnd);
    for (const auto reason : {core::SkipReason::Future, core::SkipReason::UnknownQuestion, core::SkipReason::Duplicate,
                              core::SkipReason::Orphan})
        FUZZ_CHECK(reread.skipped[static_cast<size_t>(reason)] == log.skipped[static_cast<size_t>(reason)]);
    return 0;
}
