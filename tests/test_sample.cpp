// The bundled sample bank names figures by file name only; every one of them must have
// been drawn by the build and be a picture the figure viewer can show.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QStringList>
#include <QTest>

namespace {

// Question figure and explanation figure are fields 5 and 7 of a question line.
QSet<QString> figuresNamedIn(const QString &path)
{
    QSet<QString> names;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return names;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char('|'));
        if (fields.size() < 13) continue; // the three header lines
        for (int i : {4, 6})
            if (!fields.at(i).trimmed().isEmpty()) names.insert(fields.at(i).trimmed());
    }
    return names;
}

} // namespace

class TestSample : public QObject {
    Q_OBJECT

private slots:
    void bankNamesFigures()
    {
        QVERIFY2(QFileInfo::exists(QStringLiteral(VELK_SAMPLE_BANK)), VELK_SAMPLE_BANK);
        QVERIFY(!figuresNamedIn(QStringLiteral(VELK_SAMPLE_BANK)).isEmpty());
    }

    void figureIsDrawnAndFits_data()
    {
        QTest::addColumn<QString>("name");
        const QSet<QString> all = figuresNamedIn(QStringLiteral(VELK_SAMPLE_BANK));
        QStringList names(all.begin(), all.end());
        names.sort();
        for (const QString &name : names) QTest::newRow(qPrintable(name)) << name;
    }

    void figureIsDrawnAndFits()
    {
        QFETCH(QString, name);
        const QString path = QDir(QStringLiteral(VELK_SAMPLE_FIGURES)).filePath(name);
        QVERIFY2(QFileInfo::exists(path), qPrintable(path + QStringLiteral(" was not drawn")));
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path + QStringLiteral(" does not load")));
        QVERIFY2(image.width() >= 300 && image.width() <= 800, qPrintable(QString::number(image.width())));
        QVERIFY2(image.height() >= 200 && image.height() <= 600, qPrintable(QString::number(image.height())));
    }
};

QTEST_MAIN(TestSample)
#include "test_sample.moc"
