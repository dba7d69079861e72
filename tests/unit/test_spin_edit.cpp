// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The integer field with arrows: what can be typed, what the value reads, when the text is
// brought back within the limits, and the change events.
#include "tests/support/ErrorRecorder.h"
#include "tests/support/UserInput.h"
#include "toolkit/Button.h"
#include "toolkit/Font.h"
#include "toolkit/Form.h"
#include "toolkit/SpinEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>

namespace {

// A field limited to 2..10 like the number of steps, a second field to move the focus to, and
// a default button that counts what reaches it.
struct Fixture
{
    tk::Form form{QStringLiteral("Champs")};
    tk::SpinEdit *steps = nullptr;
    tk::SpinEdit *other = nullptr;
    tk::PushButton *ok = nullptr;
    int changes = 0;
    int defaultClicks = 0;

    Fixture()
    {
        // The program's own face, and solid strokes: the field's text then has pixels of
        // exactly its colour whatever the rasteriser's smoothing.
        QFont font = tk::makeFont(QStringLiteral("MS Sans Serif"), 13);
        font.setStyleStrategy(QFont::NoAntialias);
        form.setFont(font);
        form.setClientSize(300, 120);
        steps = form.add<tk::SpinEdit>(2, 10, 10);
        steps->setBounds(10, 10, 73, 32);
        other = form.add<tk::SpinEdit>(0, 255, 0);
        other->setBounds(10, 50, 73, 32);
        ok = form.add<tk::PushButton>(QStringLiteral("OK"));
        ok->setBounds(150, 10, 80, 30);
        form.setDefaultButton(ok);
        steps->onChange = [this] { ++changes; };
        ok->onClick = [this] { ++defaultClicks; };
    }

    // A click on the up (+1) or down (-1) arrow inside the field's right edge.
    void clickArrow(int delta) const
    {
        QWidget *editor = steps->editor();
        const QPoint point(editor->width() - 9,
                           delta > 0 ? editor->height() / 4 : editor->height() * 3 / 4);
        QWidget *window = editor->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          editor->mapTo(window, point));
    }

    // One step of a sequence: "type:TEXT", a key name, "^A" (select all), "alt:x", "arrow:up",
    // "arrow:down" (a click on an arrow) or "leave" (the focus goes to the other field).
    void perform(const QString &action)
    {
        QWidget *window = form.widget();
        if (action.startsWith(QLatin1String("type:")))
            userinput::type(window, action.mid(5));
        else if (action.startsWith(QLatin1String("alt:")))
            userinput::key(window, Qt::Key(Qt::Key_A + action.at(4).unicode() - 'a'),
                           Qt::AltModifier);
        else if (action == QLatin1String("^A"))
            userinput::key(window, Qt::Key_A, Qt::ControlModifier);
        else if (action == QLatin1String("Up"))
            userinput::key(window, Qt::Key_Up);
        else if (action == QLatin1String("Down"))
            userinput::key(window, Qt::Key_Down);
        else if (action == QLatin1String("Backspace"))
            userinput::key(window, Qt::Key_Backspace);
        else if (action == QLatin1String("Return"))
            userinput::key(window, Qt::Key_Return);
        else if (action == QLatin1String("End"))
            userinput::key(window, Qt::Key_End);
        else if (action == QLatin1String("arrow:up"))
            clickArrow(+1);
        else if (action == QLatin1String("arrow:down"))
            clickArrow(-1);
        else if (action == QLatin1String("leave"))
            userinput::key(window, Qt::Key_Tab);
        else
            QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
    }
};

} // namespace

class SpinEditTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keySequences_data();
    void keySequences();
    void integerTooLongForThirtyTwoBits_data();
    void integerTooLongForThirtyTwoBits();
    void settingAValueKeepsItWithinTheLimits_data();
    void settingAValueKeepsItWithinTheLimits();
    void anotherWindowTakingTheFocusLeavesTheTextAsTyped();
    void accessKeysStillWorkFromTheField();
    void aRedrawnFieldShowsWhatItHoldsNow();
    void aRecolouredFieldShowsOnScreenWhatItHolds_data();
    void aRecolouredFieldShowsOnScreenWhatItHolds();
    void aRecolouredFieldLooksAsOneColouredByItsPalette_data();
    void aRecolouredFieldLooksAsOneColouredByItsPalette();
};

void SpinEditTest::initTestCase()
{
    // The program runs with the French conventions: the decimal separator is a comma.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void SpinEditTest::keySequences_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("changes");

    // The field starts at "10", focused, with the cursor after the text.
    QTest::newRow("15 while focused") << QStringList{"^A", "type:15"} << "15" << 15 << 2;
    QTest::newRow("15 then leave") << QStringList{"^A", "type:15", "leave"} << "10" << 10 << 3;
    QTest::newRow("1 while focused") << QStringList{"^A", "type:1"} << "1" << 1 << 1;
    QTest::newRow("1 then leave") << QStringList{"^A", "type:1", "leave"} << "2" << 2 << 2;
    QTest::newRow("0 then leave") << QStringList{"^A", "type:0", "leave"} << "2" << 2 << 2;
    QTest::newRow("negative then leave") << QStringList{"^A", "type:-3", "leave"} << "2" << 2 << 3;
    QTest::newRow("empty reads the lower limit") << QStringList{"^A", "Backspace"} << "" << 2 << 1;
    QTest::newRow("empty stays empty on leaving")
        << QStringList{"^A", "Backspace", "leave"} << "" << 2 << 1;
    QTest::newRow("1,5 reads the lower limit") << QStringList{"^A", "type:1,5"} << "1,5" << 2 << 3;
    QTest::newRow("1,5 stays on leaving")
        << QStringList{"^A", "type:1,5", "leave"} << "1,5" << 2 << 3;
    QTest::newRow("lone sign") << QStringList{"^A", "type:-", "leave"} << "-" << 2 << 1;
    QTest::newRow("plus sign") << QStringList{"^A", "type:+7", "leave"} << "+7" << 7 << 2;
    QTest::newRow("beyond the integer range")
        << QStringList{"^A", "type:99999999999"} << "99999999999" << 10 << 11;
    QTest::newRow("beyond the integer range, then leave")
        << QStringList{"^A", "type:99999999999", "leave"} << "10" << 10 << 12;
    QTest::newRow("letters refused") << QStringList{"^A", "type:a1b"} << "1" << 1 << 1;
    QTest::newRow("space and point refused")
        << QStringList{"End", "type: .", "Backspace", "type:9"} << "19" << 19 << 2;
    QTest::newRow("Alt with a letter types nothing")
        << QStringList{"alt:b", "alt:x"} << "10" << 10 << 0;
    QTest::newRow("Enter refused") << QStringList{"^A", "type:5", "Return"} << "5" << 5 << 1;
    QTest::newRow("Up at the upper limit") << QStringList{"Up"} << "10" << 10 << 0;
    QTest::newRow("Down twice") << QStringList{"Down", "Down"} << "8" << 8 << 2;
    QTest::newRow("Down at the lower limit")
        << QStringList{"^A", "type:3", "Down", "Down", "Down"} << "2" << 2 << 2;
    QTest::newRow("Up from beyond the limit")
        << QStringList{"^A", "type:15", "Up"} << "10" << 10 << 3;
    QTest::newRow("Down from empty") << QStringList{"^A", "Backspace", "Down"} << "2" << 2 << 2;
    QTest::newRow("arrow buttons")
        << QStringList{"arrow:down", "arrow:down", "arrow:up"} << "9" << 9 << 3;
}

void SpinEditTest::keySequences()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, changes);

    ErrorRecorder errors;
    Fixture fixture;
    fixture.form.show();
    QVERIFY(QTest::qWaitForWindowActive(fixture.form.widget()));
    fixture.steps->editor()->setFocus();
    fixture.steps->editor()->end(false);
    QCOMPARE(fixture.changes, 0);

    for (const QString &action : actions)
        fixture.perform(action);

    QCOMPARE(fixture.steps->text(), text);
    QCOMPARE(fixture.steps->value(), value);
    QCOMPARE(fixture.changes, changes);
    QCOMPARE(fixture.defaultClicks, 0);
    QVERIFY(errors.messages().isEmpty());
}

// Typed into a field, then read while it has the focus, then read again once the focus has
// gone to another field.
void SpinEditTest::integerTooLongForThirtyTwoBits_data()
{
    QTest::addColumn<bool>("valueField");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("focusedValue");
    QTest::addColumn<QString>("leftText");

    // The number of steps (2..10) and a step's value (0..255).
    for (const bool valueField : {false, true}) {
        const int low = valueField ? 0 : 2;
        const int high = valueField ? 255 : 10;
        const char *field = valueField ? "value" : "steps";
        const QString highText = QString::number(high);
        const QString lowText = QString::number(low);
        QTest::addRow("%s: 11 digits", field) << valueField << "99999999999" << high << highText;
        QTest::addRow("%s: 11 digits, minus", field)
            << valueField << "-99999999999" << low << lowText;
        QTest::addRow("%s: 11 digits, plus", field)
            << valueField << "+99999999999" << high << highText;
        QTest::addRow("%s: past 64 bits", field)
            << valueField << "123456789012345678901234567890" << high << highText;
        QTest::addRow("%s: past 64 bits, minus", field)
            << valueField << "-123456789012345678901234567890" << low << lowText;
        QTest::addRow("%s: one past 32 bits", field)
            << valueField << "2147483648" << high << highText;
        QTest::addRow("%s: one below 32 bits", field)
            << valueField << "-2147483649" << low << lowText;
        // Still 32 bits: read as typed, outside the limits.
        QTest::addRow("%s: largest 32-bit integer", field)
            << valueField << "2147483647" << 2147483647 << highText;
        QTest::addRow("%s: smallest 32-bit integer", field)
            << valueField << "-2147483648" << int(-2147483648LL) << lowText;
        // Long only by its zeros: a small integer, kept as typed.
        QTest::addRow("%s: leading zeros", field)
            << valueField << "00000000000000000000007" << 7 << "00000000000000000000007";
    }
}

void SpinEditTest::integerTooLongForThirtyTwoBits()
{
    QFETCH(bool, valueField);
    QFETCH(QString, typed);
    QFETCH(int, focusedValue);
    QFETCH(QString, leftText);

    Fixture fixture;
    tk::SpinEdit *field = valueField ? fixture.other : fixture.steps;
    tk::SpinEdit *elsewhere = valueField ? fixture.steps : fixture.other;
    fixture.form.show();
    QVERIFY(QTest::qWaitForWindowActive(fixture.form.widget()));
    field->editor()->setFocus();
    userinput::key(fixture.form.widget(), Qt::Key_A, Qt::ControlModifier);
    userinput::type(fixture.form.widget(), typed);
    QCOMPARE(field->text(), typed);
    QCOMPARE(field->value(), focusedValue);

    elsewhere->editor()->setFocus(Qt::TabFocusReason);
    QCOMPARE(field->text(), leftText);
    QCOMPARE(field->value(), leftText.toInt());
}

void SpinEditTest::settingAValueKeepsItWithinTheLimits_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("changes");
    QTest::newRow("inside") << 4 << "4" << 1;
    QTest::newRow("above") << 99 << "10" << 0;
    QTest::newRow("below") << -5 << "2" << 1;
}

void SpinEditTest::settingAValueKeepsItWithinTheLimits()
{
    QFETCH(int, set);
    QFETCH(QString, text);
    QFETCH(int, changes);
    Fixture fixture;
    fixture.steps->setValue(set);
    QCOMPARE(fixture.steps->text(), text);
    QCOMPARE(fixture.changes, changes);
}

void SpinEditTest::anotherWindowTakingTheFocusLeavesTheTextAsTyped()
{
    Fixture fixture;
    tk::Form elsewhere(QStringLiteral("Ailleurs"));
    elsewhere.setClientSize(100, 100);
    fixture.form.show();
    QVERIFY(QTest::qWaitForWindowActive(fixture.form.widget()));
    fixture.steps->editor()->setFocus();
    fixture.perform(QStringLiteral("^A"));
    fixture.perform(QStringLiteral("type:15"));
    elsewhere.show();
    QVERIFY(QTest::qWaitForWindowActive(elsewhere.widget()));
    QCOMPARE(fixture.steps->text(), QStringLiteral("15"));
    // Leaving the field for another of its window's controls corrects it.
    fixture.form.show();
    QVERIFY(QTest::qWaitForWindowActive(fixture.form.widget()));
    QCOMPARE(QApplication::focusWidget(), fixture.steps->editor());
    fixture.other->editor()->setFocus(Qt::MouseFocusReason);
    QCOMPARE(fixture.steps->text(), QStringLiteral("10"));
}

void SpinEditTest::accessKeysStillWorkFromTheField()
{
    Fixture fixture;
    int clicks = 0;
    auto *go = fixture.form.add<tk::PushButton>(QStringLiteral("&Go"));
    go->setBounds(150, 50, 80, 30);
    go->onClick = [&] { ++clicks; };
    fixture.form.show();
    QVERIFY(QTest::qWaitForWindowActive(fixture.form.widget()));
    fixture.steps->editor()->setFocus();
    userinput::key(fixture.form.widget(), Qt::Key_G, Qt::AltModifier);
    QCOMPARE(clicks, 1);
    QCOMPARE(fixture.steps->text(), QStringLiteral("10"));
}

// Fields without the focus are drawn once for what they show and copied afterwards: every
// change of text, colour or state must still show, and coming back must show the same pixels.
void SpinEditTest::aRedrawnFieldShowsWhatItHoldsNow()
{
    Fixture fixture;
    fixture.steps->setTextColor(Qt::magenta);
    fixture.steps->setColor(Qt::white);
    fixture.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.form.widget()));
    fixture.ok->widget()->setFocus();
    QWidget *field = fixture.steps->editor();
    // Drawn twice: the first time as the field draws itself, the second from its copy.
    const auto look = [&] {
        const QImage drawn = field->grab().toImage();
        QCoreApplication::processEvents();
        const QImage copied = field->grab().toImage();
        return drawn == copied ? copied : QImage();
    };
    const auto holdsColour = [](const QImage &image, QColor colour) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    };
    const QImage ten = look();
    QVERIFY(!ten.isNull());
    QVERIFY(holdsColour(ten, Qt::magenta));

    fixture.steps->setValue(3);
    const QImage three = look();
    QVERIFY(!three.isNull());
    QVERIFY(three != ten);
    fixture.steps->setValue(10);
    QCOMPARE(look(), ten);

    fixture.steps->setColor(Qt::red);
    const QImage red = look();
    QVERIFY(holdsColour(red, Qt::red));
    QVERIFY(!holdsColour(ten, Qt::red));
    fixture.steps->setColor(Qt::white);
    QCOMPARE(look(), ten);

    // The same value in another field of the same size and colours looks the same.
    fixture.other->setTextColor(Qt::magenta);
    fixture.other->setColor(Qt::white);
    fixture.other->setValue(3);
    QCOMPARE(fixture.other->editor()->grab().toImage(), three);
}

void SpinEditTest::aRecolouredFieldShowsOnScreenWhatItHolds_data()
{
    QTest::addColumn<QList<QColor>>("colours");
    QTest::addColumn<bool>("focused");
    QTest::newRow("white, red, white") << QList<QColor>{Qt::white, Qt::red, Qt::white} << false;
    QTest::newRow("red and yellow in turn")
        << QList<QColor>{Qt::red, Qt::yellow, Qt::red, Qt::yellow} << false;
    QTest::newRow("recoloured with the focus") << QList<QColor>{Qt::white, Qt::red} << true;
}

// A field given a colour of its own draws its whole background itself: what the window shows
// after each change is what drawing the window whole shows, the field's copy of its look
// included, and the field is filled with its colour.
void SpinEditTest::aRecolouredFieldShowsOnScreenWhatItHolds()
{
    QFETCH(QList<QColor>, colours);
    QFETCH(bool, focused);
    Fixture fixture;
    fixture.steps->setTextColor(Qt::magenta);
    fixture.form.show();
    QWidget *window = fixture.form.widget();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QWidget *field = fixture.steps->editor();
    (focused ? field : fixture.ok->widget())->setFocus();
    for (const QColor &colour : colours) {
        for (const int value : {7, 10}) {
            fixture.steps->setColor(colour);
            fixture.steps->setValue(value);
            QCoreApplication::processEvents();
            const QImage whole = window->grab().toImage();
            const QImage onScreen = window->screen()->grabWindow(window->winId()).toImage();
            QCOMPARE(onScreen.convertToFormat(whole.format()), whole);
            const QRect bounds = fixture.steps->bounds();
            QCOMPARE(whole.pixelColor(bounds.topLeft() + QPoint(2, bounds.height() / 2)), colour);
        }
    }
}

void SpinEditTest::aRecolouredFieldLooksAsOneColouredByItsPalette_data()
{
    QTest::addColumn<QString>("state");
    for (const char *state : {"plain", "focused", "disabled", "in an inactive window"})
        QTest::newRow(state) << QString::fromLatin1(state);
}

// A field's colour is not its widget's palette, but the field must look, in every state and
// after every recolouring, as the style draws a field given that colour by its palette: the
// second field, recoloured that way, stands at the same size with the same text.
void SpinEditTest::aRecolouredFieldLooksAsOneColouredByItsPalette()
{
    QFETCH(QString, state);
    // A steady cursor: both fields show it alike whenever they are shot.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    const auto restore = qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
    Fixture fixture;
    QWidget elsewhere;
    elsewhere.setGeometry(400, 300, 50, 50);
    for (tk::SpinEdit *field : {fixture.steps, fixture.other}) {
        field->setTextColor(Qt::magenta);
        field->setValue(10);
        field->setEnabled(state != QLatin1String("disabled"));
    }
    fixture.form.show();
    QWidget *window = fixture.form.widget();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    if (state == QLatin1String("in an inactive window")) {
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    }
    // What the screen shows where the field is, drawn first, then drawn again once its look
    // may have been kept: both must be the same.
    const auto shot = [&](QWidget *field) {
        if (state == QLatin1String("focused"))
            field->setFocus(Qt::OtherFocusReason);
        else
            fixture.ok->widget()->setFocus();
        const QRect area(field->mapTo(window, QPoint()), field->size());
        const auto grab = [&] {
            field->repaint();
            // The offscreen screen is shot at one pixel a point whatever its scale.
            if (field->devicePixelRatioF() != 1)
                return field->grab().toImage();
            return window->screen()
                ->grabWindow(window->winId(), area.x(), area.y(), area.width(), area.height())
                .toImage();
        };
        const QImage drawn = grab();
        QCoreApplication::processEvents();
        const QImage again = grab();
        return drawn == again ? again : QImage();
    };
    QWidget *twin = fixture.other->editor();
    for (const QColor &colour : {QColor(Qt::white), QColor(Qt::red), QColor(Qt::white)}) {
        fixture.steps->setColor(colour);
        QCOMPARE(fixture.steps->color(), colour);
        QCOMPARE(fixture.steps->fieldColor(), colour);
        // A screen reader is told the colour the field is filled with.
        QCOMPARE(QAccessible::queryAccessibleInterface(fixture.steps->editor())->backgroundColor(),
                 colour);
        QPalette palette = twin->palette();
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
            palette.setColor(role, colour);
        twin->setPalette(palette);
        twin->setAutoFillBackground(true);
        const QImage field = shot(fixture.steps->editor());
        QVERIFY(!field.isNull());
        QCOMPARE(field, shot(twin));
    }
}

QTEST_MAIN(SpinEditTest)
#include "test_spin_edit.moc"
