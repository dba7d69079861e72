// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The three routines that bring the display window into line with a value: the full update,
// the incremental update with its eight flags, and the reset. Which files each one reads, and
// in which order, is seen on the display itself: every picture file has a colour of its own,
// and a generation number that changes its shade each time the files are written again.
#include "display/SegmentDisplay.h"
#include "display/U_simul.h"
#include "tests/support/ProgramFixture.h"
#include "toolkit/Application.h"
#include "toolkit/Colors.h"

#include <QBuffer>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// The position in this list is part of each picture's colour: colourOf() writes it and decode()
// looks it up again, so both follow if the order changes.
const QStringList files = {"0.BMP", "1.BMP", "0v.BMP", "1v.BMP", "vir0.BMP", "vir1.BMP"};
// Indexed by segment, which is also the bit number in a value: 0 top, 1 upper right, 2 lower
// right, 3 bottom, 4 lower left, 5 upper left, 6 middle, 7 point. The three horizontal bars share
// one file and the four side bars another.
const char *const unlitFile[8] = {"0.BMP",  "0v.BMP", "0v.BMP", "0.BMP",
                                  "0v.BMP", "0v.BMP", "0.BMP",  "vir0.BMP"};
const char *const litFile[8] = {"1.BMP",  "1v.BMP", "1v.BMP", "1.BMP",
                                "1v.BMP", "1v.BMP", "1.BMP",  "vir1.BMP"};
// The blue part of each plain picture. The black window background has blue 0 and so can't be
// taken for a picture.
constexpr int marker = 77;

// What one segment's control shows: a picture file of some generation, or nothing.
struct Shown
{
    // Empty when the pixel belongs to no picture.
    QString file;
    // The tests write generations from 1 upwards, so a default Shown equals no picture on the
    // display.
    int generation = 0;
    bool operator==(const Shown &) const = default;
};

QString describe(const Shown &shown)
{
    return shown.file.isEmpty()
               ? QStringLiteral("nothing")
               : QStringLiteral("%1 (generation %2)").arg(shown.file).arg(shown.generation);
}

// For QCOMPARE's messages; QtTest frees what it gets.
char *toString(const Shown &shown)
{
    // QtTest finds this overload through the namespace of Shown, so the two must stay in the same
    // one.
    return QTest::toString(describe(shown));
}

QSize pictureSize(const QString &file)
{
    // Tested first because "vir0.BMP" also contains a v and would otherwise get the size of a side
    // bar. The three sizes are those of the controls, so each picture fills its control exactly.
    if (file.startsWith(QLatin1String("vir")))
        return {25, 35};
    if (file.contains(QLatin1Char('v')))
        return {20, 97};
    return {95, 18};
}

// Red tells the file, green the generation, blue marks a picture of ours.
QColor colourOf(const QString &file, int generation)
{
    // Example: "1v.BMP" is at index 3, so generation 2 gives red 20 + 120 = 140 and green 5 + 20 =
    // 25. Red ends at 220 for the sixth file, and green stays within 255 up to generation 25.
    return QColor(20 + 40 * int(files.indexOf(file)), 5 + 10 * generation, marker);
}

Shown decode(const QColor &colour)
{
    if (colour.blue() != marker)
        return {};
    // Undoes colourOf(): red 140 gives (140 - 20) / 40 = 3, which is "1v.BMP", and green 25 gives
    // generation 2. An index outside the list yields an empty name.
    return {files.value((colour.red() - 20) / 40), (colour.green() - 5) / 10};
}

// A point of each control that no other control covers.
QPoint samplePoint(int segment)
{
    const QRect bounds = F_simul->segmentImage(segment)->bounds();
    // The point is higher than wide, so it must be dealt with before the test on the shape: the
    // offset (5, 48) for side bars would fall below its 35 rows.
    if (segment == 7)
        return bounds.topLeft() + QPoint(12, 17);
    if (bounds.width() > bounds.height())
        return bounds.topLeft() + QPoint(47, 9);
    // Halfway down a side bar, since the horizontal bars lie over its ends.
    return bounds.topLeft() + QPoint(5, 48);
}

QString segmentsText(const QList<int> &segments)
{
    QStringList names;
    for (int segment : segments)
        names << QString::number(segment);
    return names.join(QLatin1Char(' '));
}

} // namespace

// Most tests follow one pattern: write a generation of pictures, bring the display to a known
// state, write the next generation, then call the routine under test. A segment that shows the new
// generation was loaded by that call, and one that shows the old generation was left alone.
class DisplayUpdatesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void displayWindowAsDesigned();
    void horizontalBarsCoverTheEndsOfTheSideBars_data();
    void horizontalBarsCoverTheEndsOfTheSideBars();
    void decisionRule_data();
    void decisionRule();
    void fullUpdateLoadsAllEightEveryTimeAndLeavesTheFlags();
    void resetClearsTheFlagsAndShowsEverySegmentUnlit();
    void incrementalUpdateLoadsOnlyTheSegmentsThatChange();
    void sameValueTwiceReadsNoFile();
    void failedLoadEndsTheRoutineAtThatSegment_data();
    void failedLoadEndsTheRoutineAtThatSegment();
    void incrementalUpdateWritesTheFlagBeforeTheLoad();
    void lessonAndProgrammerDisagree();
    void whatIsRedrawnShowsWhatAWholeDrawingShows_data();
    void whatIsRedrawnShowsWhatAWholeDrawingShows();

private:
    // Writes the six pictures in the colours of a generation.
    void writePictures(int generation);
    // Writes the six pictures with every pixel of its own colour, so that a part of a picture
    // drawn at the wrong place shows.
    void writePatternedPictures();
    Shown shown(int segment) const;
    std::unique_ptr<ProgramFixture> program_;
};

void DisplayUpdatesTest::init()
{
    // The tests write the pictures they need themselves. Without that the controls stay empty, as
    // the design test checks.
    program_ = std::make_unique<ProgramFixture>(ProgramFixture::Data::Empty);
}

void DisplayUpdatesTest::cleanup()
{
    program_.reset();
}

void DisplayUpdatesTest::writePictures(int generation)
{
    // Replaces the files only. A picture already loaded keeps its old colour until a routine reads
    // its file again, and the tests rely on that difference.
    for (const QString &file : files) {
        QImage picture(pictureSize(file), QImage::Format_RGB32);
        picture.fill(colourOf(file, generation));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The format has to be named because a buffer has no file name to take it from. BMP keeps
        // the colours exact, which decode() needs.
        picture.save(&buffer, "BMP");
        program_->folder.write(file, bytes);
    }
}

void DisplayUpdatesTest::writePatternedPictures()
{
    for (const QString &file : files) {
        QImage picture(pictureSize(file), QImage::Format_RGB32);
        // Red depends on the column and green on the row. 11 and 7 share no factor with 256, so no
        // value repeats within 95 columns or 97 rows, and a picture drawn one pixel off differs.
        // Blue runs from 30 to 230 by file and is never the marker 77, so decode() does not apply
        // to these pictures.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixelColor(
                    x, y,
                    QColor((11 * x) % 256, (7 * y) % 256, 30 + 40 * int(files.indexOf(file))));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "BMP");
        program_->folder.write(file, bytes);
    }
}

Shown DisplayUpdatesTest::shown(int segment) const
{
    // grab() draws the widget into a pixmap even while the window is hidden, so most tests never
    // show it.
    const QImage screen = F_simul->widget()->grab().toImage();
    return decode(screen.pixelColor(samplePoint(segment)));
}

void DisplayUpdatesTest::displayWindowAsDesigned()
{
    QCOMPARE(F_simul->caption(), QStringLiteral("Afficheur"));
    QWidget *window = F_simul->widget();
    QVERIFY(!F_simul->isVisible());
    QCOMPARE(window->size(), QSize(289, 465));
    // Equal limits mean that the window can't be resized.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->pos(), QPoint(502, 47));
    QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window->palette().color(QPalette::Window), tk::color::black);

    // The horizontal bars overlap the side bars: the top bar covers columns 66 to 160 and rows 54
    // to 71, the upper left bar columns 56 to 75 and rows 64 to 160.
    const QRect designed[8] = {{66, 54, 95, 18},  {151, 64, 20, 97}, {151, 160, 20, 97},
                               {66, 250, 95, 18}, {56, 160, 20, 97}, {56, 64, 20, 97},
                               {66, 152, 95, 18}, {193, 260, 25, 35}};
    for (int segment = 0; segment < 8; ++segment) {
        QCOMPARE(F_simul->segmentImage(segment)->bounds(), designed[segment]);
        QVERIFY(F_simul->segmentImage(segment)->picture().isNull());
    }
    QCOMPARE(F_simul->Bevel1->bounds(), QRect(40, 32, 193, 281));
    QCOMPARE(F_simul->BitBtn2->bounds(), QRect(56, 384, 161, 49));
    QCOMPARE(F_simul->BitBtn2->caption(), QStringLiteral("&Fermer"));

    F_simul->show();
    F_simul->BitBtn2->click();
    QVERIFY(!F_simul->isVisible());
    // The button closes this window without ending the program.
    QVERIFY(!tk::Application::instance().isTerminated());
}

void DisplayUpdatesTest::horizontalBarsCoverTheEndsOfTheSideBars_data()
{
    QTest::addColumn<QPoint>("where");
    QTest::addColumn<QString>("file");
    // Column 70 and row 66 lie in both the top bar and the upper left bar, so the file seen tells
    // which is in front. The next four points are chosen in the same way.
    QTest::newRow("top bar over upper left") << QPoint(70, 66) << "1.BMP";
    QTest::newRow("top bar over upper right") << QPoint(155, 66) << "1.BMP";
    QTest::newRow("middle bar over lower left") << QPoint(70, 165) << "1.BMP";
    QTest::newRow("middle bar over upper right") << QPoint(155, 155) << "1.BMP";
    QTest::newRow("bottom bar over lower right") << QPoint(155, 252) << "1.BMP";
    // Same row as the first point, but left of column 66 where the top bar begins, so the side bar
    // shows.
    QTest::newRow("upper left beside the top bar") << QPoint(60, 66) << "1v.BMP";
    // The last row of the point (260 + 34 = 294) in its first column. The row after this one tests
    // column 193 + 25 = 218, the first one outside it.
    QTest::newRow("decimal point") << QPoint(193, 294) << "vir1.BMP";
    QTest::newRow("black beyond the point") << QPoint(218, 280) << QString();
}

void DisplayUpdatesTest::horizontalBarsCoverTheEndsOfTheSideBars()
{
    QFETCH(QPoint, where);
    QFETCH(QString, file);
    writePictures(1);
    display::fullUpdate(255);
    const Shown expected = file.isEmpty() ? Shown{} : Shown{file, 1};
    QCOMPARE(decode(F_simul->widget()->grab().toImage().pixelColor(where)), expected);
}

void DisplayUpdatesTest::decisionRule_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("litMask");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1 top bar") << 1 << 1;
    QTest::newRow("6 right bars") << 6 << 6;
    QTest::newRow("64 middle bar") << 64 << 64;
    QTest::newRow("127 eight without point") << 127 << 127;
    QTest::newRow("128 point") << 128 << 128;
    QTest::newRow("254") << 254 << 254;
    QTest::newRow("255") << 255 << 255;
    // Above 255 all eight are lit, whatever the low bits say: 256 has none of the eight set, and
    // 300 would leave 44. Below zero none is lit, although -1 has all its bits set.
    QTest::newRow("256 all lit") << 256 << 255;
    QTest::newRow("300 all lit, not 44") << 300 << 255;
    QTest::newRow("32767") << 32767 << 255;
    QTest::newRow("-1") << -1 << 0;
    QTest::newRow("-32768") << -32768 << 0;
}

void DisplayUpdatesTest::decisionRule()
{
    QFETCH(int, value);
    QFETCH(int, litMask);
    const auto segmentValue = std::int16_t(value);
    // The rule is checked alone first, then through the pictures of both updates, so a failure
    // shows whether the rule or the loading is at fault.
    for (int segment = 0; segment < 8; ++segment)
        QCOMPARE(display::isLit(segmentValue, segment), bool(litMask & (1 << segment)));

    writePictures(1);
    display::fullUpdate(segmentValue);
    for (int segment = 0; segment < 8; ++segment) {
        const bool lit = litMask & (1 << segment);
        QCOMPARE(shown(segment), (Shown{lit ? litFile[segment] : unlitFile[segment], 1}));
    }

    // The incremental update decides alike, and after a reset loads only the lit segments.
    initafficheur();
    writePictures(2);
    display::incrementalUpdate(segmentValue, allume);
    for (int segment = 0; segment < 8; ++segment) {
        const bool lit = litMask & (1 << segment);
        QCOMPARE(allume[segment], lit);
        QCOMPARE(shown(segment), (lit ? Shown{litFile[segment], 2} : Shown{unlitFile[segment], 1}));
    }
    QVERIFY(program_->errors.messages().isEmpty());
}

void DisplayUpdatesTest::fullUpdateLoadsAllEightEveryTimeAndLeavesTheFlags()
{
    QVERIFY(!F_simul->isVisible()); // works on the hidden window as well
    // Flags that do not match the value 0 drawn below, so that a full update writing them would be
    // noticed.
    allume = {true, false, true, false, false, false, false, true};
    const std::array<bool, 8> flags = allume;
    writePictures(1);
    display::fullUpdate(0);
    writePictures(2);
    // The same value again: nothing changes in what is lit, yet each segment must show generation
    // 2.
    display::fullUpdate(0);
    for (int segment = 0; segment < 8; ++segment)
        QCOMPARE(shown(segment), (Shown{unlitFile[segment], 2}));
    QCOMPARE(allume, flags);
}

void DisplayUpdatesTest::resetClearsTheFlagsAndShowsEverySegmentUnlit()
{
    writePictures(1);
    display::fullUpdate(255);
    // Everything starts lit, in the pictures and in the flags, so the reset has something to
    // change for each segment.
    allume.fill(true);
    writePictures(2);
    initafficheur();
    for (int segment = 0; segment < 8; ++segment) {
        QVERIFY(!allume[segment]);
        QCOMPARE(shown(segment), (Shown{unlitFile[segment], 2}));
    }
}

void DisplayUpdatesTest::incrementalUpdateLoadsOnlyTheSegmentsThatChange()
{
    writePictures(1);
    initafficheur();

    // Tells which segments were loaded, from 7 down to 0. The order is that of this loop and says
    // nothing about the order of loading, which the failure tests find out.
    const auto loadsOfGeneration = [&](int generation) {
        QList<int> loaded;
        for (int segment = 7; segment >= 0; --segment) {
            if (shown(segment).generation == generation)
                loaded << segment;
        }
        return loaded;
    };

    writePictures(2);
    display::incrementalUpdate(255, allume);
    QCOMPARE(loadsOfGeneration(2), (QList<int>{7, 6, 5, 4, 3, 2, 1, 0}));

    writePictures(3);
    // From 255 to 254 only bit 0 goes out, so the top bar alone is read again.
    display::incrementalUpdate(254, allume);
    QCOMPARE(loadsOfGeneration(3), QList<int>{0});
    QCOMPARE(shown(0), (Shown{"0.BMP", 3}));

    writePictures(4);
    display::incrementalUpdate(0, allume);
    // Segment 0 is missing here because it was already unlit and keeps its picture of generation
    // 3.
    QCOMPARE(loadsOfGeneration(4), (QList<int>{7, 6, 5, 4, 3, 2, 1}));
    for (int segment = 0; segment < 8; ++segment)
        QCOMPARE(shown(segment).file, QString::fromLatin1(unlitFile[segment]));
    QVERIFY(program_->errors.messages().isEmpty());
}

void DisplayUpdatesTest::sameValueTwiceReadsNoFile()
{
    writePictures(1);
    initafficheur();
    display::incrementalUpdate(107, allume);
    const std::array<bool, 8> flags = allume;
    // With no file left, any attempt to read one would fail and leave a message.
    for (const QString &file : files)
        program_->folder.remove(file);
    // dispatch() catches an error thrown by the call and passes it to the fixture's list, which is
    // why calls that may fail go through it.
    tk::Application::instance().dispatch([] { display::incrementalUpdate(107, allume); });
    QCOMPARE(program_->errors.messages(), QStringList());
    QCOMPARE(allume, flags);
}

void DisplayUpdatesTest::failedLoadEndsTheRoutineAtThatSegment_data()
{
    QTest::addColumn<QString>("routine");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QList<int>>("loaded");
    // 85 alternates lit and unlit from the top bar, 170 the other way round: the file
    // missing shows how far down each routine had got, segment by segment.
    QTest::newRow("full 255, no 1.BMP") << "full" << 0 << 255 << "1.BMP" << QList<int>{7};
    QTest::newRow("full 255, no vir1") << "full" << 0 << 255 << "vir1.BMP" << QList<int>{};
    // 85 is 64 + 16 + 4 + 1. The point goes unlit and the middle bar lit, then segment 5 needs the
    // missing "0v.BMP": 7 and 6 are renewed.
    QTest::newRow("full 85, no 0v") << "full" << 0 << 85 << "0v.BMP" << QList<int>{7, 6};
    QTest::newRow("full 85, no 1v") << "full" << 0 << 85 << "1v.BMP" << QList<int>{7, 6, 5};
    QTest::newRow("full 85, no 0") << "full" << 0 << 85 << "0.BMP" << QList<int>{7, 6, 5, 4};
    QTest::newRow("full 170, no 1v") << "full" << 0 << 170 << "1v.BMP" << QList<int>{7, 6};
    QTest::newRow("full 170, no 0v") << "full" << 0 << 170 << "0v.BMP" << QList<int>{7, 6, 5};
    QTest::newRow("full 170, no 1") << "full" << 0 << 170 << "1.BMP" << QList<int>{7, 6, 5, 4};
    // Here "1.BMP" is needed for the top bar alone, which comes last, so the seven others are
    // already renewed.
    QTest::newRow("full 1, no 1.BMP")
        << "full" << 0 << 1 << "1.BMP" << QList<int>{7, 6, 5, 4, 3, 2, 1};
    // From 0 to 85 only segments 6, 4, 2 and 0 change. The middle bar is loaded, then segment 4
    // fails; the point is not renewed because it stays unlit.
    QTest::newRow("incremental 85, no 1v") << "incremental" << 0 << 85 << "1v.BMP" << QList<int>{6};
    QTest::newRow("incremental 85, no 1") << "incremental" << 0 << 85 << "1.BMP" << QList<int>{};
    QTest::newRow("incremental 170, no 1v")
        << "incremental" << 0 << 170 << "1v.BMP" << QList<int>{7};
    // From 255 to 170 segments 6, 4, 2 and 0 go out: 6 is loaded from "0.BMP", then 4 fails.
    QTest::newRow("incremental 170 from 255, no 0v")
        << "incremental" << 255 << 170 << "0v.BMP" << QList<int>{6};
    // The reset goes the other way, from the top bar up to the point.
    QTest::newRow("reset, no 0.BMP") << "reset" << 255 << 0 << "0.BMP" << QList<int>{};
    QTest::newRow("reset, no 0v") << "reset" << 255 << 0 << "0v.BMP" << QList<int>{0};
    QTest::newRow("reset, no vir0")
        << "reset" << 255 << 0 << "vir0.BMP" << QList<int>{0, 1, 2, 3, 4, 5, 6};
}

void DisplayUpdatesTest::failedLoadEndsTheRoutineAtThatSegment()
{
    QFETCH(QString, routine);
    QFETCH(int, before);
    QFETCH(int, value);
    QFETCH(QString, missing);
    QFETCH(QList<int>, loaded);

    // The flags and pictures agree on "before", all of generation 1.
    writePictures(1);
    initafficheur();
    display::incrementalUpdate(std::int16_t(before), allume);
    const std::array<bool, 8> flagsBefore = allume;

    writePictures(2);
    program_->folder.remove(missing);
    // Stays false if the routine is left by an exception, which shows that it does not carry on
    // with the remaining segments.
    bool finished = false;
    tk::Application::instance().dispatch([&] {
        if (routine == "full")
            display::fullUpdate(std::int16_t(value));
        else if (routine == "incremental")
            display::incrementalUpdate(std::int16_t(value), allume);
        else
            initafficheur();
        finished = true;
    });
    QVERIFY(!finished);
    QCOMPARE(program_->errors.messages(),
             QStringList{"Impossible d'ouvrir le fichier " + missing + "."});

    for (int segment = 0; segment < 8; ++segment) {
        const bool litBefore = before & (1 << segment);
        // A reset turns all segments off whatever the value column holds.
        const bool litAfter = routine != "reset" && (value & (1 << segment));
        const Shown old{litBefore ? litFile[segment] : unlitFile[segment], 1};
        const Shown renewed{litAfter ? litFile[segment] : unlitFile[segment], 2};
        // A plain comparison would not say which segment differs, so the message is built by hand.
        QVERIFY2(shown(segment) == (loaded.contains(segment) ? renewed : old),
                 qPrintable(QStringLiteral("segment %1 shows %2; loaded before the failure: %3")
                                .arg(segment)
                                .arg(describe(shown(segment)))
                                .arg(segmentsText(loaded))));
    }
    // Holds even when the very first load fails, so the flags are cleared before any picture is
    // read.
    if (routine == "reset")
        QCOMPARE(allume, (std::array<bool, 8>{}));
    if (routine == "full")
        QCOMPARE(allume, flagsBefore);
}

void DisplayUpdatesTest::incrementalUpdateWritesTheFlagBeforeTheLoad()
{
    writePictures(1);
    initafficheur();
    writePictures(2);
    program_->folder.remove(QStringLiteral("1.BMP"));

    // 65: the middle bar fails, the top bar below it is not reached.
    tk::Application::instance().dispatch([] { display::incrementalUpdate(65, allume); });
    // 65 is 64 + 1. Segment 6 comes first: its flag is set, its load fails, and the flag stays set
    // while the old picture remains. Segment 0 keeps both its flag and its picture.
    QCOMPARE(program_->errors.messages(), QStringList{"Impossible d'ouvrir le fichier 1.BMP."});
    QVERIFY(allume[6]);
    QVERIFY(!allume[0]);
    QCOMPARE(shown(6), (Shown{"0.BMP", 1}));
    QCOMPARE(shown(0), (Shown{"0.BMP", 1}));

    // The middle bar is taken as lit: no file is read for it, even while it is missing.
    display::incrementalUpdate(64, allume);
    QCOMPARE(program_->errors.messages().size(), 1);
    QCOMPARE(shown(6), (Shown{"0.BMP", 1}));

    // The top bar is dealt with as usual.
    writePictures(3);
    display::incrementalUpdate(65, allume);
    QCOMPARE(shown(6), (Shown{"0.BMP", 1}));
    QCOMPARE(shown(0), (Shown{"1.BMP", 3}));
    QVERIFY(allume[0]);

    writePictures(4);
    // Both flags are set, so both bars are loaded unlit. This brings the middle bar's picture and
    // flag into agreement again.
    display::incrementalUpdate(0, allume);
    QCOMPARE(shown(6), (Shown{"0.BMP", 4}));
    QCOMPARE(shown(0), (Shown{"0.BMP", 4}));
    QVERIFY(!allume[6]);
    QCOMPARE(program_->errors.messages().size(), 1);
}

void DisplayUpdatesTest::lessonAndProgrammerDisagree()
{
    writePictures(1);
    initafficheur();
    display::incrementalUpdate(1, allume);
    QVERIFY(allume[0]);
    QCOMPARE(shown(0), (Shown{"1.BMP", 1}));

    // The lesson draws a value without the top bar; the flags do not follow it.
    writePictures(2);
    // A full update leaves the flags alone: the screen now has the upper right bar lit, while the
    // flags still say top bar.
    display::fullUpdate(2);
    QCOMPARE(shown(0), (Shown{"0.BMP", 2}));
    QVERIFY(allume[0]);

    writePictures(3);
    // The flags already match the value 1, so nothing is loaded and the screen goes on showing the
    // value 2.
    display::incrementalUpdate(1, allume);
    for (int segment = 0; segment < 8; ++segment)
        QCOMPARE(shown(segment).generation, 2);
    QCOMPARE(shown(0), (Shown{"0.BMP", 2}));

    writePictures(4);
    display::incrementalUpdate(0, allume);
    QCOMPARE(shown(0), (Shown{"0.BMP", 4}));
    QVERIFY(!allume[0]);
    // The upper right bar, lit by the lesson alone, stays lit on the screen.
    QCOMPARE(shown(1), (Shown{"1v.BMP", 2}));
}

void DisplayUpdatesTest::whatIsRedrawnShowsWhatAWholeDrawingShows_data()
{
    QTest::addColumn<QList<int>>("values");
    QTest::newRow("all lit, then none") << QList<int>{255, 0, 255};
    // The codes of 0 to 9 for a seven-segment digit, then 0 again to close the round. 6, for
    // instance, is 2 + 4, the two right bars that form a 1.
    QTest::newRow("the ten digits of a cycle")
        << QList<int>{63, 6, 91, 79, 102, 109, 125, 7, 127, 111, 63};
    QTest::newRow("one segment at a time") << QList<int>{1, 2, 4, 8, 16, 32, 64, 128, 0};
    // 73 is 64 + 8 + 1, the three horizontal bars, and 54 is 32 + 16 + 4 + 2, the four side bars.
    // The row thus changes one kind while the other stays, where the two overlap.
    QTest::newRow("the side bars under the bars") << QList<int>{73, 127, 73, 54, 0, 54};
}

// Only the pictures that change are drawn again, each through what the bars above it leave
// of it: the window must then show what drawing it whole shows.
void DisplayUpdatesTest::whatIsRedrawnShowsWhatAWholeDrawingShows()
{
    QFETCH(QList<int>, values);
    writePatternedPictures();
    initafficheur();
    F_simul->show();
    QWidget *window = F_simul->widget();
    // Unlike the other tests, this one reads the real screen, so the window has to be on it first.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    for (const int value : values) {
        display::incrementalUpdate(std::int16_t(value), allume);
        // Lets the pending repaint run; without it the screen could still show the previous value.
        QCoreApplication::processEvents();
        // grab() draws the whole window afresh, while grabWindow() takes what the partial repaints
        // have left on the screen. Any difference is a part not redrawn or drawn in the wrong
        // place.
        const QImage whole = window->grab().toImage();
        const QImage onScreen = window->screen()->grabWindow(window->winId()).toImage();
        // The two images may come in different pixel formats, so one is converted before they are
        // compared.
        QCOMPARE(onScreen.convertToFormat(whole.format()), whole);
    }
    QVERIFY(program_->errors.messages().isEmpty());
}

QTEST_MAIN(DisplayUpdatesTest)
#include "test_display_updates.moc"
