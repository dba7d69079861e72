// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// What the bounds on reading cost, offscreen: a statement at the largest size the text box
// takes, in its slowest forms, against the shipped statement; a statement far over the bound
// against a missing one; and loads of a picture followed by 2 GB against the picture alone.
//   lucimal-bench-bounded-reads DATA_DIR [LOADS]
#include "ProcessStats.h"
#include "Report.h"
#include "Summary.h"

#include "toolkit/Error.h"
#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/Memo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The file is always truncated first, so a name can be written again with shorter content. If it
// can't be opened, nothing is written and the caller isn't told.
void writeFile(const QString &name, const QByteArray &bytes, qint64 size = -1)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(bytes);
    // The default of -1 never exceeds the byte count, so the file then holds exactly the given
    // bytes. A larger size extends it without those bytes passing through memory.
    if (size > bytes.size())
        file.resize(size);
}

// A file that can't be opened gives an empty array, the same as an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Seconds of each run of an operation.
std::vector<double> timed(int runs, const std::function<void()> &operation)
{
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        // The clock is read right around the call, so storing the result stays outside the
        // measured time.
        const std::int64_t start = stats::monotonicNs();
        operation();
        seconds.push_back(double(stats::monotonicNs() - start) / 1e9);
    }
    return seconds;
}

// The statement window's text box: loads the file and draws what it shows.
struct TextBox
{
    tk::Form form{QStringLiteral("Travail à faire")};
    tk::Memo *memo;

    TextBox()
    {
        form.setClientSize(551, 555);
        memo = form.add<tk::Memo>();
        memo->setBounds(0, 0, 551, 555);
        // Without wrapping, a long run of W stays a single line, which the second case in main
        // relies on.
        memo->setWordWrap(false);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(16);
        memo->editor()->setFont(font);
        form.show();
        // Handles the events of showing the window here, so that they don't fall into the first
        // timed load.
        QCoreApplication::processEvents();
    }

    void load(const QString &name)
    {
        // An Error ends this load only, so a load that fails can be timed over and over like one
        // that succeeds.
        try {
            memo->loadFromFile(name);
        } catch (const tk::Error &) {
        }
    }

    void loadAndDraw(const QString &name)
    {
        load(name);
        // grab() renders the viewport before it returns, so the drawing is inside the measured
        // time without waiting for a paint event. The picture itself is dropped.
        memo->editor()->viewport()->grab();
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATA_DIR [LOADS]\n", argv[0]);
        return 2;
    }
    // Made absolute before the current directory changes below; a relative DATA_DIR would
    // otherwise be looked up in the temporary folder.
    const QDir data(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    const int loads = argc > 2 ? std::atoi(argv[2]) : 2000;
    QTemporaryDir folder;
    // From here on bare file names mean the temporary folder, for writeFile and for the controls'
    // loads alike.
    QDir::setCurrent(folder.path());
    const qint64 bound = tk::Memo::largestFile;

    TextBox box;
    writeFile(QStringLiteral("TRAV11.TXT"), readFile(data.filePath(QStringLiteral("TRAV11.TXT"))));
    const Summary shipped =
        summarise(timed(20, [&] { box.loadAndDraw(QStringLiteral("TRAV11.TXT")); }));
    // Both cases hold exactly the bound in bytes, at opposite extremes: as many line ends as
    // bytes, or one line holding them all.
    const struct
    {
        const char *what;
        QByteArray bytes;
    } largest[] = {
        {"statement of 64 KiB, only line ends: load and draw (ms, slowest of 5)",
         QByteArray(bound, '\n')},
        {"statement of 64 KiB, one line of W: load and draw (ms, slowest of 5)",
         QByteArray(bound, 'W')},
    };
    for (const auto &[what, bytes] : largest) {
        writeFile(QStringLiteral("TRAV12.TXT"), bytes);
        const Summary atBound =
            summarise(timed(5, [&] { box.loadAndDraw(QStringLiteral("TRAV12.TXT")); }));
        // The slowest run is judged, but the floor is the shipped statement's median. Summaries
        // are in seconds: 0.12 prints as 120.000 ms and is compared with 0.5.
        report::row(what, atBound.max * 1e3, shipped.median * 1e3, "<= 500 ms",
                    report::atMost(atBound.max, 0.5));
    }
    // The qint64 makes the product 64-bit: 2147483648 is one more than a 32-bit int can hold.
    writeFile(QStringLiteral("TRAV13.TXT"), "x", qint64(2) * 1024 * 1024 * 1024);
    // TRAV14.TXT is never written, so this times a load of a missing file. Neither of these two
    // runs draws.
    const Summary missing = summarise(timed(200, [&] { box.load(QStringLiteral("TRAV14.TXT")); }));
    const Summary refused = summarise(timed(200, [&] { box.load(QStringLiteral("TRAV13.TXT")); }));
    report::row("statement of 2 GB refused, against a missing one (us)", refused.median * 1e6,
                missing.median * 1e6, "<= 1000 us", report::atMost(refused.median, 1e-3));

    // A picture control loading the same file again and again, as a loop without delays does.
    tk::Form window(QStringLiteral("Afficheur"));
    window.setClientSize(120, 40);
    tk::Image *image = window.add<tk::Image>();
    image->setBounds(0, 0, 95, 18);
    window.show();
    QCoreApplication::processEvents();
    const QByteArray bar = readFile(data.filePath(QStringLiteral("1.BMP")));
    const auto loadMany = [&](const QString &name) {
        return summarise(timed(loads, [&] {
            image->loadFromFile(name);
            // Events are handled inside the timed run, so repainting that the load has queued
            // counts towards it.
            QCoreApplication::processEvents();
        }));
    };
    writeFile(QStringLiteral("1.BMP"), bar);
    // Starts with the same bytes as 1.BMP, so the two differ only in what follows the picture.
    writeFile(QStringLiteral("0.BMP"), bar, qint64(2) * 1024 * 1024 * 1024);
    const Summary alone = loadMany(QStringLiteral("1.BMP"));
    // Must be read before 0.BMP is loaded: it is the base against which memory kept by those loads
    // shows.
    const long residentAlone = stats::residentKiB();
    const Summary followed = loadMany(QStringLiteral("0.BMP"));
    const long residentFollowed = stats::residentKiB();
    // With medians of 30 and 24 us the ratio is 1.25, which meets the target.
    report::row("picture followed by 2 GB, one load (us, median)", followed.median * 1e6,
                alone.median * 1e6, "ratio <= 1.5",
                report::atMost(followed.median / alone.median, 1.5));
    report::row("picture followed by 2 GB, resident memory after the loads (KiB)",
                double(residentFollowed), double(residentAlone), "ratio <= 1.05",
                report::atMost(double(residentFollowed) / double(residentAlone), 1.05));
    // A missed target shows only in its row; the exit status stays 0.
    return 0;
}
