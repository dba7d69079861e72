// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// The cycle step's peer: a plain Qt Widgets program repainting what a step of the
// programmer's loop repaints, and nothing of the program's own code. Two windows at the
// programmer's and the display's designed sizes and places; at every tick of a precise timer
// re-armed at 10 ms, the previous step's value field turns white and the current one red, and
// the segments whose state changes read their picture file again (decoded only when its bytes
// differ from the last ones read for that name) and are repainted. Ten digits in a loop.
//   lucimal-bench-step-peer [STEPS]   run in a folder holding the pictures
// Prints one line of totals, the loop's and those of a bare precise timer re-armed the same
// way, in rounds alternating with it:
//   STEP-PEER <steps> <cpu ns> <wall ns> <X server cpu ns> <bare ticks> <cpu ns> <wall ns>
//   <X server cpu ns>
// The X server's CPU time is read when LUCIMAL_BENCH_X_SERVER_PID names it, 0 otherwise.
#include "ProcessStats.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int stepCount = 10;
constexpr int rounds = 5;
constexpr int warmUpSteps = 200;
constexpr int digits[stepCount] = {63, 6, 91, 79, 102, 109, 125, 7, 127, 111};

struct Totals
{
    std::int64_t steps = 0;
    std::int64_t cpu = 0;
    std::int64_t wall = 0;
    std::int64_t serverCpu = 0;
    // From one step's start to the next's, ns.
    std::vector<std::int64_t> periods;
};

std::int64_t serverCpuNs()
{
    static const char *pid = std::getenv("LUCIMAL_BENCH_X_SERVER_PID");
    return pid ? stats::cpuNsOf(std::atoi(pid)) : 0;
}

// A step's value: its number on a white or red ground. Each look is drawn once, the first
// time it is shown: laying the text out again at every repaint would cost more than the rest
// of the step.
class ValueField : public QWidget
{
public:
    ValueField(int value, QWidget *parent) : QWidget(parent), text_(QString::number(value))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void setGround(const QColor &ground)
    {
        if (ground == ground_)
            return;
        ground_ = ground;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, look()); }

private:
    const QImage &look()
    {
        QImage &look = looks_[ground_.rgb()];
        if (look.size() != size()) {
            look = QImage(size(), QImage::Format_RGB32);
            QPainter painter(&look);
            painter.fillRect(look.rect(), ground_);
            painter.setFont(font());
            painter.setPen(QColor(255, 0, 255));
            painter.drawText(look.rect().adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             text_);
        }
        return look;
    }

    QString text_;
    QColor ground_ = Qt::white;
    QHash<QRgb, QImage> looks_;
};

// A segment's picture, read again from its file at every change of the segment.
class SegmentPicture : public QWidget
{
public:
    explicit SegmentPicture(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void load(const QString &name)
    {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(name));
            std::exit(2);
        }
        const QByteArray bytes = file.readAll();
        // The same bytes need no second decoding.
        static QHash<QString, std::pair<QByteArray, QImage>> decoded;
        auto &[lastBytes, image] = decoded[name];
        if (bytes != lastBytes || image.isNull()) {
            lastBytes = bytes;
            image = QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
        }
        image_ = image;
        update();
    }

protected:
    // Through a clip that is not a plain rectangle (a bar covering the end of this one), Qt's
    // raster engine draws span by span, split between the threads of its pool from about a
    // hundred rows on: each exposed rectangle is drawn through a clip of its own instead.
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        const QRegion &exposed = event->region();
        for (const QRect &rect : exposed) {
            if (exposed.rectCount() > 1)
                painter.setClipRect(rect);
            painter.drawImage(rect.topLeft(), image_, rect);
        }
    }

private:
    QImage image_;
};

class Windows
{
public:
    Windows()
    {
        programmer_.setWindowTitle(QStringLiteral("Cycle avec temporisations"));
        fill(programmer_, QColor(0, 255, 255));
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(13);
        font.setBold(true);
        programmer_.setFont(font);
        auto *box = new QGroupBox(QStringLiteral("Etapes du cycle"), &programmer_);
        box->setGeometry(0, 0, 201, 681);
        QFont valueFont(QStringLiteral("Liberation Sans"));
        valueFont.setPixelSize(19);
        valueFont.setBold(true);
        for (int step = 1; step <= stepCount; ++step) {
            auto *field = new ValueField(digits[step - 1], box);
            field->setFont(valueFont);
            field->setGeometry(48, 28 + 64 * (step - 1), 73, 32);
            fields_[step - 1] = field;
        }

        display_.setWindowTitle(QStringLiteral("Afficheur"));
        fill(display_, Qt::black);
        auto *bevel = new QFrame(&display_);
        bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        bevel->setGeometry(40, 32, 193, 281);
        // Stacking order from the back: the horizontal bars cover the ends of the vertical ones.
        addSegment(2, {151, 160, 20, 97});
        addSegment(4, {56, 160, 20, 97});
        addSegment(5, {56, 64, 20, 97});
        addSegment(1, {151, 64, 20, 97});
        addSegment(7, {193, 260, 25, 35});
        addSegment(0, {66, 54, 95, 18});
        addSegment(6, {66, 152, 95, 18});
        addSegment(3, {66, 250, 95, 18});
        for (int segment = 0; segment <= 7; ++segment)
            segments_[segment]->load(pictureFile(segment, false));
    }

    void show()
    {
        placeOuter(programmer_, {6, 16, 416, 746});
        display_.setFixedSize(289, 465);
        display_.move(502, 47);
        programmer_.show();
        display_.show();
    }

    // Once the window manager has framed the programmer, its frame is the designed size.
    void fitFrames() { placeOuter(programmer_, {6, 16, 416, 746}); }

    void step()
    {
        step_ = step_ % stepCount + 1;
        if (step_ == 1) {
            for (int other = 2; other <= stepCount; ++other)
                fields_[other - 1]->setGround(Qt::white);
        } else {
            fields_[step_ - 2]->setGround(Qt::white);
        }
        fields_[step_ - 1]->setGround(Qt::red);
        showDigit(digits[step_ - 1]);
    }

private:
    static void fill(QWidget &window, const QColor &colour)
    {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, colour);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
    }

    static void placeOuter(QWidget &window, const QRect &outer)
    {
        const QSize frame = window.frameGeometry().size() - window.geometry().size();
        window.resize(outer.size() - frame);
        window.move(outer.topLeft());
    }

    static QString pictureFile(int segment, bool lit)
    {
        const char *const unlit[] = {"0.BMP",  "0v.BMP", "0v.BMP", "0.BMP",
                                     "0v.BMP", "0v.BMP", "0.BMP",  "vir0.BMP"};
        const char *const shining[] = {"1.BMP",  "1v.BMP", "1v.BMP", "1.BMP",
                                       "1v.BMP", "1v.BMP", "1.BMP",  "vir1.BMP"};
        return QString::fromLatin1(lit ? shining[segment] : unlit[segment]);
    }

    void addSegment(int segment, const QRect &bounds)
    {
        segments_[segment] = new SegmentPicture(&display_);
        segments_[segment]->setGeometry(bounds);
    }

    // Only the segments whose state changes, from the point down to the top bar.
    void showDigit(int value)
    {
        for (int segment = 7; segment >= 0; --segment) {
            const bool lit = value & (1 << segment);
            if (lit == lit_[segment])
                continue;
            lit_[segment] = lit;
            segments_[segment]->load(pictureFile(segment, lit));
        }
    }

    QWidget programmer_;
    QWidget display_;
    std::array<ValueField *, stepCount> fields_{};
    std::array<SegmentPicture *, 8> segments_{};
    std::array<bool, 8> lit_{};
    int step_ = 0;
};

// Ticks of a precise timer stopped and started again at each one; work done at each tick.
template <class Work> Totals timerTicks(int ticks, Work work)
{
    Totals totals;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    std::int64_t last = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        timer.stop();
        const std::int64_t now = stats::monotonicNs();
        if (last)
            totals.periods.push_back(now - last);
        last = now;
        work();
        if (++totals.steps >= ticks) {
            loop.quit();
            return;
        }
        timer.start(10);
    });
    const std::int64_t cpu = stats::cpuNs();
    const std::int64_t serverCpu = serverCpuNs();
    const std::int64_t start = stats::monotonicNs();
    timer.start(10);
    loop.exec();
    totals.cpu = stats::cpuNs() - cpu;
    totals.serverCpu = serverCpuNs() - serverCpu;
    totals.wall = last - start;
    return totals;
}

void add(Totals &total, const Totals &round)
{
    total.steps += round.steps;
    total.cpu += round.cpu;
    total.wall += round.wall;
    total.serverCpu += round.serverCpu;
    total.periods.insert(total.periods.end(), round.periods.begin(), round.periods.end());
}

// The step period at a fraction of the sorted periods, ms.
double periodAt(std::vector<std::int64_t> periods, double fraction)
{
    if (periods.empty())
        return 0;
    std::sort(periods.begin(), periods.end());
    const auto at = std::size_t(fraction * double(periods.size() - 1));
    return double(periods[at]) / 1e6;
}

void settle(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

int main(int argc, char **argv)
{
    // A few small areas change at a time: sent in the requests themselves, their pixels need
    // no round trip to the X server before the next paint, as they do through shared memory.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
    QApplication application(argc, argv);
    const int steps = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 10000;

    Windows windows;
    windows.show();
    settle(200);
    windows.fitFrames();
    settle(100);
    timerTicks(warmUpSteps, [&] { windows.step(); });

    // Alternate the two in rounds so that both meet the same state of the machine.
    const int perRound = (steps + rounds - 1) / rounds;
    const int barePerRound = std::max(200, perRound / 5);
    Totals peer, bare;
    for (int round = 0; round < rounds; ++round) {
        add(bare, timerTicks(barePerRound, [] {}));
        add(peer, timerTicks(perRound, [&] { windows.step(); }));
    }
    std::printf("STEP-PEER\t%lld\t%lld\t%lld\t%lld\t%lld\t%lld\t%lld\t%lld\n",
                static_cast<long long>(peer.steps), static_cast<long long>(peer.cpu),
                static_cast<long long>(peer.wall), static_cast<long long>(peer.serverCpu),
                static_cast<long long>(bare.steps), static_cast<long long>(bare.cpu),
                static_cast<long long>(bare.wall), static_cast<long long>(bare.serverCpu));
    // The peer's step periods, median and p99, for bench/classroom.sh.
    std::printf("STEP-PEER-PERIODS\t%.3f\t%.3f\n", periodAt(peer.periods, 0.5),
                periodAt(peer.periods, 0.99));
    return 0;
}
