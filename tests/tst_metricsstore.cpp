// SPDX-License-Identifier: MIT
// The labels' measurements kept between starts: a later start measures only what changed, a damaged
// or unreadable store costs a full measuring and nothing else, and a user's sample text is never
// written to disk.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <vector>

#include "FontSet.h"
#include "engine/FontCatalogue.h"
#include "engine/FontEngine.h"

namespace {

constexpr double kLabelPx = 16;
const double kOtherPx[] = {21};

std::vector<FontEngine::MeasureJob> labelJobs(const QStringList &families)
{
    std::vector<FontEngine::MeasureJob> jobs;
    for (const QString &family : families)
        jobs.push_back({family, family, kLabelPx, {}});
    return jobs;
}

// A start of the program as far as measuring goes: nothing in memory, the store read from `path`,
// every label measured at both sizes. Returns how many texts had to be measured with their faces.
int start(const QString &path, std::vector<FontEngine::MeasureJob> &jobs)
{
    FontEngine &engine = FontEngine::instance();
    engine.clearCaches();
    engine.forgetMeasurements();
    engine.keepMeasurementsIn(path);
    const int before = engine.measureCount();
    engine.measureAll(jobs, kOtherPx);
    return engine.measureCount() - before;
}

// What the engine measures with no store at all.
std::vector<FontEngine::MeasureJob> measuredCold(const QStringList &families)
{
    std::vector<FontEngine::MeasureJob> jobs = labelJobs(families);
    start(QString(), jobs);
    return jobs;
}

bool rewrite(const QString &file, const std::function<void(QByteArray &)> &change)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    f.close();
    change(bytes);
    // A new file in place of the old, as a package upgrade leaves it.
    if (!QFile::remove(file) || !f.open(QIODevice::WriteOnly))
        return false;
    return f.write(bytes) == bytes.size();
}

QByteArray utf16(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes += char(c.unicode() >> 8);
        bytes += char(c.unicode() & 0xff);
    }
    return bytes;
}

} // namespace

class TestMetricsStore : public QObject {
    Q_OBJECT
public:
    static void initMain()
    {
        FontSetOptions options;
        options.count = 40;
        FontSet::install(options);
    }

private slots:
    void laterStartMeasuresWhatChanged_data();
    void laterStartMeasuresWhatChanged();
    void pageOneImagesKept_data();
    void pageOneImagesKept();
    void sampleTextIsNotKept();
    void storeThatCannotBeWritten_data();
    void storeThatCannotBeWritten();
};

enum class Change {
    Nothing,
    FontFileReplaced,
    StoreDamaged,
    StoreCutShort,
    StoreEmpty,
    StoreOfSomethingElse
};

void TestMetricsStore::laterStartMeasuresWhatChanged_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("measuresAll"); // else: only the family whose file was replaced

    QTest::newRow("nothing changed") << Change::Nothing << false;
    QTest::newRow("a font file replaced by a copy") << Change::FontFileReplaced << false;
    QTest::newRow("store damaged") << Change::StoreDamaged << true;
    QTest::newRow("store cut short") << Change::StoreCutShort << true;
    QTest::newRow("store empty") << Change::StoreEmpty << true;
    QTest::newRow("store of something else") << Change::StoreOfSomethingElse << true;
}

void TestMetricsStore::laterStartMeasuresWhatChanged()
{
    QFETCH(Change, change);
    QFETCH(bool, measuresAll);
    FontEngine &engine = FontEngine::instance();
    const QStringList families = engine.familyNames();
    QVERIFY(families.size() > 40);
    const std::vector<FontEngine::MeasureJob> expected = measuredCold(families);
    const int everything = int(families.size()) * 2;

    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("cache/typorama/label-metrics"));
    std::vector<FontEngine::MeasureJob> first = labelJobs(families);
    QCOMPARE(start(path, first), everything);
    QVERIFY(engine.saveMeasurements());
    QVERIFY(QFile::exists(path));

    int remeasured = 0;
    switch (change) {
    case Change::Nothing:
        break;
    case Change::FontFileReplaced: {
        const FontCatalogue catalogue = FontCatalogue::fromRecords(FontCatalogue::listRecords());
        const std::optional<FaceRef> face = catalogue.face(families[families.size() / 2]);
        QVERIFY(face);
        QVERIFY(rewrite(QString::fromLocal8Bit(face->file), [](QByteArray &) {}));
        remeasured = 2;
        break;
    }
    case Change::StoreDamaged:
        QVERIFY(rewrite(path, [](QByteArray &b) { b[b.size() / 2] = char(b[b.size() / 2] ^ 0x20); }));
        break;
    case Change::StoreCutShort:
        QVERIFY(rewrite(path, [](QByteArray &b) { b.truncate(b.size() * 2 / 3); }));
        break;
    case Change::StoreEmpty:
        QVERIFY(rewrite(path, [](QByteArray &b) { b.clear(); }));
        break;
    case Change::StoreOfSomethingElse:
        QVERIFY(rewrite(path, [](QByteArray &b) { b = QByteArray(4096, 'x'); }));
        break;
    }

    std::vector<FontEngine::MeasureJob> later = labelJobs(families);
    QCOMPARE(start(path, later), measuresAll ? everything : remeasured);
    for (std::size_t i = 0; i < later.size(); ++i) {
        QCOMPARE(later[i].result.advance, expected[i].result.advance);
        QCOMPARE(later[i].result.ascent, expected[i].result.ascent);
        QCOMPARE(later[i].result.descent, expected[i].result.descent);
    }
    // What was measured again is kept for the start after.
    QVERIFY(engine.saveMeasurements());
    std::vector<FontEngine::MeasureJob> third = labelJobs(families);
    QCOMPARE(start(path, third), 0);

    // The other display's size came from the store too, as exact as measured.
    std::vector<FontEngine::MeasureJob> other;
    for (const QString &family : families)
        other.push_back({family, family, kOtherPx[0], {}});
    std::vector<FontEngine::MeasureJob> otherCold = other;
    start(QString(), otherCold);
    engine.forgetMeasurements();
    engine.keepMeasurementsIn(path);
    const int before = engine.measureCount();
    engine.measureAll(other);
    QCOMPARE(engine.measureCount(), before);
    for (std::size_t i = 0; i < other.size(); ++i) {
        QCOMPARE(other[i].result.advance, otherCold[i].result.advance);
        QCOMPARE(other[i].result.lineHeight(), otherCold[i].result.lineHeight());
    }
}

void TestMetricsStore::pageOneImagesKept_data()
{
    QTest::addColumn<bool>("fileReplaced"); // one kept label's font file replaced by a copy
    QTest::addColumn<bool>("cancelled"); // a layout replaced what was asked before it was made
    QTest::newRow("nothing changed") << false << false;
    QTest::newRow("a font file replaced") << true << false;
    QTest::newRow("asked ahead, then a layout") << false << true;
}

// Page 1's images kept between starts: a later start draws them without making any, exactly as
// they are made; a label whose font file changed is made anew.
void TestMetricsStore::pageOneImagesKept()
{
    QFETCH(bool, fileReplaced);
    QFETCH(bool, cancelled);
    FontEngine &engine = FontEngine::instance();
    const QStringList families = engine.familyNames().first(12);
    std::vector<FontEngine::InkJob> page;
    for (const QString &family : families)
        page.push_back({family, family, kLabelPx, QRect()});
    const auto drawn = [&] {
        QList<QImage> images;
        for (const QString &family : families) {
            QImage image(400, 40, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter p(&image);
            engine.draw(p, QPointF(4, 4), family, family, kLabelPx, Qt::black);
            images << image;
        }
        return images;
    };
    std::vector<FontEngine::MeasureJob> jobs = labelJobs(families);
    start(QString(), jobs);
    const QList<QImage> made = drawn();

    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("label-metrics"));
    start(path, jobs);
    engine.keepInkBetweenStarts(page);
    engine.prepareInk(page);
    if (cancelled)
        engine.prepareInk({});
    engine.waitForPreparedInk();
    QVERIFY(engine.saveMeasurements());
    if (fileReplaced) {
        const FontCatalogue catalogue = FontCatalogue::fromRecords(FontCatalogue::listRecords());
        const std::optional<FaceRef> face = catalogue.face(families[5]);
        QVERIFY(face);
        QVERIFY(rewrite(QString::fromLocal8Bit(face->file), [](QByteArray &) {}));
    }

    start(path, jobs);
    engine.dropInk(); // a new process has none of the images made before
    engine.keepInkBetweenStarts(page);
    const int before = engine.renderCount();
    QCOMPARE(drawn(), made);
    QCOMPARE(engine.renderCount() - before, fileReplaced ? 1 : 0);
}

void TestMetricsStore::sampleTextIsNotKept()
{
    FontEngine &engine = FontEngine::instance();
    const QStringList families = engine.familyNames();
    const QString secret = QStringLiteral("Dear Anna, the PIN is 4711");
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("label-metrics"));
    std::vector<FontEngine::MeasureJob> jobs = labelJobs(families);
    jobs.push_back({families[0], secret, kLabelPx, {}});
    start(path, jobs);
    engine.measure(families[1], secret, kLabelPx);
    QVERIFY(engine.saveMeasurements());

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray stored = f.readAll();
    QVERIFY(stored.contains(utf16(families[1]))); // the names are there, as the check would see them
    QVERIFY(!stored.contains(utf16(QStringLiteral("PIN is"))));
    QVERIFY(!stored.contains("PIN is"));
}

void TestMetricsStore::storeThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("inside"); // what stands in the way, relative to a new folder
    QTest::addColumn<QString>("store");

    QTest::newRow("folder is a file") << QStringLiteral("cache") << QStringLiteral("cache/label-metrics");
    QTest::newRow("store is a folder") << QStringLiteral("label-metrics/") << QStringLiteral("label-metrics");
}

void TestMetricsStore::storeThatCannotBeWritten()
{
    QFETCH(QString, inside);
    QFETCH(QString, store);
    QTemporaryDir home;
    if (inside.endsWith(QLatin1Char('/'))) {
        QVERIFY(QDir(home.path()).mkpath(inside));
    } else {
        QFile blocker(home.filePath(inside));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    FontEngine &engine = FontEngine::instance();
    const QStringList families = engine.familyNames();
    const std::vector<FontEngine::MeasureJob> expected = measuredCold(families);
    std::vector<FontEngine::MeasureJob> jobs = labelJobs(families);
    QCOMPARE(start(home.filePath(store), jobs), int(families.size()) * 2);
    QVERIFY(!engine.saveMeasurements());
    for (std::size_t i = 0; i < jobs.size(); ++i)
        QCOMPARE(jobs[i].result.advance, expected[i].result.advance);
    // Nothing was kept, and nothing breaks the next start either.
    std::vector<FontEngine::MeasureJob> again = labelJobs(families);
    QCOMPARE(start(home.filePath(store), again), int(families.size()) * 2);
}

QTEST_MAIN(TestMetricsStore)
#include "tst_metricsstore.moc"
