// The toolkit's cache of recent drawings: a kept value is given back only for an equal key,
// the oldest makes room, and nothing is made twice while it is kept; and the glyphs, kept
// in it, are each the drawing of their own kind and size.
#include "resources/artwork/Artwork.h"
#include "toolkit/Glyph.h"
#include "toolkit/RecentCache.h"

#include <QtTest>

namespace {

struct Key
{
    int number = 0;
    QString text;
    QSize size;
    bool operator==(const Key &) const = default;
};

} // namespace

Q_DECLARE_METATYPE(Key)

class DrawingCachesTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyAnEqualKeyFinds_data();
    void onlyAnEqualKeyFinds();
    void theOldestMakesRoom();
    void nothingIsMadeTwiceWhileKept();
    void eachGlyphIsItsOwnDrawing();
};

// Keys that differ in one member only, each against the same first key.
void DrawingCachesTest::onlyAnEqualKeyFinds_data()
{
    QTest::addColumn<Key>("other");
    QTest::addColumn<bool>("found");
    QTest::newRow("equal") << Key{1, QStringLiteral("a"), {2, 3}} << true;
    QTest::newRow("number") << Key{2, QStringLiteral("a"), {2, 3}} << false;
    QTest::newRow("text") << Key{1, QStringLiteral("b"), {2, 3}} << false;
    QTest::newRow("empty text") << Key{1, QString(), {2, 3}} << false;
    QTest::newRow("width") << Key{1, QStringLiteral("a"), {3, 3}} << false;
    QTest::newRow("width and height swapped") << Key{1, QStringLiteral("a"), {3, 2}} << false;
}

void DrawingCachesTest::onlyAnEqualKeyFinds()
{
    QFETCH(Key, other);
    QFETCH(bool, found);
    tk::RecentCache<Key, QString, 4> cache;
    cache.keep({1, QStringLiteral("a"), {2, 3}}, QStringLiteral("first"));
    const QString *kept = cache.find(other);
    QCOMPARE(kept != nullptr, found);
    if (kept)
        QCOMPARE(*kept, QStringLiteral("first"));
}

void DrawingCachesTest::theOldestMakesRoom()
{
    tk::RecentCache<int, QString, 3> cache;
    for (int key : {1, 2, 3, 4})
        cache.keep(key, QString::number(key * 10));
    QVERIFY(!cache.find(1));
    for (int key : {2, 3, 4}) {
        QVERIFY(cache.find(key));
        QCOMPARE(*cache.find(key), QString::number(key * 10));
    }
    // An empty cache finds nothing, not even a default key.
    cache.clear();
    QVERIFY(!cache.find(0));
    QVERIFY(!cache.find(4));
}

void DrawingCachesTest::nothingIsMadeTwiceWhileKept()
{
    tk::RecentCache<int, int, 2> cache;
    int made = 0;
    const auto make = [&] { return ++made; };
    QCOMPARE(cache.get(7, make), 1);
    QCOMPARE(cache.get(7, make), 1);
    QCOMPARE(cache.get(8, make), 2);
    QCOMPARE(cache.get(7, make), 1);
    // A third key puts out the oldest, which is made again when asked for.
    QCOMPARE(cache.get(9, make), 3);
    QCOMPARE(cache.get(7, make), 4);
}

// Every kind at every size a button uses, asked for together: each must be its own drawing.
void DrawingCachesTest::eachGlyphIsItsOwnDrawing()
{
    const QList<art::GlyphId> ids{
        art::GlyphId::Lamp,       art::GlyphId::LampOff,      art::GlyphId::Stopwatch,
        art::GlyphId::Printer,    art::GlyphId::PrinterSetup, art::GlyphId::PrinterSheet,
        art::GlyphId::ExitDoor,   art::GlyphId::Help,         art::GlyphId::OkCheck,
        art::GlyphId::LoopArrows, art::GlyphId::RedCross};
    for (int round = 0; round < 2; ++round) {
        for (art::GlyphId id : ids) {
            for (int size : {16, 18, 20}) {
                const QImage kept = tk::Glyph::fromArtwork(id, size).normal().toImage();
                const QImage drawn = tk::Glyph::fromImage(art::glyph(id, size)).normal().toImage();
                QVERIFY2(kept == drawn, qPrintable(QStringLiteral("glyph %1 at %2, round %3")
                                                       .arg(int(id))
                                                       .arg(size)
                                                       .arg(round)));
            }
        }
    }
}

QTEST_MAIN(DrawingCachesTest)
#include "test_drawing_caches.moc"
