// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The windows as the X server shows them, through a loop and a lesson, are the same pixel for
// pixel whether the segment pictures and the fields' looks are kept by the server or painted
// by Qt: tests/e2e/test_server_looks_in_x.sh runs this in a real X server once with Qt
// painting everything (LUCIMAL_PLAIN_PAINTING=1, SERVER_LOOKS_SHOTS=write:DIR, which keeps
// each window's picture) and once with the server's looks (SERVER_LOOKS_SHOTS=compare:DIR).
// Offscreen there is no server to keep anything: the test is skipped.
#include "tests/support/ProgramFixture.h"

#include "cycle/U_prog.h"
#include "display/U_simul.h"
#include "lesson/U_manuel.h"
#include "shell/U_une.h"
#include "toolkit/ServerLook.h"

#include <QAbstractButton>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// What the server shows in the window, our windows in it included; the reply comes after
// every request sent before it has been carried out.
QImage shownBy(QWidget *window)
{
    xcb_connection_t *c = connection();
    const auto id = xcb_window_t(window->winId());
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
    if (!geometry)
        return {};
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0, 0, geometry->width,
                                          geometry->height, ~0u),
                            nullptr),
        &std::free);
    if (!image || image->depth != 24)
        return {};
    const QImage pixels(xcb_get_image_data(image.get()), geometry->width, geometry->height,
                        QImage::Format_RGB32);
    return pixels.copy();
}

QAbstractButton *lessonBox(int k)
{
    tk::CheckBox *const boxes[] = {F_manuel->CheckBox1, F_manuel->CheckBox2, F_manuel->CheckBox3,
                                   F_manuel->CheckBox4, F_manuel->CheckBox5, F_manuel->CheckBox6,
                                   F_manuel->CheckBox7, F_manuel->CheckBox8};
    return static_cast<QAbstractButton *>(boxes[k % 8]->widget());
}

} // namespace

class TestServerLooks : public QObject
{
    Q_OBJECT

private:
    QString mode_;
    QString dir_;
    int shot_ = 0;
    int differing_ = 0;

    // Lets every repaint and request go out, then keeps or compares each window's pixels.
    void checkpoint(const char *what, std::initializer_list<QWidget *> windows)
    {
        QTest::qWait(30);
        int index = 0;
        for (QWidget *window : windows) {
            const QImage shown = shownBy(window);
            QVERIFY2(!shown.isNull(), "the server gave no picture of the window");
            const QString file = QStringLiteral("%1/%2-%3.png")
                                     .arg(dir_)
                                     .arg(shot_, 3, 10, QLatin1Char('0'))
                                     .arg(index++);
            if (mode_ == QLatin1String("write")) {
                QVERIFY(shown.save(file));
                continue;
            }
            const QImage plain = QImage(file).convertToFormat(QImage::Format_RGB32);
            QVERIFY2(!plain.isNull(), qPrintable(QStringLiteral("no picture %1").arg(file)));
            QCOMPARE(shown.size(), plain.size());
            int differ = 0;
            QPoint first;
            for (int y = 0; y < shown.height(); ++y) {
                const auto *a = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
                const auto *b = reinterpret_cast<const QRgb *>(plain.constScanLine(y));
                for (int x = 0; x < shown.width(); ++x) {
                    if ((a[x] & 0xffffff) != (b[x] & 0xffffff) && differ++ == 0)
                        first = QPoint(x, y);
                }
            }
            if (differ) {
                shown.save(file + QStringLiteral(".server.png"));
                qWarning("%s, window %d: %d pixels differ, the first at %d,%d", what, index - 1,
                         differ, first.x(), first.y());
                ++differing_;
            }
        }
        ++shot_;
    }

private slots:
    void initTestCase()
    {
        const QString shots = qEnvironmentVariable("SERVER_LOOKS_SHOTS");
        if (shots.isEmpty() || !connection())
            QSKIP("needs a real X server and SERVER_LOOKS_SHOTS "
                  "(tests/e2e/test_server_looks_in_x.sh)");
        mode_ = shots.section(QLatin1Char(':'), 0, 0);
        dir_ = shots.section(QLatin1Char(':'), 1);
        QVERIFY(mode_ == QLatin1String("write") || mode_ == QLatin1String("compare"));
        QVERIFY(QDir(dir_).exists());
    }

    void aLoopAndALessonLookAsQtPaintsThem()
    {
        ProgramFixture program;
        exercice = 1;
        // Steps held ten seconds: the test takes each step itself, as the timer would.
        const int digits[] = {63, 6, 91, 79, 102, 109, 125, 7, 127, 111};
        for (int step = 1; step <= 10; ++step) {
            F_Prog->valueField(step)->setValue(digits[step - 1]);
            F_Prog->delayField(step)->setValue(10);
        }
        F_Prog->show();
        QWidget *programmer = F_Prog->widget();
        QWidget *display = F_simul->widget();
        QVERIFY(QTest::qWaitForWindowExposed(programmer));
        QVERIFY(QTest::qWaitForWindowExposed(display));
        QTest::qWait(300);
        checkpoint("programmer opened", {programmer, display});

        F_Prog->BitBtn2->click();
        int mostShown = 0;
        for (int tick = 0; tick < 24; ++tick) {
            checkpoint("loop step", {programmer, display});
            mostShown = std::max(mostShown, tk::ServerLook::shownCount());
            F_Prog->Timer1Timer();
        }
        F_Prog->BitBtn3->click();
        checkpoint("loop stopped", {programmer, display});
        F_Prog->SpeedButton1->click();
        checkpoint("segments off", {programmer, display});
        if (mode_ == QLatin1String("write"))
            QCOMPARE(mostShown, 0);
        else
            QVERIFY2(mostShown >= 9, "the pictures and a field were not shown by the server");

        F_manuel->show();
        QWidget *lesson = F_manuel->widget();
        QVERIFY(QTest::qWaitForWindowExposed(lesson));
        QTest::qWait(300);
        checkpoint("lesson opened", {lesson, display});
        for (int click = 0; click < 20; ++click) {
            lessonBox(click * 3)->click();
            checkpoint("lesson click", {lesson, display});
        }

        // A control moved over the pictures is shown over them, also while they change
        // under it, and they show again once it has gone.
        F_simul->BitBtn2->setBounds(56, 60, 161, 49);
        checkpoint("a button moved over the pictures", {display});
        for (int click = 0; click < 4; ++click) {
            lessonBox(click)->click();
            checkpoint("lesson click under the button", {lesson, display});
        }
        F_simul->BitBtn2->setBounds(56, 384, 161, 49);
        checkpoint("the button moved back", {display});
        lessonBox(5)->click();
        checkpoint("lesson click after the button left", {lesson, display});
        QCOMPARE(differing_, 0);
    }
};

QTEST_MAIN(TestServerLooks)
#include "test_server_looks.moc"
