#pragma once
// The question bank "data": every line stored as the decimal code-page-932 codes of its characters.
#include "core/app_state.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace core {

constexpr int kRecordFieldCount = 13;

// Decodes one stored line ("65 66 67" -> "ABC"); nullopt for a malformed line or a code that names no character.
std::optional<QString> DecodeLine(QByteArrayView line);

// The stored form of one line of text; nullopt when a character has no code-page-932 form or the text is empty.
std::optional<QByteArray> EncodeLine(QStringView text);

// Reads the bank file into the header lines and the decoded record lines. False on any error; the header
// lines decoded before the error stay in state.
bool ReadBank(AppState &state, std::vector<QString> &decodedLines);

// Splits the decoded record lines (index 1..QuestionCount) into QuestionBank. False when a line has fewer
// than 13 fields or an unsound question id.
bool SplitRecords(AppState &state, const std::vector<QString> &decodedLines);

// A question id fills the seven fixed columns of a history line: exactly seven characters, none of them a
// control character (a line break would split the history line). A bank with any other id is unreadable.
constexpr qsizetype kQuestionIdLength = 7;
bool isSoundQuestionId(QStringView id);

// The 13 fields of one decoded record line; nullopt when it holds fewer than 13 "|".
std::optional<QuestionRecord> SplitRecord(QStringView line);

} // namespace core
