// velk-cp932-table OUT: writes the set of characters that code page 932 names and the character of every
// code, as read from the converter, as C++ source for isCp932Text and cp932Character.
#include "platform/cp932.h"

#include <QFile>

#include <cstdint>
#include <cstdio>

int main(int argc, char *argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velk-cp932-table OUT\n");
        return 2;
    }
    const std::bitset<65536> characters = platform::cp932CharactersFromConverter();
    QByteArray text = "// Written by velk-cp932-table from the code page 932 converter; not to be edited.\n"
                      "constexpr std::uint64_t kCp932Characters[1024] = {\n";
    for (int word = 0; word < 1024; ++word) {
        std::uint64_t bits = 0;
        for (int bit = 0; bit < 64; ++bit)
            if (characters.test(static_cast<size_t>(word * 64 + bit))) bits |= std::uint64_t{1} << bit;
        text += "    0x" + QByteArray::number(static_cast<qulonglong>(bits), 16).rightJustified(16, '0') + "u,\n";
    }
    text += "};\n\n// The character of every code, U+FFFF for none: cp932Character.\n"
            "constexpr char16_t kCp932CodeCharacters[65536] = {\n";
    for (int code = 0; code < 65536; code += 16) {
        text += "   ";
        for (int k = code; k < code + 16; ++k)
            text += " 0x" + QByteArray::number(platform::cp932CharacterFromConverter(static_cast<std::uint16_t>(k)), 16)
                    + ",";
        text += "\n";
    }
    text += "};\n";
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size() || !out.flush()) {
        std::fprintf(stderr, "velk-cp932-table: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
