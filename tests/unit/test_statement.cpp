// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The statement window: its layout, the reading of the statement files through the cycle
// programmer's "&TRAVAIL A FAIRE" button, and the four statements shipped with the program.
#include "cycle/U_prog.h"
#include "shell/U_une.h"
#include "statement/U_enonce.h"
#include "tests/support/BytesRead.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/UserInput.h"
#include "toolkit/Application.h"
#include "toolkit/Memo.h"
#include "toolkit/TextCodec.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString captionOf(int number)
{
    return QStringLiteral("Exercice %1 - Cycle temporisé").arg(number);
}

// What the text box shows, line by line, as opposed to the lines it was given.
QStringList shownLines()
{
    // A block is one line of text even if it were wrapped on screen, so this list cannot reveal
    // wrapping; the tests that care check the block's line count. A document has at least one
    // block, so an emptied text gives one empty line here, not an empty list.
    const QTextDocument *document = F_Enonce->Memo1->editor()->document();
    QStringList lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

// Builds the bytes of a statement file, the last line ended like the others: {"court", "fin"}
// gives "court\r\nfin\r\n". The conversion is Latin-1, so a character outside it, such as the euro
// sign, cannot be passed through here.
QByteArray crlfText(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

// Indexed by exercise number minus one. The fourth name breaks the pattern of the others: exercise
// 4 reads TRAV1.TXT.
const char *const statementFiles[] = {"TRAV11.TXT", "TRAV12.TXT", "TRAV13.TXT", "TRAV1.TXT"};

} // namespace

// Each test drives the real windows through the globals F_Enonce, F_Prog, F_une and exercice. The
// usual path is to write a statement file into the fixture's folder, call click() with an exercise
// number, then compare the recorded error messages, the text, the caption and the visibility of
// F_Enonce. Qt Test finds the tests by their private slots and feeds each one the rows of the slot
// with the same name plus "_data".
class StatementTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAsDesignedUntilTheFirstLoad();
    void textFillsTheWindowAboveTheButtonStrip();
    void eachExerciseReadsItsOwnFile_data();
    void eachExerciseReadsItsOwnFile();
    void otherExerciseNumbersReadNoFile();
    void bytesDecodeAsWindows1252_data();
    void bytesDecodeAsWindows1252();
    void fallbackTableAgreesWithTheSystemConverter();
    void emptyFileEmptiesTheText();
    void longLineIsNotWrapped();
    void fileUpToTheBoundLoadsWhole_data();
    void fileUpToTheBoundLoadsWhole();
    void fileOverTheBoundIsRefusedUnread_data();
    void fileOverTheBoundIsRefusedUnread();
    void unreadableFileLeavesAHiddenWindowHidden_data();
    void unreadableFileLeavesAHiddenWindowHidden();
    void unreadableFileKeepsTheStatementShown();
    void eachClickReadsTheFileAgainIntoTheOneWindow();
    void anotherExerciseChangesTheStatementOnlyAtTheNextClick();
    void loadShowsTheTextFromItsFirstLine();
    void textCanBeSelectedButNotChanged();
    void closeButtonHidesAndKeepsTheStatement();
    void windowIsCentredEachTimeItIsShown();
    void shippedStatementIsWindows1252WithCrLf_data();
    void shippedStatementIsWindows1252WithCrLf();
    void shippedStatementDrawsTheGradedDigits_data();
    void shippedStatementDrawsTheGradedDigits();

private:
    void click(int number);

    // Holds a program only between init() and cleanup(); the window globals are to be used in that
    // interval.
    std::unique_ptr<ProgramFixture> program_;
};

// Qt Test calls this before each test and each data row, so no file, caption or text is carried
// over from one row to the next.
void StatementTest::init()
{
    program_ = std::make_unique<ProgramFixture>(ProgramFixture::Data::Empty);
}

// Also runs after a failed check, which leaves the test function early, so the tests need no
// clean-up of their own.
void StatementTest::cleanup()
{
    program_.reset();
}

// The pupil chose exercise `number` in the main menu, then pressed "&TRAVAIL A FAIRE".
void StatementTest::click(int number)
{
    // The number has to be set before the press, because the press is what picks the file and the
    // caption from it. The click is synchronous, so callers can check the result on the next line.
    exercice = number;
    F_Prog->BitBtn6->click();
}

void StatementTest::windowAsDesignedUntilTheFirstLoad()
{
    QCOMPARE(F_Enonce->caption(), QStringLiteral("Travail à faire"));
    QVERIFY(!F_Enonce->isVisible());
    // The designed text is one empty line, which differs from the empty list that loading an empty
    // file gives.
    QCOMPARE(F_Enonce->Memo1->lines(), QStringList{QString()});

    const QPlainTextEdit *editor = F_Enonce->Memo1->editor();
    QVERIFY(editor->isReadOnly());
    QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(editor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(F_Enonce->Memo1->font().pixelSize(), 16);
    QCOMPARE(F_Enonce->font().pixelSize(), 13);

    QCOMPARE(F_Enonce->BitBtn1->caption(), QStringLiteral("&Fermer"));
    QCOMPARE(F_Enonce->BitBtn1->bounds(), QRect(120, 13, 121, 42));
    QCOMPARE(F_Enonce->BitBtn1->widget()->parentWidget(), F_Enonce->Panel1->widget());
}

void StatementTest::textFillsTheWindowAboveTheButtonStrip()
{
    // A failed QCOMPARE returns from this lambda only, but the failure is still recorded against
    // the test. For a client area of 700 by 400 the strip is expected at y = 337 with height 63,
    // and the text above it is 700 by 337.
    const auto expectLayout = [](QSize client) {
        QCOMPARE(F_Enonce->Panel1->bounds(), QRect(0, client.height() - 63, client.width(), 63));
        QCOMPARE(F_Enonce->Memo1->bounds(), QRect(0, 0, client.width(), client.height() - 63));
    };
    // Exercise 0 reads no file, so the layout can be checked with an empty folder.
    click(0);
    expectLayout(F_Enonce->widget()->size());
    F_Enonce->widget()->resize(700, 400);
    expectLayout(QSize(700, 400));
    // The button's position is relative to the strip, so it stays the same when the strip moves
    // with the window's height.
    QCOMPARE(F_Enonce->BitBtn1->bounds(), QRect(120, 13, 121, 42));
}

void StatementTest::eachExerciseReadsItsOwnFile_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("file");
    for (int number = 1; number <= 4; ++number)
        QTest::addRow("exercise %d", number) << number << statementFiles[number - 1];
}

void StatementTest::eachExerciseReadsItsOwnFile()
{
    QFETCH(int, number);
    QFETCH(QString, file);
    // All four files exist and each names itself, so a wrong choice of file shows up as the wrong
    // text instead of an error about a missing file.
    for (const char *name : statementFiles)
        program_->folder.write(name, QByteArray("Contenu de ") + name + "\r\n");

    click(number);
    QCOMPARE(program_->errors.messages(), QStringList());
    QCOMPARE(F_Enonce->Memo1->lines(), QStringList{"Contenu de " + file});
    QCOMPARE(F_Enonce->caption(), captionOf(number));
    QCOMPARE(F_Enonce->widget()->windowTitle(), captionOf(number));
    QVERIFY(F_Enonce->isVisible());
    // The statement window does not block the others.
    QVERIFY(!F_Enonce->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void StatementTest::otherExerciseNumbersReadNoFile()
{
    program_->folder.write("TRAV11.TXT", "exercice 1\r\n");
    click(1);
    // No file at all would be read for these numbers: nothing fails, the text stays.
    program_->folder.remove("TRAV11.TXT");
    // 0 and 5 are the nearest numbers outside the range 1 to 4. With TRAV11.TXT removed, an
    // attempt to read it again would leave a message.
    for (const int number : {0, 5, -1}) {
        click(number);
        QCOMPARE(program_->errors.messages(), QStringList());
        QCOMPARE(F_Enonce->Memo1->lines(), QStringList{"exercice 1"});
        // The caption follows the number even when the text does not: after 5 it reads "Exercice 5
        // - Cycle temporisé" above the text of exercise 1.
        QCOMPARE(F_Enonce->caption(), captionOf(number));
    }
}

void StatementTest::bytesDecodeAsWindows1252_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    // Bytes 0x80 to 0x9F are where the code page departs from Latin-1: 0x80 is the euro sign, 0x92
    // the curly apostrophe and 0x9C the oe ligature, all of which Latin-1 reads as control
    // characters.
    QTest::newRow("accents and signs") << QByteArray("\xe9t\xe9 \x80 l\x92\x9c"
                                                     "uf\r\n")
                                       << QStringList{u"été € l’œuf"_s};
    QTest::newRow("upper half is Latin-1")
        << QByteArray("\xa0\xab\xbb\xc0\xc7\xe0\xe7\xff") << QStringList{u"\u00a0«»ÀÇàçÿ"_s};
    // Windows-1252 gives these five bytes no character. Each is expected to become the code point
    // of the same value, not a replacement character.
    QTest::newRow("unassigned bytes pass through")
        << QByteArray("\x81\x8d\x8f\x90\x9d") << QStringList{u"\u0081\u008d\u008f\u0090\u009d"_s};
    // Not UTF-8: the three bytes of a UTF-8 byte order mark are three letters here.
    QTest::newRow("UTF-8 bytes are not UTF-8")
        << QByteArray("\xef\xbb\xbf\xc3\xa9") << QStringList{u"ï»¿Ã©"_s};
    // The final CR LF closes the second line and does not open a third; the two blanks before it
    // are a line of their own.
    QTest::newRow("tab and blanks kept")
        << QByteArray("\ta  b \r\n  \r\n") << QStringList{"\ta  b ", "  "};
    QTest::newRow("CR LF") << QByteArray("un\r\ndeux\r\n") << QStringList{"un", "deux"};
    QTest::newRow("lone CR") << QByteArray("un\rdeux\r") << QStringList{"un", "deux"};
    QTest::newRow("lone LF") << QByteArray("un\ndeux\n") << QStringList{"un", "deux"};
    // The last line counts even though nothing ends it.
    QTest::newRow("mixed") << QByteArray("un\r\ndeux\rtrois\nquatre")
                           << QStringList{"un", "deux", "trois", "quatre"};
    // Only CR followed by LF forms a pair. In the order LF CR, the LF ends "un" and the CR ends an
    // empty line.
    QTest::newRow("LF CR is two line ends")
        << QByteArray("un\n\rdeux") << QStringList{"un", "", "deux"};
    // The first CR stands alone and ends "un"; the second pairs with the LF and ends an empty
    // line.
    QTest::newRow("CR CR LF is two line ends")
        << QByteArray("un\r\r\ndeux") << QStringList{"un", "", "deux"};
    // Four line ends give four lines, the last two empty.
    QTest::newRow("blank lines kept")
        << QByteArray("\r\nun\r\n\r\n\r\n") << QStringList{"", "un", "", ""};
    // One line end gives one empty line, whereas a file of no bytes gives no line at all.
    QTest::newRow("only a line end") << QByteArray("\r\n") << QStringList{""};
}

void StatementTest::bytesDecodeAsWindows1252()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    program_->folder.write("TRAV12.TXT", bytes);
    click(2);
    QCOMPARE(program_->errors.messages(), QStringList());
    QCOMPARE(F_Enonce->Memo1->lines(), lines);
    // The list the text box holds and the text it displays are compared separately, since either
    // could be wrong while the other is right.
    QCOMPARE(shownLines(), lines);
}

void StatementTest::fallbackTableAgreesWithTheSystemConverter()
{
    // Without a converter in Qt there is nothing independent to compare the table with, so the
    // test is skipped instead of passing for nothing.
    if (!QStringDecoder("windows-1252").isValid())
        QSKIP("this Qt has no Windows-1252 converter of its own");
    // All 256 byte values, including zero and the five unassigned ones, go through both decoders
    // in one string.
    QByteArray every;
    for (int byte = 0; byte < 256; ++byte)
        every += char(byte);
    QCOMPARE(tk::decodeWindows1252WithTable(every), tk::decodeWindows1252(every));
}

void StatementTest::emptyFileEmptiesTheText()
{
    program_->folder.write("TRAV11.TXT", "");
    click(1);
    QCOMPARE(program_->errors.messages(), QStringList());
    QCOMPARE(F_Enonce->Memo1->lines(), QStringList());
    // shownLines() would report one empty line here, so the emptied display is checked as plain
    // text.
    QCOMPARE(F_Enonce->Memo1->editor()->toPlainText(), QString());
    QCOMPARE(F_Enonce->caption(), captionOf(1));
    QVERIFY(F_Enonce->isVisible());
}

void StatementTest::longLineIsNotWrapped()
{
    // 40 times 8 characters makes a line of 320 characters, meant to be wider than the window.
    const QString longLine = QStringLiteral("segment ").repeated(40);
    program_->folder.write("TRAV13.TXT", crlfText({"court", longLine, "fin"}));
    click(3);
    QVERIFY(QTest::qWaitForWindowExposed(F_Enonce->widget()));

    QCOMPARE(shownLines(), (QStringList{"court", longLine, "fin"}));
    const QPlainTextEdit *editor = F_Enonce->Memo1->editor();
    // Blocks are numbered from 0, so this is the long line between "court" and "fin".
    const QTextBlock block = editor->document()->findBlockByNumber(1);
    QCOMPARE(block.layout()->lineCount(), 1);
    // The horizontal scroll bar reaches the end of the line.
    const int lineWidth = editor->fontMetrics().horizontalAdvance(longLine);
    // Guards the next check: with a line narrower than the viewport, that check would hold without
    // any scrolling.
    QVERIFY(lineWidth > editor->viewport()->width());
    // The furthest scroll position plus the visible width is the rightmost pixel that can be
    // brought into view.
    QVERIFY(editor->horizontalScrollBar()->maximum() + editor->viewport()->width() >= lineWidth);
}

// The share of dark pixels in the band of the first line, as the text box shows it now.
static double inkInFirstLine()
{
    QPlainTextEdit *editor = F_Enonce->Memo1->editor();
    const QImage shown = editor->viewport()->grab().toImage();
    // The band is one text line high, cut to the viewport if that is smaller, so no pixel outside
    // the image is read.
    const int bottom = qMin(shown.height(), editor->fontMetrics().height());
    qsizetype dark = 0;
    for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < shown.width(); ++x)
            dark += qGray(shown.pixel(x, y)) < 128;
    // A share, not a count, can be compared with fixed limits whatever the window's width: 1600
    // dark pixels in a band of 800 by 20 give 0.1.
    return double(dark) / (double(shown.width()) * bottom);
}

void StatementTest::fileUpToTheBoundLoadsWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const qsizetype bound = tk::Memo::largestFile;
    const QByteArray line = "Allume les segments du chiffre.\r\n";
    // The division rounds down to whole lines. The line is 33 bytes long, so the file ends at most
    // 32 bytes below the bound.
    QTest::newRow("short lines") << line.repeated(bound / line.size());
    QTest::newRow("only CR LF") << QByteArray("\r\n").repeated(bound / 2);
    // One line per byte, the largest number of lines a file of this size can hold.
    QTest::newRow("only lone LF") << QByteArray(bound, '\n');
    // The widest characters of the code page in this font: the longest line there can be.
    QTest::newRow("one line of W") << QByteArray(bound, 'W');
    QTest::newRow("one line of per mille signs") << QByteArray(bound, '\x89');
    // One repetition fewer leaves room for the five bytes of "fin\r\n", so the file stays within
    // the bound.
    QTest::newRow("one line of words")
        << QByteArray("segment ").repeated(bound / 8 - 1) + "fin\r\n";
}

// Anything a statement file can be, up to the largest file the text box takes, is shown whole,
// each line as one line, and drawn: the end of the longest line can be scrolled to and shows
// characters, not a band of ink.
void StatementTest::fileUpToTheBoundLoadsWhole()
{
    QFETCH(QByteArray, bytes);
    // Checks the data row itself: a row above the bound would be refused, and the test would then
    // fail for a misleading reason.
    QVERIFY(bytes.size() <= tk::Memo::largestFile);
    program_->folder.write("TRAV11.TXT", bytes);
    click(1);
    QCOMPARE(program_->errors.messages(), QStringList());
    QVERIFY(QTest::qWaitForWindowExposed(F_Enonce->widget()));
    // The expected lines come from the program's own decoder. Its rules are checked in
    // bytesDecodeAsWindows1252(); here the point is that nothing is cut off or lost on the way to
    // the display.
    const QStringList lines = tk::Memo::decodeLines(bytes);
    QCOMPARE(F_Enonce->Memo1->lines(), lines);
    QCOMPARE(shownLines(), lines);

    QPlainTextEdit *editor = F_Enonce->Memo1->editor();
    const QString first = lines.first();
    const int firstWidth = editor->fontMetrics().horizontalAdvance(first);
    QCOMPARE(editor->document()->firstBlock().layout()->lineCount(), 1);
    QScrollBar *across = editor->horizontalScrollBar();
    QVERIFY(across->maximum() + editor->viewport()->width() >= firstWidth);
    // Rows of short or empty first lines stop here: comparing start and end makes sense only for a
    // line that fills the view at both places.
    if (firstWidth < editor->viewport()->width() * 4)
        return;
    // A line of many screens: its start and its end look alike.
    const double atStart = inkInFirstLine();
    across->setValue(across->maximum());
    // Lets the pending updates from the scroll be handled before the viewport is grabbed again.
    QCoreApplication::processEvents();
    const double atEnd = inkInFirstLine();
    // An undrawn line would give a share near 0 and a solid band a share near 1; readable
    // characters fall between the two limits.
    QVERIFY2(atStart > 0.02 && atStart < 0.6, qPrintable(QString::number(atStart)));
    // The two ends need not match exactly. With 0.25 at the start, 0.32 at the end passes and 0.40
    // fails.
    QVERIFY2(qAbs(atEnd - atStart) < 0.1,
             qPrintable(QStringLiteral("%1 at the start, %2 at the end").arg(atStart).arg(atEnd)));
}

void StatementTest::fileOverTheBoundIsRefusedUnread_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The size is a column of its own because the file can be much longer than the bytes written
    // to it; writeWithHole() receives both.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("shownBefore");
    const qsizetype bound = tk::Memo::largestFile;
    const QByteArray line = "ligne\r\n";
    // One byte past the largest accepted size. Together with the rows of exactly that size in the
    // previous test, it pins the limit from both sides.
    QTest::newRow("one byte over, hidden")
        << QByteArray(bound + 1, 'x') << qint64(bound + 1) << false;
    QTest::newRow("one byte over, shown")
        << QByteArray(bound + 1, '\n') << qint64(bound + 1) << true;
    // The line is 7 bytes long, so the repetitions make 9,999,997 bytes and the last three come
    // from the requested size.
    QTest::newRow("10 MB of short lines")
        << line.repeated(10'000'000 / line.size()) << qint64(10'000'000) << true;
    // Files with a hole: the size of the file without the disk space.
    QTest::newRow("one line of 1 MiB")
        << QByteArray(1024 * 1024, 'W') << qint64(1024 * 1024) << true;
    QTest::newRow("one line of 50 MB") << QByteArray("W") << qint64(50'000'000) << false;
    // The product starts with a qint64 because 2,147,483,648 does not fit in a 32-bit int.
    QTest::newRow("2 GB") << QByteArray("EXERCICE 1\r\n") << qint64(2) * 1024 * 1024 * 1024 << true;
}

// A file larger than any statement is refused without being read, as a file that cannot be
// opened is: the window keeps its text, caption and visibility.
void StatementTest::fileOverTheBoundIsRefusedUnread()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(bool, shownBefore);
    // A small valid file comes first, so that the rows marked as shown start from a statement that
    // was really loaded.
    program_->folder.write("TRAV12.TXT", "Afficher 5, 6, 7, 8\r\n");
    if (shownBefore) {
        click(2);
        QVERIFY(F_Enonce->isVisible());
    }
    // Taken just before the refused load, so the same comparisons serve a loaded statement and the
    // untouched designed window.
    const QString caption = F_Enonce->caption();
    const QStringList text = F_Enonce->Memo1->lines();
    program_->folder.writeWithHole("TRAV12.TXT", bytes, size);
    // Makes sure the file on disk really has the size the row asks for, before the refusal is
    // credited to that size. The bare name works because the fixture's folder is the current
    // directory.
    QCOMPARE(QFileInfo("TRAV12.TXT").size(), size);

    // The counter is read right before and after the click, so the difference leaves out the bytes
    // read while the test was being prepared.
    const qint64 readBefore = bytesReadSoFar();
    click(2);
    const qint64 read = bytesReadSoFar() - readBefore;
    QCOMPARE(program_->errors.messages(),
             QStringList{"Impossible d'ouvrir le fichier TRAV12.TXT."});
    // Fewer than 1024 bytes are tolerated instead of demanding none; a negative difference fails
    // too.
    QVERIFY2(read >= 0 && read < 1024, qPrintable(QString::number(read) + " bytes read"));
    QCOMPARE(F_Enonce->isVisible(), shownBefore);
    QCOMPARE(F_Enonce->caption(), caption);
    QCOMPARE(F_Enonce->Memo1->lines(), text);
    QCOMPARE(shownLines(), text);
}

void StatementTest::unreadableFileLeavesAHiddenWindowHidden_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("a folder of that name") << "folder";
    QTest::newRow("a link to nothing") << "dangling link";
}

void StatementTest::unreadableFileLeavesAHiddenWindowHidden()
{
    QFETCH(QString, kind);
    // The kind "missing" matches neither branch and leaves the folder without the file. A folder
    // of that name does exist but cannot be opened as a file, so testing for existence alone would
    // not be enough.
    if (kind == "folder")
        QVERIFY(QDir(program_->folder.path()).mkdir("TRAV12.TXT"));
    else if (kind == "dangling link")
        QVERIFY(QFile::link("nowhere.txt", "TRAV12.TXT"));

    click(2);
    QCOMPARE(program_->errors.messages(),
             QStringList{"Impossible d'ouvrir le fichier TRAV12.TXT."});
    QVERIFY(!F_Enonce->isVisible());
    QCOMPARE(F_Enonce->caption(), QStringLiteral("Travail à faire"));
    QCOMPARE(F_Enonce->Memo1->lines(), QStringList{QString()});
}

void StatementTest::unreadableFileKeepsTheStatementShown()
{
    program_->folder.write("TRAV11.TXT", "Afficher 0, 1, 2, 3\r\n");
    click(1);
    QVERIFY(F_Enonce->isVisible());

    // TRAV1.TXT was not written, so this load fails. The chosen number is already 4 at that point,
    // yet the caption must stay with the text that is still shown.
    click(4);
    QCOMPARE(program_->errors.messages(), QStringList{"Impossible d'ouvrir le fichier TRAV1.TXT."});
    QVERIFY(F_Enonce->isVisible());
    QCOMPARE(F_Enonce->caption(), captionOf(1));
    QCOMPARE(F_Enonce->Memo1->lines(), QStringList{"Afficher 0, 1, 2, 3"});
    QCOMPARE(shownLines(), QStringList{"Afficher 0, 1, 2, 3"});
}

void StatementTest::eachClickReadsTheFileAgainIntoTheOneWindow()
{
    F_une->showMaximized();
    program_->folder.write("TRAV12.TXT", "premier\r\n");
    click(2);
    QVERIFY(QTest::qWaitForWindowActive(F_Enonce->widget()));
    // Moved by the pupil: a window already shown stays where it is.
    F_Enonce->widget()->move(40, 30);
    // Read back after the move, so the later comparison uses the position the window really got,
    // which may differ from the one requested.
    const QPoint moved = F_Enonce->widget()->pos();

    // Hands the focus to the main menu first; otherwise the statement window would still be active
    // and the check after the second click would prove nothing.
    F_une->widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(F_une->widget()));
    program_->folder.write("TRAV12.TXT", "second\r\n");
    click(2);
    QCOMPARE(F_Enonce->Memo1->lines(), QStringList{"second"});
    QVERIFY(QTest::qWaitForWindowActive(F_Enonce->widget()));
    QCOMPARE(F_Enonce->widget()->pos(), moved);

    int statementWindows = 0;
    // Counts the visible top-level windows bearing this caption; a second window created by the
    // second click would make it 2.
    for (const QWidget *window : QApplication::topLevelWidgets())
        statementWindows += window->isVisible() && window->windowTitle() == captionOf(2);
    QCOMPARE(statementWindows, 1);
}

void StatementTest::anotherExerciseChangesTheStatementOnlyAtTheNextClick()
{
    program_->folder.copyShippedData();
    // Written after the shipped data, so that these two texts are the ones to be read. Byte 0xE0
    // is the letter à in Windows-1252.
    program_->folder.write("TRAV11.TXT", "compter de 0 \xe0 3\r\n");
    program_->folder.write("TRAV13.TXT", "faire clignoter le 2\r\n");
    F_une->showMaximized();
    userinput::click(F_une->SpeedButton2->widget());
    QVERIFY(QTest::qWaitForWindowActive(F_Prog->widget()));
    // Alt+T is the shortcut given by the ampersand in the button's caption "&TRAVAIL A FAIRE", so
    // this follows the pupil's real path instead of calling click().
    userinput::key(F_Prog->widget(), Qt::Key_T, Qt::AltModifier);
    QCOMPARE(F_Enonce->caption(), captionOf(1));
    QCOMPARE(F_Enonce->Memo1->lines(), QStringList{u"compter de 0 à 3"_s});

    // The statement window blocks nothing: the menu still takes the pupil's click.
    userinput::click(F_une->SpeedButton9->widget());
    // The number has changed but the window still shows exercise 1: choosing an exercise does not
    // reload the statement, only the button does.
    QCOMPARE(exercice, 3);
    QCOMPARE(F_Enonce->caption(), captionOf(1));
    QCOMPARE(F_Enonce->Memo1->lines(), QStringList{u"compter de 0 à 3"_s});

    QVERIFY(QTest::qWaitForWindowActive(F_Prog->widget()));
    userinput::key(F_Prog->widget(), Qt::Key_T, Qt::AltModifier);
    QCOMPARE(F_Enonce->caption(), captionOf(3));
    QCOMPARE(F_Enonce->Memo1->lines(), QStringList{"faire clignoter le 2"});
    QCOMPARE(program_->errors.messages(), QStringList());
}

void StatementTest::loadShowsTheTextFromItsFirstLine()
{
    QStringList lines;
    // A hundred lines, each repeating its text twelve times, overflow the window in both
    // directions.
    for (int line = 1; line <= 100; ++line)
        lines << QStringLiteral("ligne %1 ").arg(line).repeated(12);
    program_->folder.write("TRAV11.TXT", crlfText(lines));
    click(1);
    QVERIFY(QTest::qWaitForWindowExposed(F_Enonce->widget()));
    QPlainTextEdit *editor = F_Enonce->Memo1->editor();
    // Both bars must have somewhere to go, or the zeros expected after the reload would be there
    // from the start.
    QVERIFY(editor->verticalScrollBar()->maximum() > 0);
    QVERIFY(editor->horizontalScrollBar()->maximum() > 0);
    editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum());
    editor->horizontalScrollBar()->setValue(editor->horizontalScrollBar()->maximum());
    // The cursor is sent to the end as well, since a text box scrolls to keep its cursor in view
    // and could pull the display back down.
    editor->moveCursor(QTextCursor::End);

    click(1);
    QCOMPARE(editor->verticalScrollBar()->value(), 0);
    QCOMPARE(editor->horizontalScrollBar()->value(), 0);
    QCOMPARE(editor->cursorForPosition(QPoint(0, 0)).blockNumber(), 0);
}

void StatementTest::textCanBeSelectedButNotChanged()
{
    program_->folder.write("TRAV13.TXT", "Faire clignoter\r\n");
    click(3);
    QVERIFY(QTest::qWaitForWindowActive(F_Enonce->widget()));
    QWidget *editor = F_Enonce->Memo1->editor();
    // The text box comes first in the window, then the button.
    QCOMPARE(QApplication::focusWidget(), editor);

    userinput::type(editor, "abc");
    userinput::key(editor, Qt::Key_Delete);
    userinput::key(editor, Qt::Key_Backspace);
    QCOMPARE(F_Enonce->Memo1->lines(), QStringList{"Faire clignoter"});
    QCOMPARE(shownLines(), QStringList{"Faire clignoter"});

    // Selecting up to the end of the line yields the whole text only because loading left the
    // cursor at the start.
    userinput::key(editor, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(F_Enonce->Memo1->editor()->textCursor().selectedText(),
             QStringLiteral("Faire clignoter"));

    // In this read-only box Tab moves the focus on to the button and inserts nothing.
    userinput::key(editor, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), F_Enonce->BitBtn1->widget());
}

void StatementTest::closeButtonHidesAndKeepsTheStatement()
{
    program_->folder.copyShippedData();
    program_->folder.write("TRAV1.TXT", "Travail libre\r\n");
    F_Prog->show();
    click(4);
    QVERIFY(QTest::qWaitForWindowActive(F_Enonce->widget()));

    // Alt+F is the shortcut of "&Fermer". The press goes to the window, not to the button itself.
    userinput::key(F_Enonce->widget(), Qt::Key_F, Qt::AltModifier);
    QVERIFY(!F_Enonce->isVisible());
    QVERIFY(F_Prog->isVisible());
    QCOMPARE(F_Enonce->caption(), captionOf(4));
    QCOMPARE(F_Enonce->Memo1->lines(), QStringList{"Travail libre"});

    // The programmer's own closing leaves a statement open.
    click(4);
    F_Prog->close();
    QVERIFY(F_Enonce->isVisible());
    // Closing the window directly must hide it too, just as the button does.
    F_Enonce->widget()->close();
    QVERIFY(!F_Enonce->isVisible());
    QCOMPARE(program_->errors.messages(), QStringList());
}

void StatementTest::windowIsCentredEachTimeItIsShown()
{
    program_->folder.write("TRAV11.TXT", "Compter\r\n");
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // Computed anew at each call because it depends on the size of the window with its frame,
    // which is to be measured once the window is on screen.
    const auto centred = [&] {
        return tk::Form::centredPosition(screen, F_Enonce->widget()->frameGeometry().size());
    };
    click(1);
    QVERIFY(QTest::qWaitForWindowExposed(F_Enonce->widget()));
    QCOMPARE(F_Enonce->widget()->frameGeometry().topLeft(), centred());

    // The window is moved and then hidden, so the next click shows it afresh and centres it again.
    // A window that is still visible keeps its place, as
    // eachClickReadsTheFileAgainIntoTheOneWindow() checks.
    F_Enonce->widget()->move(5, 7);
    F_Enonce->BitBtn1->click();
    click(1);
    QVERIFY(QTest::qWaitForWindowExposed(F_Enonce->widget()));
    QCOMPARE(F_Enonce->widget()->frameGeometry().topLeft(), centred());
}

void StatementTest::shippedStatementIsWindows1252WithCrLf_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("file");
    // The expected answers of the two evaluations must not be given away.
    QTest::addColumn<QStringList>("answers");
    // The pupil may read any statement before an evaluation: none gives their answers away,
    // and the first exercise gives only the value of its 0.
    const QStringList evaluations{"109", "125", "39", "127", "91"};
    // 6 and 79 are the values of the digits 1 and 3. The value of 0, which is 63, is left out
    // because this statement may give it.
    QTest::newRow("TRAV11.TXT") << 1 << "TRAV11.TXT" << evaluations + QStringList{"6", "79"};
    QTest::newRow("TRAV12.TXT") << 2 << "TRAV12.TXT" << evaluations;
    QTest::newRow("TRAV13.TXT") << 3 << "TRAV13.TXT" << evaluations;
    QTest::newRow("TRAV1.TXT") << 4 << "TRAV1.TXT" << evaluations + QStringList{"63", "79"};
}

void StatementTest::shippedStatementIsWindows1252WithCrLf()
{
    QFETCH(int, number);
    QFETCH(QString, file);
    QFETCH(QStringList, answers);
    const QByteArray bytes = TempDir::shippedFile(file);
    QVERIFY2(!bytes.isEmpty(), qPrintable(file + " is not in the data folder"));

    QVERIFY(bytes.endsWith("\r\n"));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Plain char may be signed, which would make an accented letter such as 0xE9 negative and
        // upset the range checks below.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Past either end of the file the neighbour counts as 0, so a CR at the very end or an LF
        // at the very start is rejected. The next byte also exposes UTF-8: é saved that way is
        // 0xC3 0xA9 and is caught, while the single byte 0xE9 followed by a plain letter passes.
        const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        const auto previous = i > 0 ? static_cast<unsigned char>(bytes[i - 1]) : 0;
        const QByteArray where = file.toLatin1() + " byte " + QByteArray::number(i);
        // Apart from line ends, bytes below 0x20 are refused, and that includes the tab, although
        // the text box itself would keep one.
        if (byte == '\r')
            QVERIFY2(next == '\n', where + ": CR without LF");
        else if (byte == '\n')
            QVERIFY2(previous == '\r', where + ": LF without CR");
        else
            QVERIFY2(byte >= 0x20 && byte != 0x7f, where + ": control character");
        for (const unsigned char unassigned : {0x81, 0x8d, 0x8f, 0x90, 0x9d})
            QVERIFY2(byte != unassigned, where + ": not a Windows-1252 character");
        // A UTF-8 lead byte followed by a continuation byte: the file was saved as UTF-8.
        QVERIFY2(!(byte >= 0xc2 && byte <= 0xf4 && next >= 0x80 && next <= 0xbf),
                 where + ": UTF-8 sequence");
    }

    program_->folder.copyShippedData();
    click(number);
    QCOMPARE(program_->errors.messages(), QStringList());
    const QStringList lines = F_Enonce->Memo1->lines();
    QVERIFY(lines.first().startsWith(QStringLiteral("EXERCICE %1 ").arg(number)));
    const QString text = lines.join('\n');
    QVERIFY(text.contains(u'é'));
    // The word boundaries make only whole numbers count: 6 is not found inside 16 or 60.
    for (const QString &answer : answers)
        QVERIFY2(!text.contains(QRegularExpression("\\b" + answer + "\\b")),
                 qPrintable(file + " gives away " + answer));
}

// The digits a statement describes, "- D : phrase, phrase et phrase ;" over one or more lines,
// each phrase naming bars of the display; a phrase it does not know makes the digit -1.
static QMap<int, int> describedDigits(const QStringList &lines)
{
    // Each bar is one bit, from 1 to 64, so a digit's value is the OR of its bars. "les deux
    // barres de droite" alone gives 2 | 4 = 6, the value of the digit 1.
    static const QList<std::pair<QString, int>> phrases = {{"la barre du haut", 1},
                                                           {"la barre de droite en haut", 2},
                                                           {"la barre de droite en bas", 4},
                                                           {"la barre du bas", 8},
                                                           {"la barre de gauche en bas", 16},
                                                           {"la barre de gauche en haut", 32},
                                                           {"la barre du milieu", 64},
                                                           {"les deux barres de droite", 2 | 4},
                                                           {"les deux barres de gauche", 16 | 32},
                                                           {"toutes les barres", 127}};
    static const QRegularExpression entryStart("^- (\\d) : (.*)$");
    // Neither separator occurs inside a known phrase, so splitting cannot cut one in two.
    static const QRegularExpression separator(", | et ");
    QMap<int, int> digits;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = entryStart.match(lines.at(i));
        if (!match.hasMatch())
            continue;
        QString entry = match.captured(2);
        // An entry runs on over lines indented by two blanks until a semicolon or full stop ends
        // it. Advancing i here also keeps the outer loop from visiting those lines again.
        while (!entry.endsWith(';') && !entry.endsWith('.') && i + 1 < lines.size() &&
               lines.at(i + 1).startsWith("  "))
            entry += ' ' + lines.at(++i).trimmed();
        // Removes the end mark, two characters for " ;" and one otherwise, so that the last phrase
        // can match the table exactly.
        entry.chop(entry.endsWith(" ;") ? 2 : 1);
        int code = 0;
        for (const QString &phrase : entry.split(separator)) {
            const auto known = std::find_if(phrases.begin(), phrases.end(),
                                            [&](const auto &bar) { return bar.first == phrase; });
            if (known == phrases.end()) {
                qWarning() << "unknown phrase" << phrase;
                // No real combination of bars gives -1, so one unknown wording is enough to make
                // the comparison with the graded values fail.
                code = -1;
                break;
            }
            // With OR, a bar named twice still counts once, where adding would give a wrong value.
            code |= known->second;
        }
        digits[match.captured(1).toInt()] = code;
    }
    return digits;
}

void StatementTest::shippedStatementDrawsTheGradedDigits_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("digits");
    // The values the reports grade as right, digit by digit.
    QTest::newRow("TRAV11.TXT") << "TRAV11.TXT"
                                << "0=63 1=6 2=91 3=79";
    // For example 109 = 1 + 4 + 8 + 32 + 64: top, lower right, bottom, upper left and middle,
    // which draws a 5.
    QTest::newRow("TRAV12.TXT") << "TRAV12.TXT"
                                << "5=109 6=125 7=39 8=127";
    QTest::newRow("TRAV13.TXT") << "TRAV13.TXT"
                                << "2=91";
    // This statement is expected to describe no digit at all, so the list is empty.
    QTest::newRow("TRAV1.TXT") << "TRAV1.TXT"
                               << "";
}

// Each statement says, in words, which bars light for every digit it asks for, and these are
// the bars of the values its report grades as right: a pupil who follows it is marked right.
void StatementTest::shippedStatementDrawsTheGradedDigits()
{
    QFETCH(QString, file);
    QFETCH(QString, digits);
    const QStringList lines = tk::Memo::decodeLines(TempDir::shippedFile(file));
    QVERIFY(!lines.isEmpty());
    QStringList described;
    const QMap<int, int> codes = describedDigits(lines);
    // A QMap is walked in ascending key order, so the result reads "0=63 1=6 ..." whatever the
    // order of the entries in the file.
    for (auto it = codes.begin(); it != codes.end(); ++it)
        described << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    QCOMPARE(described.join(' '), digits);
    const QString text = lines.join(' ');
    // The point is not among the seven bars, so a statement that describes digits must also say
    // that it stays off. One without digits is exempt.
    if (!codes.isEmpty())
        QVERIFY(text.contains(u"le point reste"_s) && text.contains(u"éteint"_s));
    if (file == "TRAV13.TXT")
        QVERIFY(text.contains(u"tous les segments sont éteints"_s));
}

// Creates the application object and runs the private slots. The class is declared in this source
// file, so the moc output has to be included after it.
QTEST_MAIN(StatementTest)
#include "test_statement.moc"
