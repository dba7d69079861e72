// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The toolkit's cache of recent drawings: a kept value is given back only for an equal key,
// the oldest makes room, and nothing is made twice while it is kept; the glyphs, kept in it,
// are each the drawing of their own kind and size; the check boxes, labels and group boxes
// copied from their kept looks show, in every state, the very pixels the style draws; and the
// pictures copied row by row into the window show what a painter draws of them.
#include "resources/artwork/Artwork.h"
#include "tests/support/BackingStorePixels.h"
#include "tests/support/PaintCounter.h"
#include "toolkit/Bevel.h"
#include "toolkit/CheckBox.h"
#include "toolkit/Colors.h"
#include "toolkit/Font.h"
#include "toolkit/Form.h"
#include "toolkit/Glyph.h"
#include "toolkit/GroupBox.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/RecentCache.h"

#include <QBackingStore>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

struct Key
{
    int number = 0;
    QString text;
    QSize size;
    bool operator==(const Key &) const = default;
};

// The application's style, counting what it is asked to draw.
class CountingStyle : public QProxyStyle
{
public:
    CountingStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
    int drawn = 0;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        ++const_cast<CountingStyle *>(this)->drawn;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        ++const_cast<CountingStyle *>(this)->drawn;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette,
                      bool enabled, const QString &text, QPalette::ColorRole role) const override
    {
        ++const_cast<CountingStyle *>(this)->drawn;
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
    }
};

enum class Kind
{
    CheckBox,
    Label,
    ColouredLabel,
    GroupBox
};

// One state of a control, given to it and to its twin drawn by Qt alone.
struct Look
{
    Kind kind = Kind::CheckBox;
    QString caption;
    bool checked = false;
    bool disabled = false;
    bool focused = false;
    bool underMouse = false;
    bool pressed = false;
    bool rightToLeft = false;
    bool inactive = false;
    bool bigFont = false;
    bool textColour = false;
};

// The lesson's window in small: a silver form, a group box holding a check box, a readout
// label in the program's colours and a plain label; beside each control, at its very place and
// in its parent, a twin made of Qt's own widget with the same style, shown in its stead to draw
// what the style draws.
struct LookFixture
{
    tk::Form form{QStringLiteral("Looks")};
    tk::GroupBox *group = nullptr;
    tk::CheckBox *box = nullptr;
    tk::Label *readout = nullptr;
    tk::Label *plain = nullptr;
    tk::Label *inner = nullptr;
    QCheckBox *boxTwin = nullptr;
    QLabel *readoutTwin = nullptr;
    QLabel *plainTwin = nullptr;
    QGroupBox *groupTwin = nullptr;
    QWidget other;
    std::unique_ptr<CountingStyle> style = std::make_unique<CountingStyle>();

    LookFixture()
    {
        form.setClientSize(300, 200);
        form.setColor(tk::color::silver);
        form.setFont(tk::makeFont(QStringLiteral("System"), 13));
        group = form.add<tk::GroupBox>(QStringLiteral("Allumer les segments"));
        group->setBounds(8, 8, 217, 177);
        box = group->add<tk::CheckBox>(QStringLiteral("0"));
        box->setBounds(58, 22, 47, 17);
        // A control that fills its own background: Qt never paints the group box under it.
        inner = group->add<tk::Label>(QStringLiteral("12"));
        inner->setBounds(120, 100, 40, 20);
        inner->setColor(Qt::white);
        readout = form.add<tk::Label>(QStringLiteral("0"));
        readout->setBounds(235, 37, 49, 25);
        readout->setColor(tk::color::silver);
        readout->setFont(tk::makeFont(QStringLiteral("Arial"), 19, tk::Bold));
        readout->setTextColor(tk::color::red);
        plain = form.add<tk::Label>(QStringLiteral("0"));
        plain->setBounds(235, 80, 60, 20);
        form.show();
        boxTwin = new QCheckBox(box->widget()->parentWidget());
        readoutTwin = new QLabel(readout->widget()->parentWidget());
        plainTwin = new QLabel(plain->widget()->parentWidget());
        groupTwin = new QGroupBox(group->widget()->parentWidget());
        auto *innerTwin = new QLabel(inner->caption(), groupTwin);
        innerTwin->setGeometry(inner->bounds());
        innerTwin->setPalette(inner->widget()->palette());
        innerTwin->setAutoFillBackground(true);
        innerTwin->setTextFormat(Qt::PlainText);
        innerTwin->setAlignment(static_cast<QLabel *>(inner->widget())->alignment());
        for (QWidget *twin : twins())
            twin->hide();
        for (QWidget *widget : widgets())
            widget->setStyle(style.get());
    }

    std::vector<QWidget *> widgets() const
    {
        return {box->widget(), readout->widget(), plain->widget(), group->widget(),
                boxTwin,       readoutTwin,       plainTwin,       groupTwin};
    }
    std::vector<QWidget *> twins() const { return {boxTwin, readoutTwin, plainTwin, groupTwin}; }

    QWidget *control(Kind kind) const
    {
        switch (kind) {
        case Kind::CheckBox:
            return box->widget();
        case Kind::Label:
            return plain->widget();
        case Kind::ColouredLabel:
            return readout->widget();
        case Kind::GroupBox:
            break;
        }
        return group->widget();
    }

    QWidget *twin(Kind kind) const
    {
        switch (kind) {
        case Kind::CheckBox:
            return boxTwin;
        case Kind::Label:
            return plainTwin;
        case Kind::ColouredLabel:
            return readoutTwin;
        case Kind::GroupBox:
            break;
        }
        return groupTwin;
    }

    // The twin takes the control's place, colours and font, then both take the state.
    void prepare(const Look &look)
    {
        QWidget *original = control(look.kind);
        QWidget *copy = twin(look.kind);
        copy->setGeometry(original->geometry());
        copy->setPalette(original->palette());
        copy->setAutoFillBackground(original->autoFillBackground());
        if (auto *label = qobject_cast<QLabel *>(copy)) {
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(static_cast<QLabel *>(original)->alignment());
        }
        // The group box is compared alone, without the check box inside.
        box->widget()->setVisible(look.kind != Kind::GroupBox);
        for (QWidget *widget : {original, copy}) {
            QFont font = original->font();
            if (look.bigFont)
                font.setPixelSize(17);
            widget->setFont(font);
            if (look.textColour) {
                QPalette palette = original->palette();
                palette.setColor(QPalette::WindowText, Qt::darkBlue);
                palette.setColor(QPalette::Text, Qt::darkBlue);
                widget->setPalette(palette);
            }
            widget->setLayoutDirection(look.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            widget->setEnabled(!look.disabled);
            if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
                button->setText(look.caption);
                button->setChecked(look.checked);
            } else if (auto *label = qobject_cast<QLabel *>(widget)) {
                label->setText(look.caption);
            } else if (auto *frame = qobject_cast<QGroupBox *>(widget)) {
                frame->setTitle(look.caption);
            }
        }
    }

    // The state that goes with being shown: focus, mouse, a press, the window's activation.
    void showOnly(QWidget *shown, QWidget *hidden, const Look &look)
    {
        hidden->hide();
        shown->show();
        QWidget *window = form.widget();
        window->setAttribute(Qt::WA_KeyboardFocusChange, look.focused);
        if (look.focused)
            shown->setFocus(Qt::TabFocusReason);
        else if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        shown->setAttribute(Qt::WA_UnderMouse, look.underMouse);
        if (look.underMouse) {
            const QPoint at(6, shown->height() / 2);
            QMouseEvent move(QEvent::MouseMove, at, shown->mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(shown, &move);
        }
        if (auto *button = qobject_cast<QAbstractButton *>(shown))
            button->setDown(look.pressed);
        QWidget *active = look.inactive ? &other : window;
        active->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(active));
        // Drawn wholly once in this state, as a window is when it changes activation: what
        // lies behind the widget then has its own copy.
        window->repaint();
        QCoreApplication::processEvents();
    }

    // What the window shows on the screen where the widget is, once it has drawn itself again.
    QImage shot(QWidget *shown) const
    {
        shown->repaint();
        QWidget *window = form.widget();
        return backingStorePixels(window, QRect(shown->mapTo(window, QPoint()), shown->size()));
    }
};

// How a picture is made and given to its control.
enum class Made
{
    Opaque,
    Translucent,
    Colours256,
    SixteenBits,
    Stretched
};

// One picture control, from the back to the front: where it lies, the size of its picture.
struct PictureControl
{
    QRect bounds;
    QSize size;
    Made made = Made::Opaque;
};

// A picture whose every pixel has a colour of its own, different in each generation, so that
// a part of it drawn in the wrong place, or the picture before, shows.
QImage patterned(QSize size, int generation, Made made)
{
    const bool translucent = made == Made::Translucent;
    QImage picture(size, translucent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixelColor(x, y,
                                  QColor((11 * x + 50 * generation) % 256, (7 * y) % 256,
                                         (x * y + 90 * generation) % 256,
                                         translucent ? (9 * x + 5 * y) % 256 : 255));
    switch (made) {
    case Made::Translucent:
        return picture;
    case Made::Colours256:
        return picture.convertToFormat(QImage::Format_Indexed8);
    case Made::SixteenBits:
        return picture.convertToFormat(QImage::Format_RGB16);
    case Made::Opaque:
    case Made::Stretched:
        break;
    }
    return picture;
}

// The display window in small: picture controls on a black form, over a bevel.
struct PictureFixture
{
    tk::Form form{QStringLiteral("Pictures")};
    std::vector<tk::Image *> images;

    explicit PictureFixture(const QList<PictureControl> &controls)
    {
        form.setClientSize(240, 320);
        form.setColor(tk::color::black);
        form.add<tk::Bevel>(tk::BevelStyle::Raised)->setBounds(20, 20, 190, 280);
        for (const PictureControl &control : controls) {
            auto *image = form.add<tk::Image>();
            image->setBounds(control.bounds.x(), control.bounds.y(), control.bounds.width(),
                             control.bounds.height());
            image->setStretch(control.made == Made::Stretched);
            image->setPicture(patterned(control.size, 0, control.made));
            images.push_back(image);
        }
    }

    // What the window shows, against what drawing it whole into a picture draws.
    void compareWithAWholeDrawing(const char *when) const
    {
        QWidget *window = form.widget();
        const QImage whole = window->grab().toImage();
        const QImage shown = backingStorePixels(window, window->rect());
        QVERIFY2(!shown.isNull() && shown.convertToFormat(QImage::Format_RGB32) ==
                                        whole.convertToFormat(QImage::Format_RGB32),
                 when);
    }
};

} // namespace

Q_DECLARE_METATYPE(Key)
Q_DECLARE_METATYPE(Look)
Q_DECLARE_METATYPE(PictureControl)

class DrawingCachesTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyAnEqualKeyFinds_data();
    void onlyAnEqualKeyFinds();
    void theOldestMakesRoom();
    void nothingIsMadeTwiceWhileKept();
    void eachGlyphIsItsOwnDrawing();
    void aCopiedLookIsTheStyleDrawing_data();
    void aCopiedLookIsTheStyleDrawing();
    void aCopiedPictureIsWhatAPainterDraws_data();
    void aCopiedPictureIsWhatAPainterDraws();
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

void DrawingCachesTest::aCopiedLookIsTheStyleDrawing_data()
{
    QTest::addColumn<Look>("look");
    const auto box = [](Look look) {
        look.kind = Kind::CheckBox;
        if (look.caption.isNull())
            look.caption = QStringLiteral("0");
        return look;
    };
    QTest::newRow("box unticked") << box({});
    QTest::newRow("box ticked") << box({.checked = true});
    QTest::newRow("box disabled") << box({.disabled = true});
    QTest::newRow("box ticked disabled") << box({.checked = true, .disabled = true});
    QTest::newRow("box focused") << box({.focused = true});
    QTest::newRow("box ticked focused") << box({.checked = true, .focused = true});
    QTest::newRow("box under the mouse") << box({.underMouse = true});
    QTest::newRow("box pressed") << box({.underMouse = true, .pressed = true});
    QTest::newRow("box ticked pressed") << box({.checked = true, .pressed = true});
    QTest::newRow("box right to left") << box({.checked = true, .rightToLeft = true});
    QTest::newRow("box in an inactive window") << box({.checked = true, .inactive = true});
    QTest::newRow("box with an access key") << box({.caption = QStringLiteral("&Sept")});
    QTest::newRow("box with a longer caption")
        << box({.caption = QStringLiteral("Segments allumés"), .checked = true});
    QTest::newRow("box in a bigger font") << box({.checked = true, .bigFont = true});
    QTest::newRow("box in another colour") << box({.checked = true, .textColour = true});
    for (Kind kind : {Kind::Label, Kind::ColouredLabel}) {
        const char *name = kind == Kind::Label ? "label" : "readout";
        const auto label = [kind](Look look) {
            look.kind = kind;
            return look;
        };
        for (const char *text : {"0", "7", "128", "255"})
            QTest::addRow("%s %s", name, text) << label({.caption = QString::fromLatin1(text)});
        QTest::addRow("%s disabled", name)
            << label({.caption = QStringLiteral("64"), .disabled = true});
        QTest::addRow("%s right to left", name)
            << label({.caption = QStringLiteral("64"), .rightToLeft = true});
        QTest::addRow("%s in an inactive window", name)
            << label({.caption = QStringLiteral("64"), .inactive = true});
        QTest::addRow("%s in a bigger font", name)
            << label({.caption = QStringLiteral("64"), .bigFont = true});
        QTest::addRow("%s in another colour", name)
            << label({.caption = QStringLiteral("64"), .textColour = true});
        QTest::addRow("%s with an ampersand", name) << label({.caption = QStringLiteral("A&B")});
    }
    const auto group = [](Look look) {
        look.kind = Kind::GroupBox;
        if (look.caption.isNull())
            look.caption = QStringLiteral("Allumer les segments");
        return look;
    };
    QTest::newRow("group box") << group({});
    QTest::newRow("group box disabled") << group({.disabled = true});
    QTest::newRow("group box right to left") << group({.rightToLeft = true});
    QTest::newRow("group box in an inactive window") << group({.inactive = true});
    QTest::newRow("group box in a bigger font") << group({.bigFont = true});
    QTest::newRow("group box with an access key") << group({.caption = QStringLiteral("&Choix")});
    QTest::newRow("group box without a caption") << group({.caption = QStringLiteral("")});
}

// Drawn on the screen first by the style (nothing is kept for that look yet), then from the
// copy kept, with the style drawing nothing; both must be what Qt's own widget draws in the
// same place.
void DrawingCachesTest::aCopiedLookIsTheStyleDrawing()
{
    QFETCH(Look, look);
    LookFixture fixture;
    fixture.other.setGeometry(400, 300, 50, 50);
    fixture.other.show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.form.widget()));
    fixture.prepare(look);
    QWidget *control = fixture.control(look.kind);
    QWidget *twin = fixture.twin(look.kind);

    fixture.showOnly(twin, control, look);
    const QImage drawnByQt = fixture.shot(twin);

    fixture.showOnly(control, twin, look);
    const QImage drawnFirst = fixture.shot(control);
    QCoreApplication::processEvents();
    const int drawnBefore = fixture.style->drawn;
    const QImage copied = fixture.shot(control);
    // At a fractional scale a widget does not cover whole pixels, and the style draws again.
    const qreal ratio = control->devicePixelRatioF();
    if (ratio == std::floor(ratio))
        QCOMPARE(fixture.style->drawn, drawnBefore);

    QCOMPARE(drawnFirst, drawnByQt);
    QCOMPARE(copied, drawnByQt);

    // Nothing more to draw once the copy is kept: the widget rests.
    PaintCounter painted(control);
    QTest::qWait(50);
    QCOMPARE(painted.count, 0);
}

void DrawingCachesTest::aCopiedPictureIsWhatAPainterDraws_data()
{
    QTest::addColumn<QList<PictureControl>>("controls");
    const QSize bar(95, 18);
    const QSize side(20, 97);
    const auto digit = [&](Made made) {
        return QList<PictureControl>{{{151, 160, 20, 97}, side, made},
                                     {{56, 64, 20, 97}, side, made},
                                     {{66, 54, 95, 18}, bar, made},
                                     {{66, 152, 95, 18}, bar, made}};
    };
    QTest::newRow("one picture filling its control")
        << QList<PictureControl>{{{30, 30, 95, 18}, bar}};
    QTest::newRow("bars over the ends of the side bars") << digit(Made::Opaque);
    QTest::newRow("smaller than its control, over the bevel")
        << QList<PictureControl>{{{15, 15, 60, 70}, {25, 35}}};
    QTest::newRow("larger than its control") << QList<PictureControl>{{{30, 30, 40, 20}, bar}};
    QTest::newRow("smaller than its control, under a bar")
        << QList<PictureControl>{{{56, 64, 30, 110}, side}, {{66, 54, 95, 18}, bar}};
    QTest::newRow("under a smaller picture")
        << QList<PictureControl>{{{56, 64, 20, 97}, side}, {{40, 50, 120, 40}, bar}};
    QTest::newRow("partly out of the window")
        << QList<PictureControl>{{{200, 280, 95, 60}, {95, 60}}};
    QTest::newRow("translucent, over another") << QList<PictureControl>{
        {{56, 64, 20, 97}, side}, {{40, 60, 95, 18}, bar, Made::Translucent}};
    QTest::newRow("of 256 colours") << digit(Made::Colours256);
    QTest::newRow("in 16-bit colour") << digit(Made::SixteenBits);
    QTest::newRow("stretched") << QList<PictureControl>{{{56, 64, 40, 120}, side, Made::Stretched},
                                                        {{66, 54, 95, 18}, bar}};
}

// Each control is given a new picture in turn, from the back to the front and back again, as
// the display's segments are: the window must then show what drawing it whole draws.
void DrawingCachesTest::aCopiedPictureIsWhatAPainterDraws()
{
    QFETCH(QList<PictureControl>, controls);
    PictureFixture fixture(controls);
    fixture.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.form.widget()));
    fixture.compareWithAWholeDrawing("shown");
    int generation = 0;
    const auto change = [&](int index) {
        ++generation;
        fixture.images[size_t(index)]->setPicture(
            patterned(controls[index].size, generation, controls[index].made));
        QCoreApplication::processEvents();
        fixture.compareWithAWholeDrawing(
            qPrintable(QStringLiteral("picture %1 changed").arg(index)));
    };
    for (int index = 0; index < controls.size(); ++index)
        change(index);
    for (int index = int(controls.size()) - 1; index >= 0; --index)
        change(index);
}

QTEST_MAIN(DrawingCachesTest)
#include "test_drawing_caches.moc"
