#pragma once
// The question bank: the questions of "data" in file order (core/bank_file.h reads it).
#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace core {

struct QuestionRecord {
    QString MONDAI_ID;
    QString SYUTUDAI_NEN;
    QString GENRE;
    QString MONDAI;
    QString M_GAZO_FILE_NAME;
    QString KAISETSU;
    QString K_GAZO_FILE_NAME;
    std::array<QString, 6> SEIKAI; // [1]..[5] are SEIKAI1..SEIKAI5
    QString HANTEI_HOSHIKI;
};

class Bank {
public:
    Bank() = default;
    explicit Bank(std::vector<QuestionRecord> questions) : questions_(std::move(questions)) {}

    std::int64_t count() const { return static_cast<std::int64_t>(questions_.size()); }
    bool isEmpty() const { return questions_.empty(); }
    std::span<const QuestionRecord> questions() const { return questions_; }
    // Question `index`, 1..count() in file order; an empty record for any other index.
    const QuestionRecord &question(std::int64_t index) const;
    // The index of the first question with this id, 0 when there is none.
    std::int64_t indexOf(const QString &questionId) const;
    // The examination a question was set in: the number its id starts with (0 when it starts with none).
    double examinationOf(std::int64_t index) const;

private:
    std::vector<QuestionRecord> questions_;
    mutable QHash<QString, std::int64_t> byId_; // made at the first lookup
};

} // namespace core
