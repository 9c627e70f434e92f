#pragma once
#include <QString>

#include <array>

namespace core {

struct Genre {
    QString code; // compared as text with GENRE and GenreCode
    QString name;
    QString letter;    // range symbol of a one-genre selection
    QString shortMark; // column label of the graph by genre
};

// Index 1..10; slot 0 is empty.
const std::array<Genre, 11> &GenreTable();

// 1..10 for a known code, 0 otherwise.
int genreIndexOfCode(const QString &code);

} // namespace core
