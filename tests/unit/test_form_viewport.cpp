// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// A window on a screen too small for it: the size and place it gets, and its designed client
// area under scroll bars with every control where it was designed; the controls on its plain
// client area, and inside a group box there, that paint what lies behind them themselves.
#include "tests/support/BackingStorePixels.h"
#include "tests/support/PaintCounter.h"
#include "toolkit/BackdropFill.h"
#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/Form.h"
#include "toolkit/FormViewport.h"
#include "toolkit/GroupBox.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"

#include <QBackingStore>
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

class FormViewportTest : public QObject
{
    Q_OBJECT

private slots:
    void fit_data();
    void fit();
    void placeInside_data();
    void placeInside();
    void aWindowThatFitsHasNoScrollBars();
    void aWindowTooLargeScrollsItsDesignedArea();
    void controlsOnThePlainClientFillTheirOwnBackground();
    void aControlMovedUnderALabelEndsItsFill();
    void controlsOnAPlainPartOfAGroupBoxPaintItThemselves();
};

void FormViewportTest::fit_data()
{
    QTest::addColumn<QSize>("designed");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("fitted");
    // With openbox's frame (1, 20, 1, 5): the print dialog (561 x 388) and the cycle programmer
    // (414 x 721) on the free area of each screen at each scale, in device-independent pixels;
    // scroll bars are 14 wide.
    QTest::newRow("fits exactly") << QSize(561, 388) << QRect(0, 0, 563, 413) << QSize(561, 388);
    QTest::newRow("print dialog 800x600")
        << QSize(561, 388) << QRect(0, 0, 800, 600) << QSize(561, 388);
    QTest::newRow("print dialog 1024x768 at 2")
        << QSize(561, 388) << QRect(0, 0, 512, 384) << QSize(509, 358);
    QTest::newRow("programmer 800x600: taller, one bar beside")
        << QSize(414, 721) << QRect(0, 0, 800, 600) << QSize(428, 574);
    QTest::newRow("programmer 1920x1080 at 1.5")
        << QSize(414, 721) << QRect(0, 0, 1280, 720) << QSize(428, 694);
    QTest::newRow("wider only: one bar below")
        << QSize(700, 200) << QRect(0, 0, 600, 800) << QSize(597, 214);
    QTest::newRow("a panel takes the bottom")
        << QSize(414, 721) << QRect(0, 0, 1280, 700) << QSize(428, 674);
    QTest::newRow("no area known") << QSize(414, 721) << QRect() << QSize(414, 721);
}

void FormViewportTest::fit()
{
    QFETCH(QSize, designed);
    QFETCH(QRect, available);
    QFETCH(QSize, fitted);
    QCOMPARE(tk::FormViewport::fit(designed, QMargins(1, 20, 1, 5), available, 14), fitted);
}

void FormViewportTest::placeInside_data()
{
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("placed");
    const QRect screen(0, 0, 800, 600);
    QTest::newRow("inside stays") << QPoint(502, 47) << QSize(291, 490) << screen
                                  << QPoint(502, 47);
    QTest::newRow("past the bottom goes up")
        << QPoint(3, 25) << QSize(475, 582) << screen << QPoint(3, 18);
    QTest::newRow("past the right goes left")
        << QPoint(502, 47) << QSize(291, 490) << QRect(0, 0, 683, 512) << QPoint(392, 22);
    QTest::newRow("a panel on top pushes down")
        << QPoint(6, 16) << QSize(416, 300) << QRect(0, 30, 800, 570) << QPoint(6, 30);
    QTest::newRow("too large keeps the title bar on screen")
        << QPoint(10, 10) << QSize(900, 700) << screen << QPoint(0, 0);
}

void FormViewportTest::placeInside()
{
    QFETCH(QPoint, wanted);
    QFETCH(QSize, outer);
    QFETCH(QRect, available);
    QFETCH(QPoint, placed);
    QCOMPARE(tk::FormViewport::placeInside(wanted, outer, available), placed);
}

void FormViewportTest::aWindowThatFitsHasNoScrollBars()
{
    tk::Form form(QStringLiteral("Petite"));
    form.setBorder(tk::BorderStyle::Single);
    form.setClientSize(300, 200);
    auto *button = form.add<tk::PushButton>(QStringLiteral("OK"));
    button->setBounds(10, 150, 80, 30);
    QCOMPARE(form.widget()->size(), QSize(300, 200));
    QVERIFY(!form.widget()->findChild<QScrollArea *>());
    QCOMPARE(button->widget()->mapTo(form.widget(), QPoint(0, 0)), QPoint(10, 150));
}

void FormViewportTest::aWindowTooLargeScrollsItsDesignedArea()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize designed(area.width() / 2, area.height() + 300);
    tk::Form form(QStringLiteral("Grande"));
    form.setBorder(tk::BorderStyle::Single);
    form.setClientSize(designed.width(), designed.height());
    auto *label = form.add<tk::Label>(QStringLiteral("Tout en bas"));
    label->setBounds(20, designed.height() - 40, 120, 20);
    form.show();

    QVERIFY(form.widget()->height() < designed.height());
    QVERIFY(form.widget()->frameGeometry().bottom() <= area.bottom());
    auto *scroll = form.widget()->findChild<QScrollArea *>();
    QVERIFY(scroll && scroll->isVisible());
    // The layout inside is the designed one: the label keeps its place in the client area.
    QCOMPARE(label->bounds(), QRect(20, designed.height() - 40, 120, 20));
    QCOMPARE(scroll->widget()->size().height(), designed.height());
    scroll->ensureWidgetVisible(label->widget());
    const QPoint shown = label->widget()->mapTo(form.widget(), QPoint(0, 0));
    QVERIFY(form.widget()->rect().contains(QRect(shown, label->widget()->size())));
    form.close();
}

namespace {

// A window with a label and a group box on its client area, a label over a picture, and a
// label with a colour of its own.
struct ClientScene
{
    tk::Form form{QStringLiteral("Fonds")};
    tk::Label *alone = nullptr;
    tk::GroupBox *group = nullptr;
    tk::Image *picture = nullptr;
    tk::Label *overPicture = nullptr;
    tk::Label *coloured = nullptr;

    ClientScene()
    {
        form.setBorder(tk::BorderStyle::Single);
        form.setClientSize(320, 240);
        form.setColor(QColor(0, 128, 128));
        alone = form.add<tk::Label>(QStringLiteral("Seule"));
        alone->setBounds(10, 10, 80, 20);
        group = form.add<tk::GroupBox>(QStringLiteral("Groupe"));
        group->setBounds(10, 40, 140, 90);
        picture = form.add<tk::Image>();
        picture->setBounds(170, 10, 100, 60);
        QImage yellow(100, 60, QImage::Format_RGB32);
        yellow.fill(Qt::yellow);
        picture->setPicture(yellow);
        overPicture = form.add<tk::Label>(QStringLiteral("Dessus"));
        overPicture->setBounds(180, 20, 60, 20);
        coloured = form.add<tk::Label>(QStringLiteral("Rouge"));
        coloured->setBounds(10, 150, 80, 20);
        coloured->setColor(Qt::red);
        form.show();
        QCoreApplication::processEvents();
    }

    QWidget *client() const { return alone->widget()->parentWidget(); }
};

} // namespace

void FormViewportTest::controlsOnThePlainClientFillTheirOwnBackground()
{
    ClientScene scene;
    QVERIFY(scene.alone->widget()->autoFillBackground());
    QVERIFY(scene.group->widget()->autoFillBackground());
    // The picture shows under a label drawn over it.
    QVERIFY(!scene.overPicture->widget()->autoFillBackground());
    QCOMPARE(scene.coloured->widget()->palette().color(QPalette::Window), QColor(Qt::red));
    QVERIFY(scene.coloured->widget()->autoFillBackground());

    // The same pixels as when the client area draws its background under them.
    const QImage filled = scene.client()->grab().toImage();
    scene.alone->widget()->setAutoFillBackground(false);
    scene.group->widget()->setAutoFillBackground(false);
    const QImage drawnUnder = scene.client()->grab().toImage();
    QCOMPARE(filled, drawnUnder);
    const QPoint besideText = scene.overPicture->widget()->geometry().bottomRight() - QPoint(1, 1);
    QCOMPARE(filled.pixelColor(besideText), QColor(Qt::yellow));
    scene.form.close();
}

void FormViewportTest::aControlMovedUnderALabelEndsItsFill()
{
    ClientScene scene;
    // Moved off the picture, the label fills; back over it, it shows the picture again.
    scene.overPicture->setBounds(180, 100, 60, 20);
    QVERIFY(scene.overPicture->widget()->autoFillBackground());
    scene.overPicture->setBounds(180, 20, 60, 20);
    QVERIFY(!scene.overPicture->widget()->autoFillBackground());
    QCOMPARE(scene.client()->grab().toImage().pixelColor(238, 38), QColor(Qt::yellow));
    // The picture hidden, nothing lies under the label any more.
    scene.picture->setVisible(false);
    QVERIFY(scene.overPicture->widget()->autoFillBackground());
    QCOMPARE(scene.client()->grab().toImage().pixelColor(238, 38), QColor(0, 128, 128));
    QVERIFY(scene.coloured->widget()->autoFillBackground());
    QCOMPARE(scene.coloured->widget()->palette().color(QPalette::Window), QColor(Qt::red));
    scene.form.close();
}

namespace {

tk::BackdropFill *fillable(tk::Control *control)
{
    return dynamic_cast<tk::BackdropFill *>(control->widget());
}

} // namespace

void FormViewportTest::controlsOnAPlainPartOfAGroupBoxPaintItThemselves()
{
    tk::Form form(QStringLiteral("Cases"));
    form.setBorder(tk::BorderStyle::Single);
    form.setClientSize(320, 240);
    form.setColor(QColor(192, 192, 192));
    auto *group = form.add<tk::GroupBox>(QStringLiteral("Allumer les segments"));
    group->setBounds(10, 10, 217, 177);
    const auto addBox = [group](const QString &caption, QRect bounds) {
        auto *box = group->add<tk::CheckBox>(caption);
        box->setBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        return box;
    };
    tk::CheckBox *inside = addBox(QStringLiteral("0"), QRect(58, 22, 47, 17));
    tk::CheckBox *onTitle = addBox(QStringLiteral("1"), QRect(20, 0, 60, 17));
    tk::CheckBox *onFrame = addBox(QStringLiteral("2"), QRect(-10, 60, 47, 17));
    tk::CheckBox *under = addBox(QStringLiteral("3"), QRect(20, 130, 47, 17));
    tk::CheckBox *overAnother = addBox(QStringLiteral("6"), QRect(40, 136, 47, 17));
    tk::CheckBox *outside = addBox(QStringLiteral("4"), QRect(190, 150, 47, 17));
    auto *label = group->add<tk::Label>(QStringLiteral("12"));
    label->setBounds(60, 100, 40, 20);
    auto *coloured = group->add<tk::CheckBox>(QStringLiteral("5"));
    coloured->setBounds(120, 120, 47, 17);
    coloured->setColor(Qt::white);
    form.show();
    form.widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.widget()));
    QCoreApplication::processEvents();

    // Only where the group box shows its one inside colour, over no other control.
    const QColor insideColour = fillable(inside)->filledWith().value_or(QColor());
    QVERIFY(insideColour.isValid());
    QCOMPARE(fillable(label)->filledWith(), insideColour);
    QCOMPARE(fillable(under)->filledWith(), insideColour);
    for (tk::Control *control : {static_cast<tk::Control *>(onTitle), (tk::Control *)onFrame,
                                 (tk::Control *)overAnother, (tk::Control *)outside})
        QVERIFY(!fillable(control)->filledWith());
    // A colour of its own is its own business.
    QCOMPARE(fillable(coloured)->filledWith(), QColor(Qt::white));

    // Ticked, the box draws itself and nothing of the group box under it.
    PaintCounter groupPaints(group->widget());
    PaintCounter boxPaints(inside->widget());
    QTest::mouseClick(inside->widget(), Qt::LeftButton);
    QTRY_VERIFY(boxPaints.count > 0);
    QCoreApplication::processEvents();
    QCOMPARE(groupPaints.count, 0);
    QVERIFY(inside->isChecked());

    // The same pixels as when the group box draws under them, on the screen and rendered.
    const QImage filled = backingStorePixels(group->widget());
    const QImage rendered = group->widget()->grab().toImage();
    QVERIFY(!filled.isNull());
    for (tk::Control *control : {static_cast<tk::Control *>(inside), (tk::Control *)label})
        fillable(control)->setBackdropColour(std::nullopt);
    QVERIFY(!fillable(inside)->filledWith());
    group->widget()->repaint();
    QCOMPARE(backingStorePixels(group->widget()), filled);
    QCOMPARE(group->widget()->grab().toImage(), rendered);
    form.close();
}

QTEST_MAIN(FormViewportTest)
#include "test_form_viewport.moc"
