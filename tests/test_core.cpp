// The platform stand-ins and the core module: code page 932, the bank, history and settings files, start-up.
#include "core/bank_file.h"
#include "core/candidate_files.h"
#include "core/figure_name.h"
#include "core/flag_file.h"
#include "core/genre_table.h"
#include "core/history_file.h"
#include "core/memo_file.h"
#include "core/mock_paper.h"
#include "core/option_values.h"
#include "core/question_id_set.h"
#include "core/settings_file.h"
#include "core/text_values.h"
#include "core/window_position.h"
#include "platform/cp932.h"
#include "platform/drive_map.h"
#include "platform/durable_file.h"
#include "platform/file_stamp.h"
#include "platform/random_source.h"
#include "platform/twips.h"
#include "tests/test_support.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <optional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::readAll;
using testsupport::storedLines;
using testsupport::writeAll;

// Qt Test slots that pin down the code page 932 conversions, the drive-path, rounding and random
// helpers, and how the core reads and saves the bank, history, option, flag, note, preference and
// mock files. Most slots make a Folder, write bytes into it with writeAll, and run loadFiles or
// readCandidateFiles. They then change the state, call saveFiles, and compare the bytes and names
// left on disk. Disk trouble comes from a lowered file-size limit (FileSizeLimit) or, as root, a
// tiny filled tmpfs (FullFileSystem); memory use is measured in a forked child under an
// address-space limit. Data-driven slots pair a _data table with QFETCH and run once per row, and
// environment variables and the size limit are put back before the comparisons that follow them.
QByteArray cp932Lines(const QStringList &lines) {
    QByteArray out;
    // Each encoded line is dereferenced without a check, so every line passed in must have a code
    // page 932 form; lines end in CR LF, the ends the settings files are written with.
    for (const QString &line : lines) out += *platform::encodeCp932(line) + "\r\n";
    return out;
}

// A bank record of thirteen bars, so fourteen fields. readBank's rows add a fourteenth bar or drop
// the last, cut the first id digit, remove the bar at index 7 or turn the id's last digit into a
// line feed, to test the field count and the seven-character id.
const QString kRecord =
    QStringLiteral("4510001|第45回（1999年）午前|300|問題文　①あ　②い　③う　④え　⑤お||解説||2|4|||||");

// Each Folder is a fresh temporary directory, removed when the Folder goes, whose path is the
// state's WorkingFolder; path() names a file inside it and load() runs the whole start-up read,
// returning whether the bank could be read.
struct Folder {
    QTemporaryDir dir;
    core::AppState state;
    Folder() { state.WorkingFolder = dir.path(); }
    QString path(const QString &name) const { return dir.filePath(name); }
    bool load() { return core::loadFiles(state); }
};

// Writes beyond `bytes` fail (EFBIG) while this lives: a disk that fills up on any file system.
class FileSizeLimit {
public:
    // Saves the current limit, then sets SIGXFSZ to be ignored so that a write past the limit
    // fails with EFBIG instead of ending the process. Only the soft limit is lowered; the hard
    // limit stays, so the destructor can raise the soft one back without privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is restored before the old handler, so no write between the two steps can meet the
    // lowered limit with SIGXFSZ back in force.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// A small file system of its own, filled to the last block (needs root; false where it cannot be made).
class FullFileSystem {
public:
    // mount needs privileges and can fail for other reasons too; mounted_ keeps whether it
    // returned zero, and both the destructor and fullDiskKeepsPreviousFiles go by it.
    explicit FullFileSystem(const QString &path) : path_(path) {
        mounted_ = ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, "size=64k") == 0;
    }
    // MNT_DETACH unmounts lazily, so the unmount is not refused while a file on the mount is still
    // open.
    ~FullFileSystem() {
        if (mounted_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // Writes 1 KiB blocks until one fails, then single bytes until those fail, so the space too
    // small for a whole block is used as well. Unbuffered makes each write reach the file system
    // at once, so the first refusal shows in write's result. Nothing is filled if the filler
    // cannot be opened.
    void fill() const {
        QFile filler(path_ + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
        const QByteArray block(1024, 'x');
        while (filler.write(block) > 0) {}
        const QByteArray byte(1, 'x');
        while (filler.write(byte) > 0) {}
    }

private:
    QString path_;
    bool mounted_ = false;
};

} // namespace

// Each private slot is one test, run in declaration order; a slot with a _data partner runs once
// per row of that table.
class TestCore : public QObject {
    Q_OBJECT
private slots:
    void decodeLine_data();
    void decodeLine();
    void characterTableAgreesWithConverter();
    void plainTextIsDecodedAsTheConverterDoes();
    void encodingIsTheConverters();
    void decodingIsTheConverters();
    void encodeLineRoundTrip_data();
    void encodeLineRoundTrip();
    void nint_data();
    void nint();
    void drivePaths_data();
    void drivePaths();
    void driveRoot_data();
    void driveRoot();
    void randomSourceStaysInRange();

    void readBank_data();
    void readBank();
    void recordFields();
    void bankErrorKeepsTitleDecodedSoFar();
    void largeBankMemory_data();
    void largeBankMemory();
    void specialBankFileIsUnreadable();

    void firstStartDefaults();
    void startRemovesStaleSaveFiles();
    void settingsFiles_data();
    void settingsFiles();
    void historyRoundTrip();
    void historyLineFields();
    void historyLineKeepsItsColumns_data();
    void historyLineKeepsItsColumns();
    void overlongHistoryKeepsNewestBlocks();
    void historyDropsWholeBlocks_data();
    void historyDropsWholeBlocks();
    void historyFindsTheRecordsOfOneQuestion();
    void durableWriteReplacesTheFile_data();
    void durableWriteReplacesTheFile();
    void unreadableHistoryIsNeverOverwritten();
    void unreadableHistoryKeepsEarlierCopies();
    void specialHistoryFileIsNeverReplaced_data();
    void specialHistoryFileIsNeverReplaced();
    void failedSaveKeepsPreviousFileAndNamesIt();
    void fileChangedOnDiskIsNotOverwritten_data();
    void fileChangedOnDiskIsNotOverwritten();
    void fullDiskKeepsPreviousFiles_data();
    void fullDiskKeepsPreviousFiles();
    void questionIdSet();
    void plainFigureNames_data();
    void plainFigureNames();
    void textValues_data();
    void textValues();
    void optionReads_data();
    void optionReads();
    void rangeSymbolFor_data();
    void rangeSymbolFor();
    void optionWritesStayInRange();
    void windowPosition();
    void centredWindows();
    void fileFarTooLargeIsLeftAlone_data();
    void fileFarTooLargeIsLeftAlone();
    void notesFile_data();
    void notesFile();
    void notesRoundTrip();
    void preferencesFile_data();
    void preferencesFile();
    void preferencesSavedOnlyWhenChanged();
};

// A stored line is decimal character codes, each followed by one space, the last one optionally.
// The rows expect leading zeros to be accepted in any number, five significant digits at most, and
// values from -32768 to 65535. A negative value is the 16-bit code read as signed: 33440 - 65536 =
// -32096, and both give the same character. Any other separator, a leading space, a plus sign, an
// empty line, or a code that names no character fails the line.
void TestCore::decodeLine_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    QTest::newRow("three letters") << QByteArray("65 66 67") << true << QStringLiteral("ABC");
    QTest::newRow("space after last") << QByteArray("65 66 67 ") << true << QStringLiteral("ABC");
    QTest::newRow("one number") << QByteArray("65") << true << QStringLiteral("A");
    QTest::newRow("hiragana unsigned") << QByteArray("33440") << true << QStringLiteral("あ");
    QTest::newRow("hiragana signed") << QByteArray("-32096") << true << QStringLiteral("あ");
    QTest::newRow("five digits before more") << QByteArray("33440 33442 65") << true << QStringLiteral("あいA");
    QTest::newRow("leading zeros") << QByteArray("00065 0000066 67") << true << QStringLiteral("ABC");
    QTest::newRow("signed codes before more") << QByteArray("-32096 -32094 65") << true << QStringLiteral("あいA");
    QTest::newRow("short and long codes") << QByteArray("65 -32096 97 66 67") << true << QStringLiteral("AあaBC");
    QTest::newRow("many leading zeros") << QByteArray("00000000065 66") << true << QStringLiteral("AB");
    QTest::newRow("a sixth digit") << QByteArray("334401 65") << false << QString();
    QTest::newRow("five digits above 65535") << QByteArray("65536 65") << false << QString();
    QTest::newRow("five digits and a letter") << QByteArray("33440x 65") << false << QString();
    QTest::newRow("NEC row 13 circled one") << QByteArray("-30912") << true << QStringLiteral("①");
    QTest::newRow("circled one unsigned") << QByteArray("34624") << true << QStringLiteral("①");
    QTest::newRow("half-width katakana") << QByteArray("177 178") << true << QStringLiteral("ｱｲ");
    QTest::newRow("wave dash of cp932") << QByteArray("-32416") << true << QStringLiteral("～");
    QTest::newRow("ideographic space") << QByteArray("-32448") << true << QStringLiteral("　");
    QTest::newRow("leading space") << QByteArray(" 65") << false << QString();
    QTest::newRow("two spaces") << QByteArray("65  66") << false << QString();
    QTest::newRow("not a number") << QByteArray("65 x6 67") << false << QString();
    QTest::newRow("empty line") << QByteArray("") << false << QString();
    QTest::newRow("plus sign") << QByteArray("+65") << false << QString();
    QTest::newRow("lone minus") << QByteArray("65 -") << false << QString();
    QTest::newRow("above 65535") << QByteArray("65536") << false << QString();
    QTest::newRow("below -32768") << QByteArray("-32769") << false << QString();
    QTest::newRow("huge number") << QByteArray("99999999999999999999") << false << QString();
    QTest::newRow("lead byte alone") << QByteArray("130") << false << QString();
    QTest::newRow("unassigned code") << QByteArray("-31425") << false << QString(); // 0x853F
    QTest::newRow("no character at 0xA0") << QByteArray("160") << false << QString();
    QTest::newRow("tab separator") << QByteArray("65\t66") << false << QString();
}

// The text is compared only for rows expected to decode; every other row must give an empty
// optional.
void TestCore::decodeLine() {
    QFETCH(QByteArray, line);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    const auto decoded = core::DecodeLine(line);
    QCOMPARE(decoded.has_value(), ok);
    if (ok) QCOMPARE(*decoded, text);
}

// Every 16-bit code is checked against the system's windows-932 decoder. A code below 256 is one
// byte; any other is a lead byte and a trail byte, and a pair the lead and trail tests reject must
// have no character in the table.
void TestCore::characterTableAgreesWithConverter() {
    int characters = 0;
    for (int code = 0; code < 65536; ++code) {
        QByteArray bytes;
        if (code < 256) {
            bytes.append(static_cast<char>(code));
        } else {
            bytes.append(static_cast<char>(code >> 8)).append(static_cast<char>(code & 0xFF));
            if (!platform::isCp932LeadByte(code >> 8) || !platform::isCp932TrailByte(code & 0xFF)) {
                QCOMPARE(platform::cp932Character(code), platform::kNoCharacter);
                continue;
            }
        }
        // The converter itself: decodeCp932 goes by the table.
        QStringDecoder converter("windows-932", QStringConverter::Flag::Stateless);
        std::optional<QString> converted = converter.decode(bytes);
        // A new Stateless decoder for each code keeps a byte left over from one code out of the
        // next; a decoding error counts as no character.
        if (converter.hasError()) converted.reset();
        const char16_t fromTable = platform::cp932Character(static_cast<std::uint16_t>(code));
        // A result that is not exactly one UTF-16 unit also counts as no character, so the table
        // holds only codes that map to a single unit.
        if (!converted || converted->size() != 1) {
            QVERIFY2(fromTable == platform::kNoCharacter, qPrintable(QString::number(code, 16)));
        } else {
            QVERIFY2(fromTable == converted->at(0).unicode(), qPrintable(QString::number(code, 16)));
            ++characters;
        }
    }
    QVERIFY(characters > 7000); // JIS X 0208 and the NEC and IBM extensions

    // The set built into the program is the converter's, character for character.
    const std::bitset<65536> named = platform::cp932CharactersFromConverter();
    // All 65536 units, surrogate halves included, are tested alone as one-unit views; isCp932Text
    // must say yes exactly for the units in the converter-built set.
    for (int c = 0; c < 65536; ++c) {
        const QChar character(static_cast<char16_t>(c));
        QVERIFY2(platform::isCp932Text(QStringView(&character, 1)) == named.test(static_cast<size_t>(c)),
                 qPrintable(QString::number(c, 16)));
    }
}

// Printable ASCII and line ends are decoded without the converter; they must be what it gives.
void TestCore::plainTextIsDecodedAsTheConverterDoes() {
    // Tab, CR, LF and every byte from 0x20 to 0x7E: the bytes decodeCp932 handles without the
    // converter.
    QByteArray plain("\t\r\n");
    for (char c = 0x20; c < 0x7F; ++c) plain.append(c);
    QStringDecoder converter("windows-932", QStringConverter::Flag::Stateless);
    QCOMPARE(*platform::decodeCp932(plain), converter.decode(plain));
    QVERIFY(!converter.hasError());
}

// Encoding goes by a table read from the converter; every character, and text with characters that code
// page 932 lacks, must come out as the converter writes it (the code it chooses of two, the refusals).
void TestCore::encodingIsTheConverters() {
    // The reference encoding: an error becomes an empty optional, so comparing optionals also
    // requires encodeCp932 to refuse exactly where the converter refuses.
    const auto converted = [](QStringView text) -> std::optional<QByteArray> {
        QStringEncoder converter("windows-932", QStringConverter::Flag::Stateless);
        QByteArray bytes = converter.encode(text);
        if (converter.hasError()) return std::nullopt;
        return bytes;
    };
    for (int c = 0; c < 65536; ++c) {
        const QChar character(static_cast<char16_t>(c));
        const QStringView text(&character, 1);
        // Units outside the set are skipped here; the mixed texts below cover refusals.
        if (!platform::isCp932Text(text)) continue;
        QVERIFY2(platform::encodeCp932(text) == converted(text), qPrintable(QString::number(c, 16)));
    }
    // A mixed string, single characters, a lone high surrogate and an empty string. For the empty
    // one the converter gives empty bytes and no error, so encodeCp932 must give empty bytes too,
    // though EncodeLine refuses empty text in encodeLineRoundTrip.
    for (const QString &text : {QStringLiteral("髙橋①Ⅰ¬∵ｱ"), QStringLiteral("café"), QStringLiteral("a\u00A5b"),
                                QStringLiteral("😀"), QString(QChar(0xD800)), QString()})
        QCOMPARE(platform::encodeCp932(text), converted(text));
}

// Decoding goes by the table where it names every code, else by the converter: both must give what the
// converter gives.
void TestCore::decodingIsTheConverters() {
    // Samples that reach both decoding paths; any the converter rejects must make decodeCp932
    // return an empty optional as well.
    const QByteArray samples[] = {
        QByteArray("\x88\xea\x93\xf1\xb1\x87\x40\xfa\x40"), // kanji, half-width kana, NEC and IBM extensions
        QByteArray("\xf0\x40\xf9\xfc"),                     // user-defined area
        QByteArray("a\x80\xa0\xfd\xfe\xff"),                // single bytes that name little or nothing
        QByteArray("\x88\x0a"),
        QByteArray("\x85\x40"),
        QByteArray("\x1a\x1c\x7f")};
    for (const QByteArray &bytes : samples) {
        QStringDecoder converter("windows-932", QStringConverter::Flag::Stateless);
        std::optional<QString> converted = converter.decode(bytes);
        if (converter.hasError()) converted.reset();
        QCOMPARE(platform::decodeCp932(bytes), converted);
    }
}

// The unrepresentable rows expect no stored line: U+301C, a Hangul syllable, and the empty string,
// which EncodeLine refuses though it holds no character to lack.
void TestCore::encodeLineRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("representable");
    QTest::newRow("mixed") << QStringLiteral("第45回（1999年）午前　①ａ，ｂ†ａ　ｱｲｳ ABC|") << true;
    QTest::newRow("symbols") << QStringLiteral("μL ℃ ± × ≦ ≧ Ⅲ ⑳ α β γ ～ －") << true;
    QTest::newRow("wave dash U+301C") << QStringLiteral("〜") << false;
    QTest::newRow("hangul") << QStringLiteral("한") << false;
    QTest::newRow("empty") << QString() << false;
}

// A stored line must hold no CR, since stored lines end in CR LF, and must decode back to the
// exact text.
void TestCore::encodeLineRoundTrip() {
    QFETCH(QString, text);
    QFETCH(bool, representable);
    const auto stored = core::EncodeLine(text);
    QCOMPARE(stored.has_value(), representable);
    if (!representable) return;
    QVERIFY(!stored->contains('\r'));
    const auto decoded = core::DecodeLine(*stored);
    QVERIFY(decoded);
    QCOMPARE(*decoded, text);
}

// Halves go to the even neighbour: 1882.5 to 1882, 1883.5 to 1884, -2.5 to -2. Everything else
// goes to the nearest whole number, so -3.7 gives -4.
void TestCore::nint_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded");
    QTest::newRow("1882.5 to even") << 1882.5 << qint64(1882);
    QTest::newRow("1883.5 to even") << 1883.5 << qint64(1884);
    QTest::newRow("below half") << 10.49 << qint64(10);
    QTest::newRow("above half") << 10.51 << qint64(11);
    QTest::newRow("negative half") << -2.5 << qint64(-2);
    QTest::newRow("negative") << -3.7 << qint64(-4);
}

void TestCore::nint() {
    QFETCH(double, value);
    QFETCH(qint64, rounded);
    QCOMPARE(platform::nint(value), rounded);
}

// localPath turns the drive letter into a lower-case folder under the given root and backslashes
// into slashes. A trailing separator stays as a trailing slash, and a name with no drive passes
// through unchanged.
void TestCore::drivePaths_data() {
    QTest::addColumn<QString>("windowsPath");
    QTest::addColumn<QString>("local");
    QTest::newRow("drive D") << QStringLiteral("D:\\Program Files\\Harwick\\Tessel\\zuhan\\x.jpg")
                             << QStringLiteral("/root/d/Program Files/Harwick/Tessel/zuhan/x.jpg");
    QTest::newRow("lower-case letter") << QStringLiteral("z:\\a.jpg") << QStringLiteral("/root/z/a.jpg");
    QTest::newRow("a folder") << QStringLiteral("C:\\Program Files\\Harwick\\Tessel\\")
                              << QStringLiteral("/root/c/Program Files/Harwick/Tessel/");
    QTest::newRow("bare file name") << QStringLiteral("x.jpg") << QStringLiteral("x.jpg");
}

void TestCore::drivePaths() {
    QFETCH(QString, windowsPath);
    QFETCH(QString, local);
    QCOMPARE(platform::localPath(windowsPath, QStringLiteral("/root")), local);
}

// Order of choice: VELK_DRIVES as given, a relative value resolved against the current directory;
// else XDG_DATA_HOME plus /velk/drives; else ~/.local/share/velk/drives. An empty value counts as
// unset.
void TestCore::driveRoot_data() {
    QTest::addColumn<QByteArray>("drives");
    QTest::addColumn<QByteArray>("dataHome");
    QTest::addColumn<QString>("root");
    QTest::newRow("VELK_DRIVES wins") << QByteArray("/mnt/drives") << QByteArray("/data") << "/mnt/drives";
    QTest::newRow("XDG_DATA_HOME") << QByteArray() << QByteArray("/data") << "/data/velk/drives";
    QTest::newRow("neither") << QByteArray() << QByteArray() << QDir::homePath() + "/.local/share/velk/drives";
    QTest::newRow("relative VELK_DRIVES") << QByteArray("d") << QByteArray() << QDir::current().filePath("d");
}

void TestCore::driveRoot() {
    QFETCH(QByteArray, drives);
    QFETCH(QByteArray, dataHome);
    QFETCH(QString, root);
    // Both variables are saved and restored before any QCOMPARE, because a failed comparison
    // returns from the slot and would leave them changed for later tests.
    const QByteArray savedDrives = qgetenv("VELK_DRIVES");
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("VELK_DRIVES", drives);
    qputenv("XDG_DATA_HOME", dataHome);
    const QString found = platform::driveRoot();
    const QString figure = platform::localPath(QStringLiteral("E:\\zuhan\\a.jpg"));
    qputenv("VELK_DRIVES", savedDrives);
    qputenv("XDG_DATA_HOME", savedDataHome);
    QCOMPARE(found, root);
    QCOMPARE(figure, root + "/e/zuhan/a.jpg");
}

// Two sources with the same seed must give the same sequence, each value in [0, 1); an unseeded
// source's uniformIndex with 4 must stay in 0 to 3.
void TestCore::randomSourceStaysInRange() {
    platform::ClockRandomSource seeded(42);
    platform::ClockRandomSource same(42);
    for (int i = 0; i < 1000; ++i) {
        const double a = seeded.uniform();
        QVERIFY(a >= 0.0 && a < 1.0);
        QCOMPARE(same.uniform(), a);
    }
    platform::ClockRandomSource indices;
    for (int i = 0; i < 1000; ++i) {
        const auto index = platform::uniformIndex(indices, 4);
        QVERIFY(index >= 0 && index < 4);
    }
}

// A bank needs its three header lines; records follow with no empty line between them. A header
// alone loads with no questions, and a bare LF or a missing last line end is accepted. Twelve
// bars, a six-character id, an id run into the next field or broken by a line feed fails the whole
// load. So do an empty file, binary bytes, and a 20 MiB line of digits with no end.
void TestCore::readBank_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<qint64>("questions");
    const QStringList header{QStringLiteral("臨床検査 2004"), QStringLiteral("Ver 1"), QStringLiteral("(C)")};
    QTest::newRow("three lines") << storedLines(header) << true << qint64(0);
    QTest::newRow("two lines") << storedLines(header.mid(0, 2)) << false << qint64(0);
    QTest::newRow("empty file") << QByteArray() << false << qint64(0);
    QTest::newRow("one record") << storedLines(header + QStringList{kRecord}) << true << qint64(1);
    QTest::newRow("LF only, no final end")
        << storedLines(header + QStringList{kRecord}).replace("\r\n", "\n").chopped(1) << true << qint64(1);
    QTest::newRow("fourteen bars") << storedLines(header + QStringList{kRecord + QStringLiteral("extra|")}) << true
                                   << qint64(1);
    QTest::newRow("twelve bars") << storedLines(header + QStringList{kRecord.chopped(1)}) << false << qint64(0);
    QTest::newRow("six-character id") << storedLines(header + QStringList{kRecord.mid(1)}) << false << qint64(0);
    QTest::newRow("id swallows the next field")
        << storedLines(header + QStringList{QString(kRecord).remove(7, 1)}) << false << qint64(0);
    QTest::newRow("id with a line break")
        << storedLines(header + QStringList{QString(kRecord).replace(6, 1, '\n')}) << false << qint64(0);
    QTest::newRow("empty line between") << storedLines(header) + "\r\n" + storedLines({kRecord}) << false << qint64(0);
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\x13garbage\x80\r\n\x01", 14) << false << qint64(0);
    QTest::newRow("20 MB line") << storedLines(header) + QByteArray(20 * 1024 * 1024, '7') << false << qint64(0);
}

// The question count is checked only for rows expected to load.
void TestCore::readBank() {
    QFETCH(QByteArray, file);
    QFETCH(bool, readable);
    QFETCH(qint64, questions);
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")), file);
    QCOMPARE(folder.load(), readable);
    if (!readable) return;
    QCOMPARE(folder.state.QuestionBank.count(), questions);
}

// SplitRecord takes fields by position and ignores those past the fourteenth. SEIKAI counts from
// 1: here SEIKAI[1] and SEIKAI[2] are the eighth and ninth fields. Empty fields, such as the
// tenth, read as empty strings rather than failing.
void TestCore::recordFields() {
    const auto record = core::SplitRecord(kRecord + QStringLiteral("ignored|too|"));
    QVERIFY(record);
    QCOMPARE(record->MONDAI_ID, QStringLiteral("4510001"));
    QCOMPARE(record->SYUTUDAI_NEN, QStringLiteral("第45回（1999年）午前"));
    QCOMPARE(record->GENRE, QStringLiteral("300"));
    QCOMPARE(record->KAISETSU, QStringLiteral("解説"));
    QCOMPARE(record->SEIKAI[1], QStringLiteral("2"));
    QCOMPARE(record->SEIKAI[2], QStringLiteral("4"));
    QCOMPARE(record->SEIKAI[3], QString());
    QCOMPARE(record->HANTEI_HOSHIKI, QString());
}

// The first line decodes into the title before the second line fails; the title stays in the state
// though load returns false.
void TestCore::bankErrorKeepsTitleDecodedSoFar() {
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")), storedLines({QStringLiteral("問題集 2004")}) + "65 x\r\n66\r\n");
    QVERIFY(!folder.load());
    QCOMPARE(folder.state.TitleText, QStringLiteral("問題集 2004"));
    // Start-up stops before anything is written.
    QVERIFY(!QFile::exists(folder.path(QStringLiteral("rireki"))));
    QVERIFY(!QFile::exists(folder.path(QStringLiteral("set1"))));
}

// Each input is about 8 MiB. Bare line feeds and lines of one number fail the load, while small
// records, each an id and thirteen empty fields, load; the limit must hold either way.
void TestCore::largeBankMemory_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("readable");
    const QByteArray header = storedLines({QStringLiteral("a 2004"), QStringLiteral("b"), QStringLiteral("c")});
    constexpr int kSize = 8 << 20;
    QTest::newRow("8 MiB of bare line feeds") << QByteArray(kSize, '\n') << false;
    QTest::newRow("8 MiB of one-number lines") << header + QByteArray("65\r\n").repeated(kSize / 4) << false;
    const QByteArray record = storedLines({QStringLiteral("4510001|||||||||||||")});
    QTest::newRow("8 MiB of small records") << header + record.repeated(kSize / record.size()) << true;
}

// Reading a bank never holds more than a small multiple of the file's size, whatever the file holds: the
// reading runs in a child process whose address space is limited to what it has plus twelve times the file.
void TestCore::largeBankMemory() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves more address space than any limit allows");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    QSKIP("AddressSanitizer reserves more address space than any limit allows");
#endif
#endif
    QFETCH(QByteArray, file);
    QFETCH(bool, readable);
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")), file);
    // The size is taken before the clear; clearing drops this copy of the bytes so it does not
    // swell the footprint the child measures.
    const qint64 size = file.size();
    file.clear();
    // Flushes stdio first so that output still buffered is not written once by each process after
    // the fork.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The child reads its current size in pages from the first field of /proc/self/statm; if
        // that fails, pages stays zero and the limit is only the file allowance plus the headroom.
        long pages = 0;
        if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        // Limit = current size + 12 × file size + 64 MiB. For an 8 MiB file that is 96 MiB plus 64
        // MiB above what the child already has.
        const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE))
                             + static_cast<rlim_t>(12 * size) + (64 << 20);
        // Soft and hard limits are both set, so the child cannot raise them. It exits with 1 when
        // the load succeeds and 0 when it fails, using _exit so that the temporary folder and the
        // test framework are not torn down inside the child.
        const rlimit addressSpace{limit, limit};
        ::setrlimit(RLIMIT_AS, &addressSpace);
        ::_exit(folder.load() ? 1 : 0);
    }
    // A child ended by a signal, as after an allocation refused under the limit, fails WIFEXITED;
    // a normal exit must then report the expected outcome.
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status), "the reading ran out of memory");
    QCOMPARE(WEXITSTATUS(status), readable ? 1 : 0);
}

void TestCore::specialBankFileIsUnreadable() {
    Folder pipe;
    QCOMPARE(::mkfifo(QFile::encodeName(pipe.path(QStringLiteral("data"))).constData(), 0600), 0);
    QVERIFY(!pipe.load()); // at once: a named pipe is never opened
    // A directory in place of the bank file also fails the load.
    Folder folder;
    QVERIFY(QDir().mkdir(folder.path(QStringLiteral("data"))));
    QVERIFY(!folder.load());
}

// A bank of only its header and no other files: options 0,0,0,0,*, all ten genres selected, an
// empty history, and a figure folder tail that starts after the drive letter.
void TestCore::firstStartDefaults() {
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")),
             storedLines({QStringLiteral("a 2004"), QStringLiteral("b"), QStringLiteral("c")}));
    QVERIFY(folder.load());
    const auto &s = folder.state;
    QCOMPARE((QStringList{s.Settings[1], s.Settings[2], s.Settings[3], s.Settings[4], s.Settings[5]}),
             (QStringList{"0", "0", "0", "0", "*"}));
    for (int g = 1; g <= 10; ++g) QCOMPARE(s.GenreSelection[g], QStringLiteral("1"));
    QCOMPARE(s.QuestionHistory.count(), 0);
    QCOMPARE(s.PictureFolderTail, QStringLiteral(":\\Program Files\\Harwick\\Tessel\\zuhan\\"));
}

// Only what a killed save leaves is removed: a person's own copies of the files, whatever they are called,
// stay (the README suggests keeping a history aside per bank).
void TestCore::startRemovesStaleSaveFiles() {
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")),
             storedLines({QStringLiteral("a 2004"), QStringLiteral("b"), QStringLiteral("c")}));
    // Names a killed save leaves: a leading dot, a name the save writes (set1, set2, rireki.bak),
    // then .velk- and six more characters.
    QStringList stale{".set1.velk-x9Y8z7", ".set2.velk-abcdef", ".rireki.bak.velk-QWERTY"};
    // The name a save of "rireki" really writes under.
    {
        // The staged file is opened in this scope only to learn its temporary name; writeAll below
        // writes that name whether or not the staged file left it behind.
        platform::StagedFile save(folder.path(QStringLiteral("rireki")));
        QVERIFY(save.open());
        stale.append(QFileInfo(save.temporaryPath()).fileName());
    }
    // Near misses that must stay: a tail of five characters, the bank's name, a name with no
    // leading dot, and numbered or suffixed copies such as rireki.bak.1 or set1.Backup.
    const QStringList kept{
        "data",          "rireki.bak",    "rireki.bak.1",       "set1.txt",          "data.abcdef",
        "rireki.Ab12Cd", "rireki.backup", "rireki.bank02",      "rireki.202412",     "rireki.bak.000001",
        "set1.Backup",   "set2.abc123",   ".rireki.velk-Ab12C", ".data.velk-Ab12Cd", "rireki.velk-Ab12Cd"};
    // data is skipped because it already holds the bank; overwriting it with x would make the load
    // fail.
    for (const QString &name : stale + kept)
        if (name != "data") writeAll(folder.path(name), "x");
    QVERIFY(folder.load());
    QStringList expected = kept;
    expected.sort();
    // After the load the folder holds exactly the kept names, hidden entries included.
    QCOMPARE(QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

// set1 holds five option lines and set2 ten genre flags. An empty first line or a missing, folder
// or pipe set1 gives default options and all genres. A missing set2 leaves every genre slot empty.
// A sixth set1 line stops the read before set2, an eleventh set2 line is ignored, and a line
// invalid in code page 932 ends the read there, keeping the lines before it.
void TestCore::settingsFiles_data() {
    QTest::addColumn<QByteArray>("set1"); // "-" for no file, "<dir>" for a folder, "<fifo>" for a named pipe
    QTest::addColumn<QByteArray>("set2");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("genres");
    QTest::addColumn<bool>("kept"); // neither file is written at the save
    const QByteArray genres = cp932Lines({"1", "0", "1", "0", "1", "0", "1", "0", "1", "1"});
    const QByteArray set1 = cp932Lines({"1", "3", "1", "0", "5"});
    QTest::newRow("both read") << set1 << genres << "1,3,1,0,5"
                               << "1010101011" << false;
    QTest::newRow("LF only") << QByteArray(set1).replace("\r\n", "\n") << genres << "1,3,1,0,5"
                             << "1010101011" << false;
    QTest::newRow("empty first line gives defaults") << cp932Lines({"", "3", "1", "1", "C"}) << genres << "0,0,0,0,*"
                                                     << "1111111111" << false;
    QTest::newRow("no set2 selects no genre") << cp932Lines({"0", "0", "1", "0", "+"}) << QByteArray("-") << "0,0,1,0,+"
                                              << "" << false;
    QTest::newRow("no set1 gives defaults") << QByteArray("-") << genres << "0,0,0,0,*"
                                            << "1111111111" << false;
    QTest::newRow("six lines leave set2 unread")
        << cp932Lines({"1", "2", "0", "0", "4", "extra"}) << genres << "1,2,0,0,4"
        << "" << true;
    QTest::newRow("eleven genre lines stop at the eleventh")
        << cp932Lines({"0", "0", "0", "0", "*"}) << genres + cp932Lines({"1"}) << "0,0,0,0,*"
        << "1010101011" << false;
    QTest::newRow("invalid code page 932 ends the reading") << QByteArray("0\r\n\x82\r\n") << genres << "0,,,,"
                                                            << "" << true;
    QTest::newRow("invalid set2") << set1 << QByteArray("1\r\n\x82\r\n") << "1,3,1,0,5"
                                  << "1" << true;
    QTest::newRow("set1 is a folder") << QByteArray("<dir>") << genres << "0,0,0,0,*"
                                      << "1111111111" << true;
    QTest::newRow("set1 is a named pipe") << QByteArray("<fifo>") << genres << "0,0,0,0,*"
                                          << "1111111111" << true;
    QTest::newRow("set2 is a folder") << set1 << QByteArray("<dir>") << "1,3,1,0,5"
                                      << "" << true;
    QTest::newRow("set2 is a named pipe") << set1 << QByteArray("<fifo>") << "1,3,1,0,5"
                                          << "" << true;
}

void TestCore::settingsFiles() {
    QFETCH(QByteArray, set1);
    QFETCH(QByteArray, set2);
    QFETCH(QString, settings);
    QFETCH(QString, genres);
    QFETCH(bool, kept);
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")),
             storedLines({QStringLiteral("a 2004"), QStringLiteral("b"), QStringLiteral("c")}));
    // make turns a row's marker into a folder, a named pipe, no file at all, or else the bytes
    // themselves.
    const auto make = [&](const QString &name, const QByteArray &content) {
        const QString path = folder.path(name);
        if (content == "<dir>")
            QVERIFY(QDir().mkdir(path));
        else if (content == "<fifo>")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (content != "-")
            writeAll(path, content);
    };
    make(QStringLiteral("set1"), set1);
    make(QStringLiteral("set2"), set2);
    QVERIFY(folder.load());
    const auto &s = folder.state;
    QCOMPARE((QStringList{s.Settings[1], s.Settings[2], s.Settings[3], s.Settings[4], s.Settings[5]}).join(','),
             settings);
    QString flags;
    for (int g = 1; g <= 10; ++g) flags += s.GenreSelection[g];
    QCOMPARE(flags, genres);
    QCOMPARE(s.SettingsUnreadable, kept);

    // A file that is there but could not be read is never replaced, nor its partner.
    QVERIFY(core::saveFiles(folder.state).isEmpty());
    // Checks by kind: a folder stays a folder, a pipe stays a non-regular entry, a missing file
    // stays missing, and other bytes stay as written. The empty result above shows that leaving
    // them is not reported as a failed save.
    const auto unchanged = [&](const QString &name, const QByteArray &content) {
        const QFileInfo info(folder.path(name));
        if (content == "<dir>")
            QVERIFY(info.isDir());
        else if (content == "<fifo>")
            QVERIFY(!info.isFile() && info.exists());
        else if (content == "-")
            QVERIFY(!info.exists());
        else
            QCOMPARE(readAll(info.filePath()), content);
    };
    // When both files were read, set1 is written back as the options read, one per line in code
    // page 932; set2 is not checked here.
    if (kept) {
        unchanged(QStringLiteral("set1"), set1);
        unchanged(QStringLiteral("set2"), set2);
    } else {
        QCOMPARE(readAll(folder.path(QStringLiteral("set1"))), cp932Lines(settings.split(',')));
    }
}

// A history line is the seven-character id, result, range symbol, exclusion flag and genre code,
// ended by CR LF. For example, 4510001, 1, *, 1 and 100 give 45100011*1100. The record's own
// symbol is written, not the current option +. A blank record's genre is one blank, so its line is
// eleven characters.
void TestCore::historyRoundTrip() {
    Folder folder;
    auto &s = folder.state;
    core::applyDefaultSettings(s);
    s.Settings[core::RangeSymbol] = QStringLiteral("+");
    s.QuestionHistory.assign(
        {testsupport::historyRecord(QStringLiteral("4510001"), u'1', QStringLiteral("100"), u'*', u'1'),
         testsupport::historyRecord(QStringLiteral("       "), u' ', QStringLiteral(" "), u'*', u' ')});
    QVERIFY(core::saveFiles(s).isEmpty());
    QCOMPARE(readAll(folder.path(QStringLiteral("rireki"))), QByteArray("45100011*1100\r\n        *  \r\n"));
    // set1 carries the defaults with the + symbol set above; set2 holds the ten default genre
    // flags.
    QCOMPARE(readAll(folder.path(QStringLiteral("set1"))), QByteArray("0\r\n0\r\n0\r\n0\r\n+\r\n"));
    QCOMPARE(readAll(folder.path(QStringLiteral("set2"))), QByteArray("1\r\n").repeated(10));

    // A fresh state given only the folder and the history file name, so readCandidateFiles reads
    // back the file just written; the blank record keeps its seven-blank id and one-blank genre.
    core::AppState loaded;
    loaded.WorkingFolder = s.WorkingFolder;
    loaded.HistoryFileName = s.HistoryFileName;
    core::readCandidateFiles(loaded);
    QCOMPARE(loaded.QuestionHistory.count(), 2);
    QCOMPARE(core::historyLine(loaded.QuestionHistory.record(2)), QStringLiteral("        *  "));
    QCOMPARE(loaded.QuestionHistory.record(2).QuestionId, QStringLiteral("       "));
    QCOMPARE(loaded.QuestionHistory.record(2).GenreCode, QStringLiteral(" "));

    // An empty history is written back as an empty file.
    loaded.QuestionHistory.clear();
    loaded.SettingsFileName = s.SettingsFileName;
    loaded.GenreFileName = s.GenreFileName;
    QVERIFY(core::saveFiles(loaded).isEmpty());
    QCOMPARE(readAll(folder.path(QStringLiteral("rireki"))), QByteArray());
}

// Result 0 reads as Wrong and flag 1 as Excluded; the genre is the rest of the line. A line
// shorter than an id keeps what it has as the id, and a missing result column reads as NotReached.
void TestCore::historyLineFields() {
    const auto record = core::historyRecordFromLine(QStringLiteral("4720013") + QStringLiteral("0+1300"));
    QCOMPARE(record.QuestionId, QStringLiteral("4720013"));
    QCOMPARE(record.Result, core::AnswerResult::Wrong);
    QCOMPARE(record.RangeSymbol, QChar(u'+'));
    QCOMPARE(record.Exclusion, core::ExclusionFlag::Excluded);
    QCOMPARE(record.GenreCode, QStringLiteral("300"));
    const auto shortLine = core::historyRecordFromLine(QStringLiteral("45"));
    QCOMPARE(shortLine.QuestionId, QStringLiteral("45"));
    QCOMPARE(shortLine.Result, core::AnswerResult::NotReached);
}

// Ids are cut or padded to seven characters, then CR and LF in them become blanks, so "45\r\n0001"
// is cut to "45\r\n000" and written "45  000". A symbol that is empty, two characters or a line
// feed becomes a blank. So do a full-width result character and a genre code such as 150 or 100|x,
// the genre taking one column instead of three.
void TestCore::historyLineKeepsItsColumns_data() {
    QTest::addColumn<QStringList>("fields"); // id, result, genre, range symbol (as the options store it), flag
    QTest::addColumn<QString>("line");
    QTest::newRow("answer") << QStringList{"4510001", "1", "840", "+", "1"} << QStringLiteral("45100011+1840");
    QTest::newRow("unanswered place") << QStringList{"       ", " ", " ", "3", " "} << QStringLiteral("        3  ");
    QTest::newRow("empty range symbol") << QStringList{"4510001", "0", "100", "", "1"}
                                        << QStringLiteral("45100010 1100");
    QTest::newRow("long range symbol") << QStringList{"4510001", "0", "100", "AB", "1"}
                                       << QStringLiteral("45100010 1100");
    QTest::newRow("line break as range symbol")
        << QStringList{"4510001", "0", "100", "\n", "1"} << QStringLiteral("45100010 1100");
    QTest::newRow("full-width flag") << QStringList{"4510001", "１", "100", "*", "1"}
                                     << QStringLiteral("4510001 *1100");
    QTest::newRow("short id") << QStringList{"451", "1", "100", "*", "1"} << QStringLiteral("451    1*1100");
    QTest::newRow("long id") << QStringList{"4510001第45回", "1", "100", "*", "1"} << QStringLiteral("45100011*1100");
    QTest::newRow("id with a line break") << QStringList{"45\r\n0001", "1", "100", "*", "1"}
                                          << QStringLiteral("45  0001*1100"); // truncated, then the breaks blanked
    QTest::newRow("unknown genre") << QStringList{"4510001", "1", "150", "*", "1"} << QStringLiteral("45100011*1 ");
    QTest::newRow("genre with more") << QStringList{"4510001", "1", "100|x", "*", "1"} << QStringLiteral("45100011*1 ");
    QTest::newRow("empty record") << QStringList{"", "", "", "", ""} << QStringLiteral("           ");
}

// column passes a field's first character, or NUL for an empty field, which the line writes as a
// blank.
void TestCore::historyLineKeepsItsColumns() {
    QFETCH(QStringList, fields);
    QFETCH(QString, line);
    const auto column = [](const QString &text) { return text.isEmpty() ? u'\0' : text.front().unicode(); };
    const core::HistoryRecord record = testsupport::historyRecord(
        fields[0], column(fields[1]), fields[2], core::historySymbolColumn(fields[3]).unicode(), column(fields[4]));
    QCOMPARE(core::historyLine(record), line);
    // What is written reads back into the same columns and is written the same again.
    QCOMPARE(core::historyLine(core::historyRecordFromLine(line)), line);
}

void TestCore::overlongHistoryKeepsNewestBlocks() {
    Folder folder;
    QByteArray rireki;
    // Ids 1000001 to 1010015, one per line, so each id tells its record's place in the file.
    for (int k = 1; k <= 10015; ++k) rireki += QByteArray::number(1000000 + k) + "1*1100\r\n";
    writeAll(folder.path(QStringLiteral("rireki")), rireki);
    core::readCandidateFiles(folder.state);
    QCOMPARE(folder.state.QuestionHistory.count(), 9995); // 20 oldest dropped, in whole blocks of ten
    QCOMPARE(folder.state.QuestionHistory.record(1).QuestionId, QStringLiteral("1000021"));
    QCOMPARE(folder.state.QuestionHistory.record(9995).QuestionId, QStringLiteral("1010015"));
    // A history too long is trimmed as it is read, not marked unreadable.
    QVERIFY(!folder.state.HistoryUnreadable);
}

// The rows expect whole tens: the smallest multiple of ten that brings count plus adding down to
// 9999 or less. 9989 + 10 = 9999 drops nothing, 9990 + 10 = 10000 drops 10, 9999 + 3 drops 10, and
// 10015, 16 over, drops 20.
void TestCore::historyDropsWholeBlocks_data() {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("adding");
    QTest::addColumn<qint64>("dropped");
    QTest::newRow("room left") << 9980LL << 10LL << 0LL;
    QTest::newRow("exactly full") << 9989LL << 10LL << 0LL;
    QTest::newRow("one record short") << 9990LL << 10LL << 10LL;
    QTest::newRow("full") << 9999LL << 10LL << 10LL;
    QTest::newRow("a short block") << 9999LL << 3LL << 10LL;
    QTest::newRow("a file 16 records too long") << 10015LL << 0LL << 20LL;
    QTest::newRow("empty") << 0LL << 10LL << 0LL;
}

// Where the count can be assigned, a real History must agree: after appendBlock it holds count +
// adding - dropped records. Its first record, numbered from 1, is the one that was at dropped + 1.
void TestCore::historyDropsWholeBlocks() {
    QFETCH(qint64, count);
    QFETCH(qint64, adding);
    QFETCH(qint64, dropped);
    QCOMPARE(core::History::recordsToDrop(count, adding), dropped);
    // A count past kHistoryCapacity is checked only through recordsToDrop.
    if (count > core::kHistoryCapacity) return;
    core::History history;
    std::vector<core::HistoryRecord> records(static_cast<size_t>(count));
    for (qint64 k = 0; k < count; ++k) records[static_cast<size_t>(k)].QuestionId = testsupport::numberedId(int(k + 1));
    history.assign(records);
    history.appendBlock(std::vector<core::HistoryRecord>(static_cast<size_t>(adding)));
    QCOMPARE(history.count(), count + adding - dropped);
    if (count > dropped) QCOMPARE(history.record(1).QuestionId, testsupport::numberedId(int(dropped + 1)));
}

// The per-question answer of the index agrees with reading the whole history through every change.
void TestCore::historyFindsTheRecordsOfOneQuestion() {
    const QStringList ids{"4200001", "4200002", "4200003", "4200004", "4200005", "4200006", "4200007"};
    // The reference: a linear scan collecting one id's results in order, and whether any of its
    // records is both correct and excluded.
    const auto scan = [&](const core::History &history, const QString &id) {
        std::vector<core::AnswerResult> results;
        bool counts = false;
        for (const auto &record : history.records()) {
            if (record.QuestionId != id) continue;
            results.push_back(record.Result);
            counts = counts || (record.isCorrect() && record.Exclusion == core::ExclusionFlag::Excluded);
        }
        return std::pair{results, counts};
    };
    // agree compares resultsOf, countsAsCorrect and recordsOf with the scan for every id, for the
    // seven-blank id of unanswered places, and for one id not yet answered.
    const auto agree = [&](const core::History &history) {
        for (const QString &id : ids + QStringList{"       ", "4900001"}) {
            const auto [results, counts] = scan(history, id);
            if (history.resultsOf(id) != results || history.countsAsCorrect(id) != counts) return false;
            const auto records = history.recordsOf(id);
            if (records.size() != results.size()) return false;
            for (const auto *record : records)
                if (record->QuestionId != id) return false;
        }
        return true;
    };
    // In block run, place p is unanswered, with a blank id, when (run + p) % 9 == 0. Otherwise its
    // id is ids[(run*3 + p) % 7], answered correctly unless (run + p) % 3 == 0. Block 0 therefore
    // opens with a blank record, and each id recurs across blocks.
    const auto block = [&](int run) {
        std::vector<core::HistoryRecord> records;
        for (int place = 0; place < 10; ++place) {
            const bool reached = (run + place) % 9 != 0;
            records.push_back(
                testsupport::historyRecord(reached ? ids[(run * 3 + place) % ids.size()] : QStringLiteral("       "),
                                           reached ? ((run + place) % 3 ? u'1' : u'0') : u' ', QStringLiteral("100"),
                                           u'*', reached ? u'1' : u' '));
        }
        return records;
    };

    core::History history;
    QVERIFY(history.resultsOf(ids[0]).empty());
    std::vector<core::HistoryRecord> start;
    for (int run = 0; run < 995; ++run)
        for (const auto &record : block(run)) start.push_back(record);
    history.assign(start); // 9950 records
    QVERIFY(agree(history));
    for (int run = 995; run < 1010; ++run) { // fills the history, then drops the oldest blocks
        history.appendBlock(block(run));
        QVERIFY2(agree(history), qPrintable(QStringLiteral("after run %1").arg(run)));
    }
    // From run 999 on, each append of ten makes 10000 records and drops the oldest block, eleven
    // in all, leaving 999 blocks.
    QCOMPARE(history.count(), 9990);
    QCOMPARE(history.record(1).QuestionId, block(11)[0].QuestionId); // runs 0 to 10 dropped
    const auto answered = history.resultsOf(ids[2]);
    QVERIFY(std::count(answered.begin(), answered.end(), core::AnswerResult::Correct) > 0);

    // clearExclusions removes every id's counting as correct, and the index must follow, while
    // each result stays.
    history.clearExclusions();
    QVERIFY(agree(history));
    for (const QString &id : ids) QVERIFY(!history.countsAsCorrect(id));
    QCOMPARE(history.resultsOf(ids[2]), answered); // the results themselves stay

    // One correct, excluded record makes its id count at once, so the index follows appendBlock.
    history.appendBlock(std::vector<core::HistoryRecord>{
        testsupport::historyRecord(QStringLiteral("4900001"), u'1', QStringLiteral("860"), u'J', u'1')});
    QVERIFY(agree(history));
    QVERIFY(history.countsAsCorrect(QStringLiteral("4900001")));

    // After clear the index is empty and is rebuilt from the next block alone.
    history.clear();
    QVERIFY(agree(history));
    QVERIFY(history.recordsOf(ids[0]).empty());
    history.appendBlock(block(3));
    QVERIFY(agree(history));
}

void TestCore::durableWriteReplacesTheFile_data() {
    QTest::addColumn<QString>("destination"); // "file", "link" (to a file elsewhere), "dangling link", "none"
    QTest::newRow("an existing file") << "file";
    QTest::newRow("a link to a file elsewhere") << "link";
    QTest::newRow("a link to nothing") << "dangling link";
    QTest::newRow("no file yet") << "none";
}

// The new content replaces the name itself: a link there is replaced, and what it pointed to stays as it
// was. An existing file's permissions are kept. No temporary file is left.
void TestCore::durableWriteReplacesTheFile() {
    QFETCH(QString, destination);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rireki"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    writeAll(elsewhere, "theirs");
    if (destination == QLatin1String("file")) {
        writeAll(path, "old");
        // Owner read and write plus group read, so the check below can see that these exact
        // permissions are kept.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    } else if (destination == QLatin1String("link")) {
        QVERIFY(QFile::link(elsewhere, path));
    } else if (destination == QLatin1String("dangling link")) {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("missing")), path));
    }
    QVERIFY(platform::writeFileDurably(path, "new\r\n"));
    const QFileInfo written(path);
    QVERIFY(written.isFile() && !written.isSymLink());
    QCOMPARE(readAll(path), QByteArray("new\r\n"));
    QCOMPARE(readAll(elsewhere), QByteArray("theirs"));
    // Writing through a dangling link must not create the file it points to.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    // The mask 0x7077 takes the owner, group and other bits and leaves out Qt's bits for the
    // current user.
    if (destination == QLatin1String("file"))
        QCOMPARE(written.permissions() & QFileDevice::Permissions(0x7077), // owner, group, others
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // Only rireki and elsewhere remain: a link was replaced by the file itself, and no staging
    // file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);

    // A name that cannot be replaced (a folder with something in it) keeps what it holds, and nothing is left.
    const QString folder = dir.filePath(QStringLiteral("set1"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/inside")));
    QString error;
    // A failure shows both in the return value and in a non-empty message in error.
    QVERIFY(!platform::writeFileDurably(folder, "new", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(folder + QStringLiteral("/inside")).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

// One line invalid in code page 932 after a good one makes the whole history unreadable: nothing
// is loaded, not even the good first line.
void TestCore::unreadableHistoryIsNeverOverwritten() {
    Folder folder;
    const QByteArray damaged("45100011*1100\r\n\x82\x20\r\n");
    writeAll(folder.path(QStringLiteral("rireki")), damaged);
    core::readCandidateFiles(folder.state);
    QCOMPARE(folder.state.QuestionHistory.count(), 0);
    QVERIFY(folder.state.HistoryUnreadable);
    core::applyDefaultSettings(folder.state);

    // Nothing new to keep: the damaged file stays exactly as it was.
    QVERIFY(core::saveFiles(folder.state).isEmpty());
    QCOMPARE(readAll(folder.path(QStringLiteral("rireki"))), damaged);

    // New answers are saved, and the damaged file is kept aside once.
    folder.state.QuestionHistory.assign(
        {core::historyRecordFromLine(QStringLiteral("4510002") + QStringLiteral("0*1200"))});
    QVERIFY(core::saveFiles(folder.state).isEmpty());
    QCOMPARE(readAll(folder.path(QStringLiteral("rireki.bak"))), damaged);
    QCOMPARE(readAll(folder.path(QStringLiteral("rireki"))), QByteArray("45100020*1200\r\n"));
    // A second save writes rireki again but leaves rireki.bak holding the damaged copy; only the
    // damaged file is kept aside.
    QVERIFY(core::saveFiles(folder.state).isEmpty());
    QCOMPARE(readAll(folder.path(QStringLiteral("rireki.bak"))), damaged);
}

// An existing rireki.bak moves to the next unused number, here rireki.bak.2 since .1 is taken,
// before the damaged file becomes rireki.bak. rireki.bak.1 is left untouched.
void TestCore::unreadableHistoryKeepsEarlierCopies() {
    Folder folder;
    const QByteArray older("45100011*1100\r\n\x82\x20\r\n");
    const QByteArray damaged("45100021*1200\r\n\x82\x20\r\n");
    writeAll(folder.path(QStringLiteral("rireki.bak")), older);
    writeAll(folder.path(QStringLiteral("rireki.bak.1")), "first");
    writeAll(folder.path(QStringLiteral("rireki")), damaged);
    core::readCandidateFiles(folder.state);
    QVERIFY(folder.state.HistoryUnreadable);
    core::applyDefaultSettings(folder.state);
    folder.state.QuestionHistory.assign(
        {core::historyRecordFromLine(QStringLiteral("4510003") + QStringLiteral("1*1300"))});
    QVERIFY(core::saveFiles(folder.state).isEmpty());
    QCOMPARE(readAll(folder.path(QStringLiteral("rireki.bak"))), damaged);
    QCOMPARE(readAll(folder.path(QStringLiteral("rireki.bak.1"))), QByteArray("first"));
    QCOMPARE(readAll(folder.path(QStringLiteral("rireki.bak.2"))), older);
    QCOMPARE(readAll(folder.path(QStringLiteral("rireki"))), QByteArray("45100031*1300\r\n"));

    // The same damaged history met again (its save failed last time) is not kept twice.
    writeAll(folder.path(QStringLiteral("rireki")), damaged);
    // The same damaged bytes read and saved again leave three rireki.bak* files, because a copy
    // equal to the one already kept is not made again.
    core::readCandidateFiles(folder.state);
    folder.state.QuestionHistory.assign(
        {core::historyRecordFromLine(QStringLiteral("4510003") + QStringLiteral("1*1300"))});
    QVERIFY(core::saveFiles(folder.state).isEmpty());
    QCOMPARE(QDir(folder.dir.path()).entryList({QStringLiteral("rireki.bak*")}).size(), 3);
}

void TestCore::specialHistoryFileIsNeverReplaced_data() {
    QTest::addColumn<bool>("pipe"); // else a folder
    QTest::newRow("folder") << false;
    QTest::newRow("named pipe") << true;
}

// A folder or pipe named rireki makes the history unreadable. Once there are records to keep, the
// save reports rireki as failed, leaves the entry as it is, and makes no backup of it.
void TestCore::specialHistoryFileIsNeverReplaced() {
    QFETCH(bool, pipe);
    Folder folder;
    const QString path = folder.path(QStringLiteral("rireki"));
    if (pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkdir(path));
    core::readCandidateFiles(folder.state); // returns at once: a pipe is not opened
    QVERIFY(folder.state.HistoryUnreadable);
    core::applyDefaultSettings(folder.state);
    QVERIFY(core::saveFiles(folder.state).isEmpty()); // nothing new to keep
    folder.state.QuestionHistory.assign(
        {core::historyRecordFromLine(QStringLiteral("4510003") + QStringLiteral("1*1300"))});
    QCOMPARE(core::saveFiles(folder.state), QStringList{"rireki"});
    const QFileInfo info(path);
    QVERIFY(info.exists() && !info.isFile());
    QVERIFY(!QFileInfo::exists(folder.path(QStringLiteral("rireki.bak"))));
}

void TestCore::failedSaveKeepsPreviousFileAndNamesIt() {
    Folder folder;
    core::applyDefaultSettings(folder.state);
    writeAll(folder.path(QStringLiteral("rireki")), "45100011*1100\r\n");
    // A folder in place of "set1" cannot be replaced by a file.
    QVERIFY(QDir(folder.dir.path()).mkdir(QStringLiteral("set1")));
    // No code page 932 form for this id.
    folder.state.QuestionHistory.assign(
        {core::historyRecordFromLine(QStringLiteral("〜〜〜〜〜〜〜") + QStringLiteral("0*1200"))});
    // The failed names come back in the order rireki, set1, and the file that could be written
    // still is: set2 holds ten default 1 lines, while rireki keeps its earlier bytes.
    const QStringList failed = core::saveFiles(folder.state);
    QCOMPARE(failed, (QStringList{"rireki", "set1"}));
    QCOMPARE(readAll(folder.path(QStringLiteral("rireki"))), QByteArray("45100011*1100\r\n"));
    QCOMPARE(readAll(folder.path(QStringLiteral("set2"))), QByteArray("1\r\n").repeated(10));
    // saveFailureMessage quotes each failed name in 「」.
    const QString message = core::saveFailureMessage(failed);
    QVERIFY(message.contains(QStringLiteral("「rireki」")));
    QVERIFY(message.contains(QStringLiteral("「set1」")));
}

// Another program (a second velk, a copy put back by hand) wrote one of the files after velk read it: the
// save leaves that file as the other program left it and says so, and saves the rest.
void TestCore::fileChangedOnDiskIsNotOverwritten_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("existedAtStart");
    QTest::newRow("rireki rewritten") << "rireki" << true;
    QTest::newRow("rireki made where there was none") << "rireki" << false;
    QTest::newRow("set1 rewritten") << "set1" << true;
    QTest::newRow("set2 rewritten") << "set2" << true;
    QTest::newRow("fusen rewritten") << "fusen" << true;
}

// before holds each file as it is at start; fusen lists one flagged id.
void TestCore::fileChangedOnDiskIsNotOverwritten() {
    QFETCH(QString, name);
    QFETCH(bool, existedAtStart);
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")),
             storedLines({QStringLiteral("a 2004"), QStringLiteral("b"), QStringLiteral("c"), kRecord}));
    const QMap<QString, QByteArray> before{{"rireki", QByteArray("45100011*1300\r\n").repeated(10)},
                                           {"set1", cp932Lines({"1", "3", "0", "0", "4"})},
                                           {"set2", QByteArray("1\r\n").repeated(10)},
                                           {"fusen", QByteArray("4510001\r\n")}};
    // When existedAtStart is false the named file is left out, so the other program's copy later
    // appears where there was none.
    for (const auto &[file, bytes] : before.asKeyValueRange())
        if (existedAtStart || file != name) writeAll(folder.path(file), bytes);
    QVERIFY(folder.load());
    auto &s = folder.state;
    // Saved once unchanged: a file velk wrote itself is no other program's.
    if (existedAtStart) QVERIFY(core::saveFiles(s).isEmpty());

    // The other program's bytes differ from the start: twenty wrong answers for rireki, one extra
    // line for the rest.
    const QByteArray theirs = name == "rireki" ? QByteArray("45100010*1300\r\n").repeated(20) : before[name] + "1\r\n";
    writeAll(folder.path(name), theirs);
    // Every file then gets something new to save (an answer, a range symbol, a genre flag, a flag
    // on 4510002), so only the file whose disk copy changed stays unwritten.
    const core::HistoryRecord answer =
        core::historyRecordFromLine(QStringLiteral("4510001") + QStringLiteral("1*1300"));
    s.QuestionHistory.appendBlock(std::span(&answer, 1));
    s.Settings[core::RangeSymbol] = QStringLiteral("+");
    s.GenreSelection[2] = QStringLiteral("0");
    core::setFlagged(s, QStringLiteral("4510002"), true);
    // saveFiles returns just that name and records it in ChangedOnDisk; every other file differs
    // from before, so it was written.
    const QStringList failed = core::saveFiles(s);
    QCOMPARE(failed, QStringList{name});
    QCOMPARE(s.ChangedOnDisk, QStringList{name});
    QCOMPARE(readAll(folder.path(name)), theirs);
    for (const QString &other : before.keys())
        if (other != name) QVERIFY(readAll(folder.path(other)) != before[other]);
    // Given ChangedOnDisk, the message names the file in the changed-after-reading wording and
    // leaves out the wording about disk space.
    const QString message = core::saveFailureMessage(failed, s.ChangedOnDisk);
    QVERIFY2(message.contains(
                 QStringLiteral("「%1」は、velk が読み込んだ後にほかのプログラムによって書き換えられた").arg(name)),
             qPrintable(message));
    QVERIFY(!message.contains(QStringLiteral("空き容量")));
}

void TestCore::fullDiskKeepsPreviousFiles_data() {
    QTest::addColumn<int>("limit"); // bytes a file may hold; -1 for a full file system
    QTest::addColumn<QStringList>("failed");
    QTest::newRow("no byte can be written") << 0 << QStringList{"rireki", "set1", "set2"};
    // 16 bytes holds the new set1, five lines of three bytes (15), but not set2's ten lines of
    // three (30) or rireki's twenty lines of fifteen (300).
    QTest::newRow("16 bytes: only set1 fits") << 16 << QStringList{"rireki", "set2"};
    QTest::newRow("full file system") << -1 << QStringList{"rireki", "set1", "set2"};
}

void TestCore::fullDiskKeepsPreviousFiles() {
    QFETCH(int, limit);
    QFETCH(QStringList, failed);
    Folder folder;
    const QString root = folder.path(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(root));
    std::optional<FullFileSystem> fileSystem;
    if (limit < 0) {
        // Mounting needs root and may still fail; either way the row is skipped rather than
        // failed.
        if (geteuid() != 0) QSKIP("a file system of its own needs root");
        fileSystem.emplace(root);
        if (!fileSystem->mounted()) QSKIP("no file system could be mounted here");
    }
    // The working folder becomes the disk subfolder, so on the full-file-system row every file
    // lives on the 64 KiB mount.
    folder.state.WorkingFolder = root;
    const QByteArray rireki = QByteArray("45100011*1100\r\n").repeated(10);
    const QByteArray set1 = cp932Lines({"1", "3", "0", "0", "4"});
    const QByteArray set2 = cp932Lines({"1", "0", "1", "0", "1", "0", "1", "0", "1", "0"});
    writeAll(root + QStringLiteral("/rireki"), rireki);
    writeAll(root + QStringLiteral("/set1"), set1);
    writeAll(root + QStringLiteral("/set2"), set2);
    // The three files are written before fill, so they hold their old bytes and only the save's
    // writes meet the full disk.
    if (fileSystem) fileSystem->fill();

    auto &s = folder.state;
    core::readCandidateFiles(s);
    // Each file now has new content: the * symbol differs from the 4 read from set1, the genres
    // all become 1, and ten answers are appended.
    s.Settings[core::RangeSymbol] = QStringLiteral("*");
    for (int g = 1; g <= 10; ++g) s.GenreSelection[g] = QStringLiteral("1");
    const auto answer = core::historyRecordFromLine(QStringLiteral("4510002") + QStringLiteral("0*1200"));
    const std::vector<core::HistoryRecord> block(10, answer);
    s.QuestionHistory.appendBlock(block);

    QStringList result;
    {
        // The size limit lives only around saveFiles, so the readAll calls below run unlimited.
        std::optional<FileSizeLimit> sizeLimit;
        if (limit >= 0) sizeLimit.emplace(static_cast<rlim_t>(limit));
        result = core::saveFiles(s);
    }
    QCOMPARE(result, failed);
    // A failed file keeps its old bytes whole; set1 holds either the old lines or the new five,
    // never a part.
    QCOMPARE(readAll(root + QStringLiteral("/rireki")), rireki);
    QCOMPARE(readAll(root + QStringLiteral("/set1")),
             failed.contains("set1") ? set1 : cp932Lines({"1", "3", "0", "0", "*"}));
    QCOMPARE(readAll(root + QStringLiteral("/set2")), set2);
    // No temporary file is left behind.
    QCOMPARE(QDir(root).entryList(QDir::Files).size(), fileSystem ? 4 : 3);
}

// Membership must be exact for any string: 4500000 to 4500499 from the loop, ids longer than seven
// characters, full-width ones and the empty id are found, while 4500500, just past the loop, is
// not.
void TestCore::questionIdSet() {
    core::QuestionIdSet ids(0); // grows past what it was sized for
    for (int i = 0; i < 500; ++i) ids.insert(QStringLiteral("45%1").arg(i, 5, 10, QLatin1Char('0')));
    ids.insert(QStringLiteral("4510001"));
    ids.insert(QStringLiteral("問題１２３４５")); // not Latin-1
    ids.insert(QStringLiteral("LONGER-THAN-SEVEN"));
    ids.insert(QString());
    for (int i = 0; i < 500; ++i) QVERIFY(ids.contains(QStringLiteral("45%1").arg(i, 5, 10, QLatin1Char('0'))));
    QVERIFY(ids.contains(QStringLiteral("問題１２３４５")));
    QVERIFY(ids.contains(QStringLiteral("LONGER-THAN-SEVEN")));
    QVERIFY(ids.contains(QString()));
    QVERIFY(!ids.contains(QStringLiteral("4500500")));
    QVERIFY(!ids.contains(QStringLiteral("450000"))); // a prefix is another id
    QVERIFY(!ids.contains(QStringLiteral("問題１２３４")));
}

// isNumericText accepts blanks around a sign, digits and a point, but no exponent or trailing
// letters. leadingNumber reads the number at the start (4 of 4x, 1 of 1e3) and gives 0 when there
// is none or the digits are beyond a double, as with 400 nines. wholeNumberFromText gives a value
// only for a whole number that fits, so 3.0 gives 3 and 1e20 gives none.
void TestCore::textValues_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<double>("leading");
    QTest::addColumn<QString>("whole"); // "" when it names no whole number
    QTest::newRow("digit") << "2" << true << 2.0 << "2";
    QTest::newRow("sign, point, blanks") << " -1.5 " << true << -1.5 << "";
    QTest::newRow("plus sign") << "+7" << true << 7.0 << "7";
    QTest::newRow("whole with a point") << "3.0" << true << 3.0 << "3";
    QTest::newRow("point first") << ".5" << true << 0.5 << "";
    QTest::newRow("letters after") << "4x" << false << 4.0 << "";
    QTest::newRow("exponent is not read") << "1e3" << false << 1.0 << "";
    QTest::newRow("empty") << "" << false << 0.0 << "";
    QTest::newRow("letters only") << "abc" << false << 0.0 << "";
    QTest::newRow("beyond any integer") << "99999999999999999999" << true << 1e20 << "";
    QTest::newRow("more digits than a double holds") << QString(400, QLatin1Char('9')) << true << 0.0 << "";
}

void TestCore::textValues() {
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QFETCH(double, leading);
    QFETCH(QString, whole);
    QCOMPARE(core::isNumericText(text), numeric);
    // numberFromText must give a value only for numeric text whose value is not zero, so the 400
    // nines, numeric but read as 0, give none.
    QCOMPARE(core::numberFromText(text).has_value(), numeric && leading != 0.0);
    QCOMPARE(core::leadingNumber(text), leading);
    const auto value = core::wholeNumberFromText(text);
    QCOMPARE(value ? QString::number(*value) : QString(), whole);
    // wholeNumberInRange(-1, 7) keeps the whole value only when -1 <= value <= 7, so +7 passes and
    // 1e20 does not.
    const auto ranged = core::wholeNumberInRange(text, -1, 7);
    QCOMPARE(ranged.has_value(), value && *value >= -1 && *value <= 7);
}

// Slot 1 is the mode (1 means by examination), slot 2 the examination row, slot 3 exclude-correct,
// slot 4 no-figures, and slot 5 the range symbol. Only 1 sets a flag. A row must be a whole number
// from 0 to 7, blanks allowed, or it reads as -1. A valid symbol is used as stored; an empty,
// two-character, unknown-letter, lower-case or 0 symbol is replaced by one worked out from the
// mode, row and genres.
void TestCore::optionReads_data() {
    QTest::addColumn<QStringList>("settings"); // slots 1..5
    QTest::addColumn<QStringList>("genres");   // slots 1..10
    QTest::addColumn<bool>("byExamination");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("exclude");
    QTest::addColumn<bool>("noFigures");
    QTest::addColumn<QString>("symbol");
    const QStringList all = QString("1,1,1,1,1,1,1,1,1,1").split(',');
    const QStringList onlyC = QString("0,0,1,0,0,0,0,0,0,0").split(',');
    const QStringList none = QString("0,0,0,0,0,0,0,0,0,0").split(',');
    QTest::newRow("defaults") << QStringList{"0", "0", "0", "0", "*"} << all << false << 0 << false << false << "*";
    QTest::newRow("by examination, row 3")
        << QStringList{"1", "3", "1", "1", "5"} << all << true << 3 << true << true << "5";
    QTest::newRow("no row") << QStringList{"1", "-1", "0", "0", "1"} << all << true << -1 << false << false << "1";
    QTest::newRow("huge index reads as no row")
        << QStringList{"1", "99999999999999999999", "0", "0", "1"} << all << true << -1 << false << false << "1";
    QTest::newRow("row beyond the list") << QStringList{"1", "8", "0", "0", "1"} << all << true << -1 << false << false
                                         << "1";
    QTest::newRow("index not a number") << QStringList{"1", "3x", "0", "0", "1"} << all << true << -1 << false << false
                                        << "1";
    QTest::newRow("index with blanks") << QStringList{"1", " 7 ", "0", "0", "9"} << all << true << 7 << false << false
                                       << "9";
    QTest::newRow("flags other than 0 and 1")
        << QStringList{"2", "0", "yes", "01", "*"} << all << false << 0 << false << false << "*";
    QTest::newRow("empty symbol, one genre")
        << QStringList{"0", "0", "0", "0", ""} << onlyC << false << 0 << false << false << "C";
    QTest::newRow("two-character symbol, all genres")
        << QStringList{"0", "0", "0", "0", "AB"} << all << false << 0 << false << false << "*";
    QTest::newRow("unknown letter, by examination")
        << QStringList{"1", "2", "0", "0", "K"} << all << true << 2 << false << false << "4";
    QTest::newRow("lower-case letter, no genre")
        << QStringList{"0", "0", "0", "0", "a"} << none << false << 0 << false << false << "*";
    QTest::newRow("zero is no symbol") << QStringList{"0", "0", "0", "0", "0"} << onlyC << false << 0 << false << false
                                       << "C";
    QTest::newRow("a valid symbol is kept as stored")
        << QStringList{"0", "0", "0", "0", "J"} << all << false << 0 << false << false << "J";
}

void TestCore::optionReads() {
    QFETCH(QStringList, settings);
    QFETCH(QStringList, genres);
    QFETCH(bool, byExamination);
    QFETCH(int, row);
    QFETCH(bool, exclude);
    QFETCH(bool, noFigures);
    QFETCH(QString, symbol);
    core::AppState state;
    for (int s = 1; s <= 5; ++s) state.Settings[s] = settings.at(s - 1);
    for (int g = 1; g <= 10; ++g) state.GenreSelection[g] = genres.at(g - 1);
    const auto before = state.Settings;
    QCOMPARE(core::selectMode(state) == core::SelectionMode::ByExamination, byExamination);
    QCOMPARE(core::examRow(state), row);
    QCOMPARE(core::excludeCorrect(state), exclude);
    QCOMPARE(core::noFigures(state), noFigures);
    QCOMPARE(core::rangeSymbol(state), symbol);
    QVERIFY(before == state.Settings); // reading never rewrites the stored text
}

// By genre, one selected genre g gives the letter A + g - 1 (third C, tenth J), all ten give *,
// and none or two to nine give the fallback passed in. By examination, row r gives the digit r + 2
// and row -1 gives 1, whatever the genres.
void TestCore::rangeSymbolFor_data() {
    QTest::addColumn<bool>("byExamination");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("genres"); // ten flags
    QTest::addColumn<QString>("symbol");
    QTest::newRow("no genre keeps the old symbol") << false << 0 << "0000000000"
                                                   << "+";
    QTest::newRow("one genre: its letter") << false << 0 << "0010000000"
                                           << "C";
    QTest::newRow("the last genre") << false << 0 << "0000000001"
                                    << "J";
    QTest::newRow("two genres") << false << 0 << "1000000001"
                                << "+";
    QTest::newRow("nine genres") << false << 0 << "1111111110"
                                 << "+";
    QTest::newRow("all ten") << false << 0 << "1111111111"
                             << "*";
    QTest::newRow("examination 42") << true << 0 << "1111111111"
                                    << "2";
    QTest::newRow("examination 45") << true << 3 << "0000000000"
                                    << "5";
    QTest::newRow("examination 49") << true << 7 << "0010000000"
                                    << "9";
    QTest::newRow("no row") << true << -1 << "1111111111"
                            << "1";
}

void TestCore::rangeSymbolFor() {
    QFETCH(bool, byExamination);
    QFETCH(int, row);
    QFETCH(QString, genres);
    QFETCH(QString, symbol);
    // Slot 0 stays false; genres use slots 1 to 10.
    core::GenreFlags flags{};
    for (int g = 1; g <= 10; ++g) flags[static_cast<size_t>(g)] = genres.at(g - 1) == QLatin1Char('1');
    const auto mode = byExamination ? core::SelectionMode::ByExamination : core::SelectionMode::ByGenre;
    QCOMPARE(core::rangeSymbolFor(mode, row, flags, QStringLiteral("+")), symbol);
}

// The setters store only what the readers accept. Row 8, past the last row 7, is stored as -1, and
// a two-character symbol as *. Flags are stored as 1 and 0, and setSelectedGenres fills slots 1 to
// 10, leaving slot 0 empty.
void TestCore::optionWritesStayInRange() {
    core::AppState state;
    core::setExamRow(state, 8);
    QCOMPARE(state.Settings[core::ExamIndex], QStringLiteral("-1"));
    core::setExamRow(state, 7);
    QCOMPARE(state.Settings[core::ExamIndex], QStringLiteral("7"));
    core::setRangeSymbol(state, QStringLiteral("AB"));
    QCOMPARE(state.Settings[core::RangeSymbol], QStringLiteral("*"));
    core::setSelectMode(state, core::SelectionMode::ByExamination);
    core::setExcludeCorrect(state, true);
    core::setNoFigures(state, false);
    QCOMPARE((QStringList{state.Settings[1], state.Settings[3], state.Settings[4]}), (QStringList{"1", "1", "0"}));
    core::GenreFlags genres{};
    genres[2] = true;
    core::setSelectedGenres(state, genres);
    QCOMPARE(state.GenreSelection[1], QStringLiteral("0"));
    QCOMPARE(state.GenreSelection[2], QStringLiteral("1"));
    QVERIFY(state.GenreSelection[0].isEmpty());
}

// The screen passed in is 15360 by 11520. With the window 11595 by 8700, the size the figures in
// centredWindows imply, centring gives top (11520 - 8700) / 2 = 1410 and left (15360 - 11595) / 2
// = 1882.5, which nint rounds to the even 1882.
void TestCore::windowPosition() {
    core::AppState state;
    state.WorkingFolder = QStringLiteral("/nonexistent-velk-folder");
    core::setStartPosition(state, QSizeF(1024 * 15, 768 * 15));
    QCOMPARE(state.WindowTop, 1410);
    QCOMPARE(state.WindowLeft, 1882);
}

// A dialog is centred on the stored window. Its left is the window's left plus half of 11595 less
// half its own 4800, 5279.5 here, kept fractional. Its top is the window's top plus 4350 less half
// of 3390, 4065.
void TestCore::centredWindows() {
    core::AppState state;
    state.WindowTop = 1410;
    state.WindowLeft = 1882;
    // The version dialog: 4680 x 2880 client plus the frame.
    const QPointF topLeft = core::centredTopLeft(state, QSizeF(4800, 3390));
    QCOMPARE(topLeft.x(), 1882 + 11595 / 2.0 - 2400);
    QCOMPARE(topLeft.y(), 1410 + 4350 - 1695.0);
}

void TestCore::plainFigureNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("a file name") << "zu_45_012.jpg" << true;
    QTest::newRow("two dots inside") << "a..b.jpg" << true;
    QTest::newRow("ends in dots") << "fig..." << true;
    QTest::newRow("starts with a dot") << ".fig.png" << true;
    QTest::newRow("Windows separator") << "sub\\a.jpg" << false;
    QTest::newRow("slash") << "sub/a.jpg" << false;
    QTest::newRow("climbs out") << "..\\a.jpg" << false;
    QTest::newRow("the folder itself") << "." << false;
    QTest::newRow("the folder above") << ".." << false;
}

void TestCore::plainFigureNames() {
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(core::isPlainFigureName(name), plain);
}

// A file of the candidate's far larger than any real one (a damaged disk, a wrong file copied over) is
// neither read nor copied nor written over: velk starts without it and says so.
void TestCore::fileFarTooLargeIsLeftAlone_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("history") << "rireki";
    QTest::newRow("flags") << "fusen";
    QTest::newRow("settings") << "set1";
    QTest::newRow("own settings") << "velk.ini";
    QTest::newRow("answer log") << "kaitolog";
    QTest::newRow("notes") << "memo";
    QTest::newRow("mock paper") << "mogi";
    QTest::newRow("mock results") << "mogikiroku";
}
void TestCore::fileFarTooLargeIsLeftAlone() {
    QFETCH(QString, name);
    Folder folder;
    const QString path = folder.path(name);
    // 4 GiB is far beyond any real file of these kinds; each row puts it under one candidate name.
    constexpr qint64 kFourGiB = qint64(4) << 30;
    {
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.resize(kFourGiB)); // sparse: it takes no room
    }
    // The modification time is kept so the end can show that nothing was written to the file.
    const QDateTime modified = QFileInfo(path).lastModified();
    core::readCandidateFiles(folder.state);
    // The file is listed as too large, not marked unreadable; the message names it and its size,
    // 4096 MB being 4 GiB counted in MiB.
    QCOMPARE(folder.state.TooLargeFiles, QStringList{name});
    QVERIFY(!folder.state.HistoryUnreadable && !folder.state.FlagsUnreadable);
    const QStringList messages = core::tooLargeMessages(folder.state);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].contains(QStringLiteral("「%1」").arg(name)));
    QVERIFY(messages[0].contains(QStringLiteral("4096 MB")));

    // Every candidate file gets new content here, so the large one can be left only by the
    // too-large rule.
    core::applyDefaultSettings(folder.state);
    folder.state.QuestionHistory.assign({core::historyRecordFromLine(QStringLiteral("45100011*1100"))});
    core::setFlagged(folder.state, QStringLiteral("4510001"), true);
    folder.state.Preferences.setValue(QStringLiteral("help.width"), QStringLiteral("600"));
    folder.state.AnswerLog.appendVerdict(1, QStringLiteral("4510001"), QStringLiteral("1"), true, 5,
                                         core::RunKind::Drill);
    // The flush must succeed on every row, the kaitolog row included.
    QVERIFY(folder.state.AnswerLog.flush());
    core::setNote(folder.state, QStringLiteral("4510001"), QStringLiteral("ALP は骨型"));
    core::MockPaper paper;
    paper.format = core::MockFormat::Mini;
    paper.startedAt = 1'800'000'000;
    paper.wanted = 50;
    paper.sessions = {{{core::MockItem{QStringLiteral("4510001"), 1, QStringLiteral("200")}}, 0, false}};
    folder.state.MockPaperInProgress = paper;
    core::MockResult result;
    result.finishedAt = 1'800'000'000;
    result.format = core::MockFormat::Mini;
    result.wanted = 50;
    result.sessionRight = result.sessionSet = {0};
    folder.state.MockResults.push_back(result);
    // Leaving the large file unwritten is not reported as a failed save.
    QVERIFY(core::saveFiles(folder.state).isEmpty());
    // The paper is saved by its window, at once, by the same rule.
    QString message;
    QCOMPARE(core::saveMockPaperNow(folder.state, &message), name != QLatin1String("mogi"));
    // The editor's own save keeps to the same rule (and has nothing new to write for the others).
    QCOMPARE(core::saveNotesNow(folder.state), core::SaveOutcome::Skipped);
    // Unchanged size and time and no .bak show the file was neither written nor copied aside.
    QCOMPARE(QFileInfo(path).size(), kFourGiB);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".bak")));
    // The others are saved as usual.
    for (const QString &other :
         {QStringLiteral("rireki"), QStringLiteral("fusen"), QStringLiteral("velk.ini"), QStringLiteral("kaitolog"),
          QStringLiteral("memo"), QStringLiteral("mogi"), QStringLiteral("mogikiroku")})
        if (other != name) QVERIFY2(QFileInfo::exists(folder.path(other)), qPrintable(other));
    // The answer log goes on beside it.
    if (name == QLatin1String("kaitolog")) QVERIFY(QFileInfo::exists(folder.path(QStringLiteral("kaitolog.new"))));
}

// "velk.ini" is read leniently: only a file that is not UTF-8 counts as damaged; it is kept aside before a
// new one takes its name.
void TestCore::preferencesFile_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QByteArray>("saved"); // after help.width is set to 500
    // Keys and values are trimmed, the last line for a key wins, and lines with no = or an empty
    // key are dropped. A value keeps any later =, and unknown keys are written back. Saves use LF
    // line ends whatever ends were stored.
    QTest::newRow("plain") << QByteArray("help.width=700\n") << false << "700" << QByteArray("help.width=500\n");
    QTest::newRow("CR LF, spaces, a later line wins")
        << QByteArray(" help.width = 640 \r\nhelp.width=650\r\n") << false << "650" << QByteArray("help.width=500\n");
    QTest::newRow("garbage lines skipped, unknown keys kept")
        << QByteArray("no equals sign\n=empty key\nzz.later=x=y\n") << false << ""
        << QByteArray("help.width=500\nzz.later=x=y\n");
    QTest::newRow("not UTF-8") << QByteArray("help.width=7\xff\n") << true << "" << QByteArray("help.width=500\n");
}
// The stored bytes go to velk.ini.bak only when they were not UTF-8; a readable file is replaced
// with no copy.
void TestCore::preferencesFile() {
    QFETCH(QByteArray, stored);
    QFETCH(bool, unreadable);
    QFETCH(QString, width);
    QFETCH(QByteArray, saved);
    Folder folder;
    writeAll(folder.path(QStringLiteral("velk.ini")), stored);
    core::readCandidateFiles(folder.state);
    QCOMPARE(folder.state.PreferencesUnreadable, unreadable);
    QCOMPARE(folder.state.Preferences.value(QStringLiteral("help.width")), width);
    core::applyDefaultSettings(folder.state);
    folder.state.Preferences.setValue(QStringLiteral("help.width"), QStringLiteral("500"));
    QVERIFY(core::saveFiles(folder.state).isEmpty());
    QCOMPARE(readAll(folder.path(QStringLiteral("velk.ini"))), saved);
    QCOMPARE(QFileInfo::exists(folder.path(QStringLiteral("velk.ini.bak"))), unreadable);
    if (unreadable) QCOMPARE(readAll(folder.path(QStringLiteral("velk.ini.bak"))), stored);
}

// With no file and no change, saving makes no file; after a value is set, the next save writes
// one.
void TestCore::preferencesSavedOnlyWhenChanged() {
    Folder folder;
    const QString path = folder.path(QStringLiteral("velk.ini"));
    core::readCandidateFiles(folder.state);
    core::applyDefaultSettings(folder.state);
    QVERIFY(core::saveFiles(folder.state).isEmpty());
    QVERIFY(!QFileInfo::exists(path)); // nothing to keep, no file
    folder.state.Preferences.setValue(QStringLiteral("help.width"), QStringLiteral("620"));
    QVERIFY(core::saveFiles(folder.state).isEmpty());
    // A save replaces a file by a new one: the same inode means it was left as it was.
    const auto inode = platform::regularFileStamp(path)->inode;
    QVERIFY(core::saveFiles(folder.state).isEmpty());
    QCOMPARE(platform::regularFileStamp(path)->inode, inode);
    // A changed value is written as a new file holding only the current line.
    folder.state.Preferences.setValue(QStringLiteral("help.width"), QStringLiteral("640"));
    QVERIFY(core::saveFiles(folder.state).isEmpty());
    QVERIFY(platform::regularFileStamp(path)->inode != inode);
    QCOMPARE(readAll(path), QByteArray("help.width=640\n"));
}

// "memo": a damaged file leaves no notes, is kept aside whole as "memo.bak" at the next save, and the new
// file holds only the note written since.
void TestCore::notesFile_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QString>("note"); // of 4510001 as read
    // A line is an id, a tab and the note, with line breaks and tabs escaped; a byte order mark,
    // CR LF ends and empty lines are accepted, and an empty note reads as none.
    QTest::newRow("plain") << QByteArray("4510001\tALP\\n骨型\n") << false << QStringLiteral("ALP\n骨型");
    QTest::newRow("CR LF, a byte order mark, empty lines and notes")
        << QByteArray("\xef\xbb\xbf").append("4510001\tx\\ty\r\n\r\n4510002\t\n") << false << QStringLiteral("x\ty");
    QTest::newRow("no file") << QByteArray() << false << QString();
    // A byte sequence that is not UTF-8, a line with no tab, an unknown escape, a trailing
    // backslash, an 11-character id, an empty id, or a question given twice makes the whole file
    // unreadable.
    QTest::newRow("not UTF-8") << QByteArray("4510001\t\x82\xa0\n") << true << QString();
    QTest::newRow("a line without its tab") << QByteArray("4510001\tok\n4510002 no tab\n") << true << QString();
    QTest::newRow("an unknown escape") << QByteArray("4510001\ta\\qb\n") << true << QString();
    QTest::newRow("a backslash at the end") << QByteArray("4510001\ta\\\n") << true << QString();
    QTest::newRow("an id too long") << QByteArray("45100011234\tx\n") << true << QString();
    QTest::newRow("an empty id") << QByteArray("\tx\n") << true << QString();
    QTest::newRow("one question twice") << QByteArray("4510001\ta\n4510001\tb\n") << true << QString();
}
void TestCore::notesFile() {
    QFETCH(QByteArray, stored);
    QFETCH(bool, unreadable);
    QFETCH(QString, note);
    Folder folder;
    const QString path = folder.path(QStringLiteral("memo"));
    // The no-file row leaves memo absent.
    if (!stored.isEmpty()) writeAll(path, stored);
    core::readCandidateFiles(folder.state);
    QCOMPARE(folder.state.NotesUnreadable, unreadable);
    QCOMPARE(core::noteOf(folder.state, QStringLiteral("4510001")), note);
    // A damaged file leaves no notes at all, not even from its good lines.
    if (unreadable) QVERIFY(folder.state.Notes.empty());
    core::applyDefaultSettings(folder.state);
    QVERIFY(core::saveFiles(folder.state).isEmpty());
    // Nothing to keep yet: a damaged file stays as it is, and none is made.
    if (unreadable || stored.isEmpty()) QCOMPARE(readAll(path), stored);

    // The first note saved after reading: the file then holds the notes read, in notesImage's
    // form, then the new one, and the damaged bytes move to memo.bak.
    core::setNote(folder.state, QStringLiteral("4510003"), QStringLiteral("新しい\nメモ"));
    QCOMPARE(core::saveNotesNow(folder.state), core::SaveOutcome::Saved);
    // Expected bytes: 4510001's note as read, re-encoded by notesImage, then 4510003's line with
    // its line break escaped as \n.
    QByteArray expected = note.isEmpty() ? QByteArray() : core::notesImage({{QStringLiteral("4510001"), note}});
    expected += "4510003\t新しい\\nメモ\n";
    QCOMPARE(readAll(path), expected);
    QCOMPARE(QFileInfo::exists(path + QStringLiteral(".bak")), unreadable);
    if (unreadable) QCOMPARE(readAll(path + QStringLiteral(".bak")), stored);
}

// Any text survives the file: line breaks, tabs, backslashes, the escapes' own letters.
void TestCore::notesRoundTrip() {
    const core::Notes notes{{QStringLiteral("4510001"), QStringLiteral("\\n は改行ではない\r\n\t字下げ\\\n\n末尾")},
                            {QStringLiteral("4510002"), QStringLiteral("一行だけ")}};
    const QByteArray image = core::notesImage(notes);
    // Two notes give exactly two line feeds, so each break inside a note is escaped. A literal
    // backslash-n, a CR, tabs and a trailing backslash all read back as written.
    QCOMPARE(image.count('\n'), 2);
    const auto read = core::parseNotes(image);
    QVERIFY(read);
    QCOMPARE(*read, notes);
}

// Runs the slots under a QCoreApplication with no GUI; the included moc output supplies TestCore's
// slot table.
QTEST_GUILESS_MAIN(TestCore)
#include "test_core.moc"
