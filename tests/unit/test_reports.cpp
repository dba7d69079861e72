// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The printed reports, read back from the real page: the printer prints to a PDF file, as a
// user choosing "print to file" would; poppler gives each line's text and place, and the
// rendered page shows which lines are underlined.
#include "cycle/U_prog.h"
#include "printing/U_imp.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/UserInput.h"
#include "toolkit/Application.h"
#include "toolkit/Printer.h"
#include "toolkit/PrinterFont.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>

namespace {

// One line of the printed page, placed on the report's grid.
struct PrintedLine
{
    // The words of the line joined by single blanks, so runs of blanks on the page are lost here.
    QString text;
    double x = 0; // X units from the printable area's left edge
    double y = 0; // Y units from its top edge
    bool underlined = false;
    bool bold = false;
};

// Puts place and wording in one string, so a single comparison checks both: (10, 9, "Valeur = 11")
// gives "10,9 Valeur = 11". The text goes in last, so a "%1" within it is not taken for a
// placeholder.
QString lineKey(int x, int y, const QString &text)
{
    return QStringLiteral("%1,%2 %3").arg(x).arg(y).arg(text);
}

// Gives the program's standard output, or an empty array after a warning if it does not start,
// runs past 20 seconds or ends with a non-zero code. A program that succeeds silently also gives
// an empty array, so callers must know whether output is due.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return {};
    }
    return process.readAllStandardOutput();
}

// Reads a one-page PDF printed by the shared printer.
class PrintedPage
{
public:
    explicit PrintedPage(const QString &pdf) : pdf_(pdf) {}

    // The text and its places; with the picture, the underlines too.
    bool read(bool withPicture)
    {
        // The final "-" sends the layout to standard output, where run() picks it up instead of a
        // file.
        const QByteArray layout = run(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-bbox-layout"), pdf_, QStringLiteral("-")});
        if (withPicture) {
            const QString picture = pdf_ + QStringLiteral("-page");
            // Nothing comes back on standard output here, so the result of run() says nothing;
            // whether the picture loads is the test of success. With these options the file is
            // named after the given root plus ".pgm".
            run(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QString::number(renderDpi), QStringLiteral("-gray"),
                 QStringLiteral("-singlefile"), pdf_, picture});
            picture_ =
                QImage(picture + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
            if (picture_.isNull())
                return false;
        }
        if (layout.isEmpty())
            return false;
        // Comes after the picture is loaded, because each line is searched for its underline as
        // soon as it is parsed. Lines and pages are added to what is there, so one object reads
        // its document once.
        parse(layout);
        return true;
    }

    // The reference lasts as long as this page object, which print() deletes once a later report
    // has been written.
    const QList<PrintedLine> &lines() const { return lines_; }
    int pageCount() const { return pages_; }
    // Bottom of the lowest text, in points from the top of the sheet.
    double lowestBottom() const { return lowest_; }

private:
    // Used both to render the page and to turn points into picture pixels in hasUnderline(); the
    // two must agree or the search looks in the wrong rows.
    static constexpr int renderDpi = 192;

    // Walks the layout once: a line's start gives its box, the words inside are gathered, and its
    // end turns both into a PrintedLine. Lines therefore keep the order in which pdftotext lists
    // them.
    void parse(const QByteArray &layout)
    {
        QXmlStreamReader xml(layout);
        PrintedLine current;
        QRectF box;
        QStringList words;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("page"))
                ++pages_;
            if (xml.isStartElement() && xml.name() == QLatin1String("line")) {
                // The attributes can be read only at the start element, so the box is kept until
                // the line's words are complete.
                box = boxOf(xml);
                words.clear();
            }
            if (xml.isStartElement() && xml.name() == QLatin1String("word"))
                words << xml.readElementText();
            if (xml.isEndElement() && xml.name() == QLatin1String("line"))
                lines_ << placed(box, words.join(QLatin1Char(' ')));
        }
    }

    // Corners in points from the top left of the sheet. An attribute that is absent or not a
    // number reads as 0.
    static QRectF boxOf(const QXmlStreamReader &xml)
    {
        const auto value = [&](const char *name) {
            return xml.attributes().value(QLatin1String(name)).toDouble();
        };
        return QRectF(QPointF(value("xMin"), value("yMin")), QPointF(value("xMax"), value("yMax")));
    }

    // Undoes the report's own placing: takes off the margin, turns points into printer pixels,
    // then divides by the grid units. At 96 dpi, 30 points from the margin are 40 pixels, which is
    // column 5 if unitex is 8. The printer's resolution and the grid units must still be those the
    // page was printed with, so a page is read before anything changes them.
    PrintedLine placed(const QRectF &box, const QString &text)
    {
        const QPrinter &device = tk::Printer::instance().device();
        const QPointF origin = device.pageLayout().paintRect(QPageLayout::Point).topLeft();
        const double pixelsPerPoint = device.resolution() / 72.0;
        PrintedLine line;
        line.text = text;
        line.x = (box.left() - origin.x()) * pixelsPerPoint / unitex;
        line.y = (box.top() - origin.y()) * pixelsPerPoint / unitey;
        line.underlined = hasUnderline(box);
        line.bold = looksBold(text, box.width() * pixelsPerPoint);
        lowest_ = std::max(lowest_, box.bottom());
        return line;
    }

    // An underline is a row of ink across the whole word run, low in the line's box, where
    // only the thin strokes of descenders stand otherwise.
    bool hasUnderline(const QRectF &box) const
    {
        // A page read as text only has no picture, and all its lines then count as not underlined.
        if (picture_.isNull())
            return false;
        const double scale = renderDpi / 72.0;
        // Two pixels are left out at each end, as the box edges seldom fall on whole pixels. A box
        // from 100 to 160 points covers columns 268 to 424, 157 in all, so a row needs at least
        // 142 inked pixels to count as an underline.
        const int left = int(box.left() * scale) + 2;
        const int right = int(box.right() * scale) - 2;
        // The band starts at 82 % of the box's height and goes 5 % below it, since an underline
        // may fall just under the box. For a box 10 points high whose top is at 50 points, these
        // are rows 155 to 161.
        const int from = int((box.top() + 0.82 * box.height()) * scale);
        const int to = int((box.top() + 1.05 * box.height()) * scale);
        for (int row = from; row <= to && row < picture_.height(); ++row) {
            const uchar *pixels = picture_.constScanLine(row);
            int inked = 0;
            for (int column = left; column <= right; ++column)
                inked += pixels[column] < 160 ? 1 : 0;
            if (inked >= 0.9 * (right - left + 1))
                return true;
        }
        return false;
    }

    // Bold glyphs are wider: the run's width is nearer the bold face's advance.
    static bool looksBold(const QString &text, double width)
    {
        // The face and size come from the shared printer font, so the page has to be read while
        // that font still has the size it printed with. Its style at that moment does not matter:
        // bold and underline are set explicitly for both measurements.
        const QFont drawn = tk::Printer::instance().font().toQFont();
        QFont regular = drawn;
        regular.setBold(false);
        regular.setUnderline(false);
        QFont bold = regular;
        bold.setBold(true);
        const double regularWidth = QFontMetricsF(regular).horizontalAdvance(text);
        const double boldWidth = QFontMetricsF(bold).horizontalAdvance(text);
        // With 100 for the regular face and 110 for the bold one, a run 108 wide is bold, being 2
        // away against 8. An exact tie counts as regular.
        return std::abs(width - boldWidth) < std::abs(width - regularWidth);
    }

    QString pdf_;
    QImage picture_;
    QList<PrintedLine> lines_;
    int pages_ = 0;
    double lowest_ = 0;
};

// What a pupil's entry fields hold: step k is at index k - 1, and steps that are not listed have
// value 0 and delay 0.
struct Cycle
{
    std::array<int, 10> values{};
    std::array<int, 10> delays{};
    int steps = 10;
};

// Entries that exercise 1 grades as free of errors; the six steps after the fourth stay at 0.
Cycle expected1()
{
    return {{63, 6, 91, 79}, {1, 1, 1, 1}, 10};
}

Cycle expected2()
{
    return {{109, 125, 39, 127}, {1, 1, 1, 1}, 10};
}

// Both delays are 1 and the number of steps is 2, which exercise 3 accepts, so only the two values
// given can be counted as errors.
Cycle twoSteps(int first, int second)
{
    return {{first, second}, {1, 1}, 2};
}

} // namespace

// Lets a Cycle be a column of the test tables. The macro has to stand at global scope, after the
// type is complete, hence its place outside the unnamed namespace.
Q_DECLARE_METATYPE(Cycle)

class ReportsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Has to stay the first test: Qt Test runs the slots in the order they are declared, and the
    // shared printer font is without a style only until a report has been printed.
    void firstReportConvertsAtTheScreenResolutionWithAPlainHeader();
    void laterHeadersTakeTheNormalStyle();
    void printerFontConvertsAtItsResolution_data();
    void printerFontConvertsAtItsResolution();
    void dateLineHasNoLeadingZeros_data();
    void dateLineHasNoLeadingZeros();
    void eachExerciseLaysOutItsLines_data();
    void eachExerciseLaysOutItsLines();
    void gradingUnderlinesWrongEntriesAndCountsThem_data();
    void gradingUnderlinesWrongEntriesAndCountsThem();
    void nameIsPrintedAsTyped_data();
    void nameIsPrintedAsTyped();
    void emptyOrCancelledPromptPrintsNothing_data();
    void emptyOrCancelledPromptPrintsNothing();
    void entriesAreReadAsTheFieldsHoldThem();
    void failedPageIsAbandonedAndTheNextReportPrints();
    void abandonedDocumentLeavesNothingForTheNext();
    void gridKeepsTheReportOnThePageAtAnyResolution_data();
    void gridKeepsTheReportOnThePageAtAnyResolution();

private:
    void enter(const Cycle &cycle);
    // Presses "Imprimer" and answers the name prompt; returns the page, or nothing printed.
    enum class Reading
    {
        TextOnly,
        TextAndPicture
    };
    // False if the press left no PDF or the PDF could not be read back. On success page_ holds the
    // new page.
    bool print(int item, Reading reading = Reading::TextAndPicture,
               const QString &name = QStringLiteral("Martin Léa 5B"));
    void answerPrompt(const QString &name, bool confirm);
    QString nextPdf();
    QList<PrintedLine> body(const PrintedPage &page) const;

    // Owns the temporary folder the PDFs go to, so their paths are good only until cleanup().
    std::unique_ptr<ProgramFixture> program_;
    // Owned here: print() replaces it and cleanup() deletes it. It is null until the test's first
    // successful print.
    PrintedPage *page_ = nullptr;
    int printed_ = 0;
    QString promptCaption_;
    QString promptLabel_;
    QString promptInitial_;
};

void ReportsTest::initTestCase()
{
    tk::Application::instance().prepare();
    tk::Application::instance().setTitle(QStringLiteral("LUCIMAL"));
}

// Runs before each test and each row of its table, so windows, fields and recorded errors start
// afresh. The shared printer lives outside the fixture: its font style and resolution carry over
// from one test to the next.
void ReportsTest::init()
{
    program_ = std::make_unique<ProgramFixture>(ProgramFixture::Data::Empty);
}

// Also runs after a failed test, so a page left by an early return is freed.
void ReportsTest::cleanup()
{
    delete page_;
    page_ = nullptr;
    program_.reset();
}

// Fields are numbered from 1 and the arrays from 0. All ten steps are written, so zeros overwrite
// whatever an earlier call left.
void ReportsTest::enter(const Cycle &cycle)
{
    for (int k = 1; k <= 10; ++k) {
        F_Prog->valueField(k)->setValue(cycle.values[k - 1]);
        F_Prog->delayField(k)->setValue(cycle.delays[k - 1]);
    }
    F_Prog->SpinEdit11->setValue(cycle.steps);
}

// Counts up on each call, so no name comes back during the run, and a file found under it was
// written by the print that followed.
QString ReportsTest::nextPdf()
{
    return QDir(program_->folder.path()).filePath(QStringLiteral("report-%1.pdf").arg(++printed_));
}

// To be called before the press that opens the prompt: the press does not return until the prompt
// is closed, so the answer has to come from a timer running in the prompt's own event loop.
void ReportsTest::answerPrompt(const QString &name, bool confirm)
{
    // Both are on the heap because the timer fires after this function has returned, and every
    // retry must share the same count.
    auto attempts = std::make_shared<int>(0);
    auto answer = std::make_shared<std::function<void()>>();
    *answer = [=, this] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!box) {
            // One try every 10 ms, about five seconds in all, since the prompt may not be open yet
            // when the first timer fires.
            if (++*attempts < 500)
                QTimer::singleShot(10, *answer);
            return;
        }
        // Read before the keys are sent, as Return or Escape closes the box.
        promptCaption_ = box->windowTitle();
        promptLabel_ = box->labelText();
        promptInitial_ = box->textValue();
        QLineEdit *edit = box->findChild<QLineEdit *>();
        userinput::type(edit, name);
        userinput::key(edit, confirm ? Qt::Key_Return : Qt::Key_Escape);
        *answer = nullptr; // ends the cycle of references
    };
    // The timer runs its own copy of the function, so clearing the shared one at the end does not
    // destroy the code being run.
    QTimer::singleShot(0, *answer);
}

bool ReportsTest::print(int item, Reading reading, const QString &name)
{
    const QString pdf = nextPdf();
    // The file name has to be set before the press, since the document is printed within click().
    // When click() returns, the prompt has been answered and the file is either there or will not
    // come.
    tk::Printer::instance().device().setOutputFileName(pdf);
    F_imp->RadioGroup1->setItemIndex(item);
    answerPrompt(name, true);
    F_imp->SpeedButton2->click();
    if (!QFile::exists(pdf))
        return false;
    delete page_;
    page_ = new PrintedPage(pdf);
    return page_->read(reading == Reading::TextAndPicture);
}

// The lines under the header, as "x,y text".
QList<PrintedLine> ReportsTest::body(const PrintedPage &page) const
{
    // The header stands on rows 2 and 3 and the exercise's title on row 5, so dropping rows up to
    // 3 removes the header alone.
    QList<PrintedLine> lines = page.lines();
    lines.removeIf([](const PrintedLine &line) { return std::lround(line.y) <= 3; });
    return lines;
}

void ReportsTest::firstReportConvertsAtTheScreenResolutionWithAPlainHeader()
{
    const int screen = int(std::lround(QGuiApplication::primaryScreen()->logicalDotsPerInchY()));
    // Checked before anything is printed: printing moves the font on to the printer's resolution.
    QCOMPARE(tk::Printer::instance().font().pixelsPerInch(), screen);

    enter(expected1());
    QVERIFY(print(0));
    QCOMPARE(page_->pageCount(), 1);
    QCOMPARE(promptCaption_, QStringLiteral("Saisie du nom"));
    QCOMPARE(promptLabel_, QStringLiteral("Nom Prénom Classe :"));
    QCOMPARE(promptInitial_, QString());

    const QList<PrintedLine> &lines = page_->lines();
    QVERIFY(lines.size() >= 2);
    QCOMPARE(lines[0].text, TF_imp::ligneDate(QDate::currentDate()));
    QCOMPARE(lines[1].text, QStringLiteral("Nom Prénom Classe : Martin Léa 5B"));
    for (int row = 0; row < 2; ++row) {
        // The expected values are long, like the result of std::lround, because QCOMPARE wants
        // both sides of one type.
        QCOMPARE(std::lround(lines[row].x), 5L);
        QCOMPARE(std::lround(lines[row].y), long(row + 2));
        // The shared font has no style yet on the first report.
        QVERIFY2(!lines[row].bold && !lines[row].underlined, qPrintable(lines[row].text));
    }
    QVERIFY(program_->errors.messages().isEmpty());
}

// Prints only one report, so it counts on an earlier test in the same process having left a style
// on the shared font.
void ReportsTest::laterHeadersTakeTheNormalStyle()
{
    enter(expected1());
    QVERIFY(print(0));
    const QList<PrintedLine> &lines = page_->lines();
    QVERIFY(lines.size() >= 2);
    QVERIFY(lines[0].bold && lines[1].bold);
    QVERIFY(!lines[0].underlined && !lines[1].underlined);
}

void ReportsTest::printerFontConvertsAtItsResolution_data()
{
    QTest::addColumn<int>("resolution");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("sizeBack");
    // height = -(size * r / 72) and size = -(height * 72 / r), each to the nearest whole number.
    QTest::newRow("12 pt at 96 dpi") << 96 << 12 << -16 << 12;
    // 13 * 96 / 72 = 17.33 gives -17; back again, 17 * 72 / 96 = 12.75 gives 13.
    QTest::newRow("13 pt at 96 dpi rounds down") << 96 << 13 << -17 << 13;
    // 8 * 96 / 72 = 10.67 gives -11; back again, 11 * 72 / 96 = 8.25 gives 8.
    QTest::newRow("8 pt at 96 dpi rounds up") << 96 << 8 << -11 << 8;
    // 80 * 600 / 72 = 666.67 gives -667, which reads back as 80.04, so 80.
    QTest::newRow("80 pt at 600 dpi") << 600 << 80 << -667 << 80;
    QTest::newRow("1 pt at 300 dpi") << 300 << 1 << -4 << 1;
}

void ReportsTest::printerFontConvertsAtItsResolution()
{
    QFETCH(int, resolution);
    QFETCH(int, size);
    QFETCH(int, height);
    QFETCH(int, sizeBack);
    tk::PrinterFont font(resolution);
    font.setSize(size);
    QCOMPARE(font.height(), height);
    QCOMPARE(font.size(), sizeBack);

    // A cell height reads back as a negative size; a new resolution keeps the size.
    font.setHeight(116);
    // At 96 dpi, 116 * 72 / 96 = 87, so the size reads -87.
    QCOMPARE(font.size(), -int(std::lround(116 * 72.0 / resolution)));
    // The cell height has replaced the size, so it is set again before the change of resolution.
    // From 96 to 192 dpi, 12 points stay 12 and the height goes from -16 to -32.
    font.setSize(size);
    font.keepSizeAt(resolution * 2);
    QCOMPARE(font.size(), size);
    QCOMPARE(font.height(), -int(std::lround(size * resolution * 2 / 72.0)));
}

void ReportsTest::dateLineHasNoLeadingZeros_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("line");
    QTest::newRow("7 March 2004") << QDate(2004, 3, 7) << QStringLiteral("Le 7-3-2004");
    QTest::newRow("25 December 2003") << QDate(2003, 12, 25) << QStringLiteral("Le 25-12-2003");
    QTest::newRow("1 October 2010") << QDate(2010, 10, 1) << QStringLiteral("Le 1-10-2010");
}

void ReportsTest::dateLineHasNoLeadingZeros()
{
    QFETCH(QDate, date);
    QFETCH(QString, line);
    QCOMPARE(TF_imp::ligneDate(date), line);
}

void ReportsTest::eachExerciseLaysOutItsLines_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<Cycle>("cycle");
    QTest::addColumn<QStringList>("lines");

    // Step k takes rows 4 + 3k to 6 + 3k: 7 to 9 for step 1, 16 to 18 for step 4. The error count
    // is always on row 26, and the number of steps entered plays no part.
    const auto fourSteps = [](int exercise, const Cycle &cycle, int errors) {
        QStringList lines{lineKey(5, 5, QStringLiteral("Lucimal : exercice %1").arg(exercise))};
        for (int k = 1; k <= 4; ++k) {
            lines << lineKey(5, 4 + 3 * k, QStringLiteral("Etape %1").arg(k))
                  << lineKey(10, 5 + 3 * k, QStringLiteral("Valeur = %1").arg(cycle.values[k - 1]))
                  << lineKey(10, 6 + 3 * k,
                             QStringLiteral("temporisation = %1").arg(cycle.delays[k - 1]));
        }
        return lines << lineKey(5, 26, QStringLiteral("Nombre d'erreurs = %1").arg(errors));
    };
    // Same rows for the steps, with the number of steps on row 6 and no error count. Step 10 ends
    // on row 6 + 30 = 36, the lowest of these reports.
    const auto exercise4 = [](const Cycle &cycle, int printed) {
        QStringList lines{lineKey(5, 5, QStringLiteral("Lucimal : exercice 4")),
                          lineKey(10, 6, QStringLiteral("Nombre d'étapes = %1").arg(cycle.steps))};
        for (int k = 1; k <= printed; ++k)
            lines << lineKey(5, 4 + 3 * k, QStringLiteral("Etape %1").arg(k))
                  << lineKey(10, 5 + 3 * k, QStringLiteral("Valeur = %1").arg(cycle.values[k - 1]))
                  << lineKey(10, 6 + 3 * k,
                             QStringLiteral("temporisation = %1").arg(cycle.delays[k - 1]));
        return lines;
    };

    // No two values and no two delays are alike, so a step printed from the wrong field shows.
    const Cycle distinct{
        {11, 22, 33, 44, 55, 66, 77, 88, 99, 111}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3};
    QTest::newRow("exercise 1, two steps, still four printed")
        << 0 << Cycle{{63, 6, 91, 79}, {1, 1, 1, 1}, 2} << fourSteps(1, expected1(), 0);
    QTest::newRow("exercise 2, two steps, still four printed")
        << 1 << Cycle{{109, 125, 39, 127}, {1, 1, 1, 1}, 2} << fourSteps(2, expected2(), 0);
    // Four errors: 3 steps instead of 2, the values 11 and 22, and the delay 2 of step 2. The
    // delay 1 of step 1 is right.
    QTest::newRow("exercise 3, only steps 1 and 2")
        << 2 << distinct
        << QStringList{lineKey(5, 5, QStringLiteral("Lucimal : exercice 3")),
                       lineKey(10, 7, QStringLiteral("Nombre d'étapes = 3")),
                       lineKey(5, 8, QStringLiteral("Etape 1")),
                       lineKey(10, 9, QStringLiteral("Valeur = 11")),
                       lineKey(10, 10, QStringLiteral("temporisation = 1")),
                       lineKey(5, 11, QStringLiteral("Etape 2")),
                       lineKey(10, 12, QStringLiteral("Valeur = 22")),
                       lineKey(10, 13, QStringLiteral("temporisation = 2")),
                       lineKey(5, 20, QStringLiteral("Nombre d'erreurs = 4"))};
    QTest::newRow("exercise 4, three steps") << 3 << distinct << exercise4(distinct, 3);
    Cycle ten = distinct;
    ten.steps = 10;
    QTest::newRow("exercise 4, ten steps, the last at (10, 36)") << 3 << ten << exercise4(ten, 10);
}

void ReportsTest::eachExerciseLaysOutItsLines()
{
    QFETCH(int, item);
    QFETCH(Cycle, cycle);
    QFETCH(QStringList, lines);

    enter(cycle);
    // Only places and wording are compared here, so the page is not rendered.
    QVERIFY(print(item, Reading::TextOnly));
    QStringList printed;
    for (const PrintedLine &line : body(*page_)) {
        // Each line starts on a grid point, give or take the glyph's side bearing.
        QVERIFY2(std::abs(line.x - std::lround(line.x)) < 0.15, qPrintable(line.text));
        QVERIFY2(std::abs(line.y - std::lround(line.y)) < 0.15, qPrintable(line.text));
        printed << lineKey(int(std::lround(line.x)), int(std::lround(line.y)), line.text);
    }
    QCOMPARE(printed, lines);
}

void ReportsTest::gradingUnderlinesWrongEntriesAndCountsThem_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<Cycle>("cycle");
    QTest::addColumn<QList<int>>("underlinedRows");
    QTest::addColumn<int>("errors");

    QTest::newRow("exercise 1 right") << 0 << expected1() << QList<int>{} << 0;
    // Every entry wrong; the labels of steps 2 to 4 follow underlined lines.
    QTest::newRow("exercise 1, initial entries")
        << 0 << Cycle{} << QList<int>{8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18} << 8;
    Cycle lateStep2 = expected2();
    lateStep2.delays[1] = 2;
    // The wrong delay is on row 12. The label of step 3 on row 13 keeps the underline, and the
    // value on row 14 ends it, so one error underlines two rows.
    QTest::newRow("exercise 2, delay of step 2 wrong") << 1 << lateStep2 << QList<int>{12, 13} << 1;
    QTest::newRow("exercise 3, 91 then 0") << 2 << twoSteps(91, 0) << QList<int>{} << 0;
    QTest::newRow("exercise 3, 0 then 91") << 2 << twoSteps(0, 91) << QList<int>{} << 0;
    // 91 and 0 are right in either order, but not 91 twice: the first is accepted and the second,
    // on row 12, is the error.
    QTest::newRow("exercise 3, 91 then 91") << 2 << twoSteps(91, 91) << QList<int>{12} << 1;
    QTest::newRow("exercise 3, 5 then 91") << 2 << twoSteps(5, 91) << QList<int>{9} << 1;
    QTest::newRow("exercise 3, 5 then 7") << 2 << twoSteps(5, 7) << QList<int>{9, 12} << 2;
    Cycle tenSteps = twoSteps(91, 0);
    tenSteps.steps = 10;
    // The wrong number of steps is on row 7, and the label of step 1 on row 8 keeps its underline.
    QTest::newRow("exercise 3, ten steps") << 2 << tenSteps << QList<int>{7, 8} << 1;
    // An error count of -1 stands for a page without an error line.
    QTest::newRow("exercise 4 is not graded") << 3 << Cycle{} << QList<int>{} << -1;
}

void ReportsTest::gradingUnderlinesWrongEntriesAndCountsThem()
{
    QFETCH(int, item);
    QFETCH(Cycle, cycle);
    QFETCH(QList<int>, underlinedRows);
    QFETCH(int, errors);

    enter(cycle);
    QVERIFY(print(item));
    QList<int> underlined;
    QString errorLine;
    for (const PrintedLine &line : body(*page_)) {
        if (line.underlined)
            underlined << int(std::lround(line.y));
        // The error style is underline alone; every other line keeps the normal bold.
        QVERIFY2(line.bold != line.underlined, qPrintable(line.text));
        if (line.text.startsWith(QStringLiteral("Nombre d'erreurs")))
            errorLine = line.text;
    }
    QCOMPARE(underlined, underlinedRows);
    if (errors < 0) {
        QVERIFY(errorLine.isEmpty());
    } else {
        QCOMPARE(errorLine, QStringLiteral("Nombre d'erreurs = %1").arg(errors));
        // The program's own counter has to agree with the number printed.
        QCOMPARE(erreurs, errors);
    }
}

void ReportsTest::nameIsPrintedAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("accents") << QStringLiteral("Brûlé Zoé 6e");
    // Blanks only is not empty: the page is printed.
    QTest::newRow("blanks") << QStringLiteral("   ");
}

void ReportsTest::nameIsPrintedAsTyped()
{
    QFETCH(QString, name);
    enter(expected1());
    QVERIFY(print(3, Reading::TextOnly, name));
    // Reading the page back joins words with single blanks, so the expected text is reduced
    // likewise; for the name of blanks only, the label alone is left.
    const QString expected = (QStringLiteral("Nom Prénom Classe : ") + name).simplified();
    QCOMPARE(page_->lines().at(1).text, expected);
}

void ReportsTest::emptyOrCancelledPromptPrintsNothing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed empty") << QString() << true;
    // The text is typed before Escape, so this row shows that cancelling wins over a name already
    // entered.
    QTest::newRow("cancelled after typing") << QStringLiteral("Martin") << false;
}

void ReportsTest::emptyOrCancelledPromptPrintsNothing()
{
    QFETCH(QString, typed);
    QFETCH(bool, confirm);
    const QString pdf = nextPdf();
    tk::Printer::instance().device().setOutputFileName(pdf);
    F_imp->RadioGroup1->setItemIndex(2);
    answerPrompt(typed, confirm);
    F_imp->SpeedButton2->click();
    QVERIFY(!promptCaption_.isEmpty()); // the prompt was there and answered
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(program_->errors.messages().isEmpty());
    // No cursor set for the time of printing may be left behind when nothing is printed.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(!tk::Printer::instance().isPrinting());
    QCOMPARE(F_imp->RadioGroup1->itemIndex(), 2);
}

void ReportsTest::entriesAreReadAsTheFieldsHoldThem()
{
    // A value typed beyond the limits is printed as typed while its field keeps the focus,
    // and a number of steps below 1 still prints step 1.
    enter(Cycle{});
    // Written into the line edit itself, not through setValue(), which would bring the number
    // within the field's limits.
    F_Prog->valueField(1)->editor()->setText(QStringLiteral("-7"));
    F_Prog->SpinEdit11->editor()->setText(QStringLiteral("0"));
    QVERIFY(print(3, Reading::TextOnly));
    QStringList texts;
    for (const PrintedLine &line : body(*page_))
        texts << line.text;
    QCOMPARE(texts,
             (QStringList{QStringLiteral("Lucimal : exercice 4"),
                          QStringLiteral("Nombre d'étapes = 0"), QStringLiteral("Etape 1"),
                          QStringLiteral("Valeur = -7"), QStringLiteral("temporisation = 0")}));
}

void ReportsTest::failedPageIsAbandonedAndTheNextReportPrints()
{
    // The page cannot be written: the error is reported once the document has started.
    const QString unwritable =
        QDir(program_->folder.path()).filePath(QStringLiteral("absent/report.pdf"));
    // The folder "absent" is never made, so the file cannot be opened.
    tk::Printer::instance().device().setOutputFileName(unwritable);
    enter(expected2());
    F_imp->RadioGroup1->setItemIndex(1);
    answerPrompt(QStringLiteral("Martin"), true);
    F_imp->SpeedButton2->click();
    QCOMPARE(program_->errors.messages(),
             QStringList{QStringLiteral("Impossible d'ouvrir le fichier %1.").arg(unwritable)});
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(!tk::Printer::instance().isPrinting());

    // The first error has been checked; clearing it lets the check after the next report see only
    // that report's errors.
    program_->errors.clear();
    QVERIFY(print(1, Reading::TextOnly));
    QVERIFY(program_->errors.messages().isEmpty());
    QCOMPARE(page_->pageCount(), 1);
    // Two header lines, then the title, three lines for each of four steps and the error count: 1
    // + 12 + 1 = 14.
    QCOMPARE(page_->lines().size(), 2 + 14);
    QCOMPARE(page_->lines().back().text, QStringLiteral("Nombre d'erreurs = 0"));
}

// Uses the printer directly, without the window: text drawn before abandonDoc() must reach neither
// a file nor the page of the next report.
void ReportsTest::abandonedDocumentLeavesNothingForTheNext()
{
    tk::Printer &printer = tk::Printer::instance();
    const QString pdf = nextPdf();
    printer.device().setOutputFileName(pdf);
    printer.beginDoc();
    printer.textOut(0, 0, QStringLiteral("abandonné"));
    printer.abandonDoc();
    QVERIFY(!printer.isPrinting());
    QVERIFY(!QFile::exists(pdf));

    enter(expected1());
    QVERIFY(print(0, Reading::TextOnly));
    QCOMPARE(page_->pageCount(), 1);
    for (const PrintedLine &line : page_->lines())
        QVERIFY(!line.text.contains(QStringLiteral("abandonné")));
}

void ReportsTest::gridKeepsTheReportOnThePageAtAnyResolution_data()
{
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    for (const int resolution : {96, 300, 1200}) {
        QTest::addRow("%d dpi, portrait", resolution) << resolution << QPageLayout::Portrait;
        QTest::addRow("%d dpi, landscape", resolution) << resolution << QPageLayout::Landscape;
    }
}

void ReportsTest::gridKeepsTheReportOnThePageAtAnyResolution()
{
    QFETCH(int, resolution);
    QFETCH(QPageLayout::Orientation, orientation);
    QPrinter &device = tk::Printer::instance().device();
    device.setResolution(resolution);
    device.setPageOrientation(orientation);
    // The printer is shared by all tests, so its settings are put back even when a failed check
    // returns early.
    const auto restore = qScopeGuard([&device] {
        device.setResolution(
            int(std::lround(QGuiApplication::primaryScreen()->logicalDotsPerInchY())));
        device.setPageOrientation(QPageLayout::Portrait);
    });

    enter(Cycle{});
    // The second report converts at the resolution the first one printed at.
    QVERIFY(print(3, Reading::TextOnly));
    QCOMPARE(tk::Printer::instance().font().pixelsPerInch(), resolution);
    QVERIFY(print(3, Reading::TextOnly));
    // Checked after printing, when unitey has been worked out for this resolution and orientation.
    // Forty rows leave room below row 36, the last one used.
    QVERIFY(unitey * 40 <= device.height());

    const PrintedLine last = page_->lines().back();
    QCOMPARE(last.text, QStringLiteral("temporisation = 0"));
    QCOMPARE(std::lround(last.y), 36L);
    // Both sides are in points from the top of the sheet. This checks that the whole height of the
    // last line is within the printable area, not only its top.
    QVERIFY(page_->lowestBottom() <= device.pageLayout().paintRect(QPageLayout::Point).bottom());
}

QTEST_MAIN(ReportsTest)
#include "test_reports.moc"
