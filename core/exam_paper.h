#pragma once
// The examination's paper: how many of its 200 questions each genre has. The one place for these numbers;
// the predicted score and the mock paper both read them. Each of the two sessions of 100 questions has half
// of each genre's questions.
#include <QString>

#include <array>

namespace core {

inline constexpr int kPaperQuestionCount = 200;
inline constexpr int kSessionCount = 2;
inline constexpr int kSessionQuestionCount = kPaperQuestionCount / kSessionCount;
inline constexpr int kPassMark = 120; // questions right out of 200

struct PaperGenre {
    QString code;  // the genre code of the bank (core::GenreTable)
    int questions; // questions of the genre in a paper of 200; even, so that each session has half
};

// The ten genres in the order the paper's table lists them.
const std::array<PaperGenre, 10> &examPaper();

// The genre's name from core::GenreTable ("" for an unknown code).
QString paperGenreName(const QString &code);

// Questions of the genre in a paper of 200, and in one session of 100; 0 for a code not on the paper.
int paperQuestionsOfGenre(const QString &code);
int sessionQuestionsOfGenre(const QString &code);

} // namespace core
