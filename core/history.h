#pragma once
// The answer history: what every answered place of every run left, oldest first, with the rules that work
// on it. "rireki" stores one fixed-width text line a record (core/history_file.h converts).
#include <QChar>
#include <QHash>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace core {

constexpr std::int64_t kHistoryCapacity = 9999;
constexpr std::int64_t kStandardRunLength = 10;

// A record's column as stored: these values mean something; any other character read from a file is
// kept as it is, so that the file is written back byte for byte.
enum class AnswerResult : char16_t { NotReached = u' ', Wrong = u'0', Correct = u'1' };
enum class ExclusionFlag : char16_t { None = u' ', Cleared = u'0', Excluded = u'1' };

struct HistoryRecord {
    QString QuestionId; // seven columns; blank for a place the run did not reach
    AnswerResult Result = AnswerResult::NotReached;
    QString GenreCode;        // " " for a place the run did not reach
    QChar RangeSymbol = u' '; // the selection the run was started with
    ExclusionFlag Exclusion = ExclusionFlag::None;

    bool isCorrect() const { return Result == AnswerResult::Correct; }
    // Counts as answered correctly (left out of a run that excludes such questions) until the
    // exclusions are cleared.
    bool countsAsCorrect() const { return isCorrect() && Exclusion == ExclusionFlag::Excluded; }
};

class History {
public:
    std::int64_t count() const { return static_cast<std::int64_t>(records_.size()); }
    bool isEmpty() const { return records_.empty(); }
    // Record k, 1..count(), numbered as the lines of "rireki": 1 is the oldest.
    const HistoryRecord &record(std::int64_t k) const { return records_[static_cast<size_t>(k - 1)]; }
    std::span<const HistoryRecord> records() const { return records_; }

    // How many of the oldest records go so that `adding` more fit within the capacity: whole blocks of ten,
    // so the blocks the graphs read stay aligned (never more than there are).
    static std::int64_t recordsToDrop(std::int64_t count, std::int64_t adding);

    // Replaces the records by `records`, keeping the newest that fit, in whole blocks.
    void assign(std::vector<HistoryRecord> records);
    // Appends one block (a run's places), first dropping the oldest blocks that would not fit.
    void appendBlock(std::span<const HistoryRecord> block);
    // Every record's exclusion flag becomes Cleared: no question counts as answered correctly any more.
    void clearExclusions();
    void clear();

    // Whether any record of the question counts as answered correctly.
    bool countsAsCorrect(const QString &questionId) const;
    // Every record of one question, oldest first, cleared exclusions included (the pointers hold until the
    // next change). Found through an index by question id, made at the first question and kept up to date
    // by every change, so no question reads the whole history.
    std::vector<const HistoryRecord *> recordsOf(const QString &questionId) const;
    std::vector<AnswerResult> resultsOf(const QString &questionId) const;

private:
    void dropOldest(std::int64_t drop);
    const std::vector<std::int64_t> *serialsOf(const QString &questionId) const;

    std::vector<HistoryRecord> records_;
    // The index: question id -> serial numbers of its records, oldest first. A record's serial is
    // firstSerial_ + its place in records_, so dropping the oldest records moves no other entry.
    mutable QHash<QString, std::vector<std::int64_t>> byQuestion_;
    mutable bool indexed_ = false;
    std::int64_t firstSerial_ = 0;
};

} // namespace core
