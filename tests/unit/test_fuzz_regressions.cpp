// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

// Hostile picture and statement files: the hand-made ones, every input that once made a fuzz
// target fail, files that turn into something else between two loads, and names that are no
// regular file at all.
#include "tests/fuzz/HostileBitmaps.h"
#include "tests/fuzz/Oracles.h"
#include "tests/support/TempDir.h"
#include "toolkit/Error.h"
#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/Memo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>
#include <utility>

Q_DECLARE_METATYPE(hostile::Outcome)

namespace {

const QString incorrect = QStringLiteral("Image bitmap incorrecte");

std::optional<QString> decodeError(const QByteArray &bytes, QImage &picture)
{
    try {
        picture = tk::Image::decodeBitmap(bytes);
    } catch (const tk::Error &error) {
        return error.text();
    }
    return std::nullopt;
}

template <class Load> std::optional<QString> loadError(Load load)
{
    try {
        load();
    } catch (const tk::Error &error) {
        return error.text();
    }
    return std::nullopt;
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) >= 200 && qGreen(pixel) <= 40 && qBlue(pixel) <= 40;
}

bool isBlue(QRgb pixel)
{
    return qBlue(pixel) >= 200 && qRed(pixel) <= 40 && qGreen(pixel) <= 40;
}

QByteArray bitmapOf(QSize size, const QColor &colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

// The inputs that once made a fuzz target fail, kept as files by name.
QList<std::pair<QString, QByteArray>> failedInputs(const QString &kind)
{
    const QDir folder(QStringLiteral(LUCIMAL_SOURCE_DIR "/tests/fuzz/regressions/") + kind);
    QList<std::pair<QString, QByteArray>> inputs;
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            inputs.append({name, file.readAll()});
    }
    return inputs;
}

// The high-water mark of the process's resident memory (Linux), which can be brought down to
// the present use: what one decode needs at its peak, whoever frees it afterwards.
class PeakMemory
{
public:
    // False where the system offers no way to reset the mark.
    static bool reset()
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
    }
    static qint64 megabytes()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
        return 0;
    }
};

// A picture file of a few bytes may ask for no more memory than this, whatever it declares.
constexpr qint64 memoryLimitMb = 512;

// What decoding the bytes adds at its peak to the resident memory, in megabytes, or -1.
qint64 decodingPeakMb(const QByteArray &bytes)
{
    if (!PeakMemory::reset())
        return -1;
    const qint64 before = PeakMemory::megabytes();
    QImage picture;
    decodeError(bytes, picture);
    return PeakMemory::megabytes() - before;
}

// One window holding the two controls that load files.
struct Window
{
    tk::Form form{QStringLiteral("Essai")};
    tk::Image *image = form.add<tk::Image>();
    tk::Memo *memo = form.add<tk::Memo>();
};

} // namespace

class FuzzRegressionsTest : public QObject
{
    Q_OBJECT

private slots:
    void handMadePictures_data();
    void handMadePictures();
    void failedPictureInputs_data();
    void failedPictureInputs();
    void failedStatementInputs();
    void pictureFileChangingBetweenLoads();
    void statementFileChangingBetweenLoads();
    void namesThatAreNoFile_data();
    void namesThatAreNoFile();

private:
    void checkPeakMemory(const QByteArray &bytes);
};

void FuzzRegressionsTest::handMadePictures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<hostile::Outcome>("outcome");
    QTest::addColumn<QSize>("size");
    for (const hostile::Case &c : hostile::cases())
        QTest::newRow(qPrintable(c.name)) << c.bytes << c.outcome << QSize(c.width, c.height);
}

void FuzzRegressionsTest::handMadePictures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(hostile::Outcome, outcome);
    QFETCH(QSize, size);
    QImage picture;
    const std::optional<QString> error = decodeError(bytes, picture);
    switch (outcome) {
    case hostile::Outcome::Picture: {
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
        QCOMPARE(picture.size(), size);
        const QImage painted = oracle::asPainted(picture);
        QVERIFY(isRed(painted.pixel(0, 0)));
        QVERIFY(isBlue(painted.pixel(size.width() - 1, size.height() - 1)));
        break;
    }
    case hostile::Outcome::Refused:
        QCOMPARE(error, std::optional<QString>(incorrect));
        break;
    case hostile::Outcome::Either:
        if (error)
            QCOMPARE(*error, incorrect);
        else
            QCOMPARE(picture.size(), size);
        break;
    case hostile::Outcome::Nothing:
        QVERIFY(!error);
        QVERIFY(picture.isNull());
        break;
    }
    QCOMPARE(oracle::bitmapFault(bytes), QString());
    checkPeakMemory(bytes);
}

void FuzzRegressionsTest::checkPeakMemory(const QByteArray &bytes)
{
    const qint64 peak = decodingPeakMb(bytes);
    if (peak < 0)
        return; // no high-water mark to reset on this system
    QVERIFY2(peak < memoryLimitMb, qPrintable(QStringLiteral("%1 MB at the peak").arg(peak)));
}

void FuzzRegressionsTest::failedPictureInputs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const auto inputs = failedInputs(QStringLiteral("bitmap"));
    QVERIFY(!inputs.isEmpty()); // the folder is where the tests look for it
    for (const auto &[name, bytes] : inputs)
        QTest::newRow(qPrintable(name)) << bytes;
}

void FuzzRegressionsTest::failedPictureInputs()
{
    QFETCH(QByteArray, bytes);
    QImage picture;
    const std::optional<QString> error = decodeError(bytes, picture);
    if (error)
        QCOMPARE(*error, incorrect);
    QCOMPARE(oracle::bitmapFault(bytes), QString());
    checkPeakMemory(bytes);
}

void FuzzRegressionsTest::failedStatementInputs()
{
    for (const auto &[name, bytes] : failedInputs(QStringLiteral("statement"))) {
        const QString fault = oracle::statementFault(bytes);
        QVERIFY2(fault.isEmpty(), qPrintable(name + QStringLiteral(": ") + fault));
    }
}

// "0.BMP" is replaced between loads by another picture, a cut one, a folder and an empty file:
// each load reads what is there now, and a failed one keeps the picture shown before.
void FuzzRegressionsTest::pictureFileChangingBetweenLoads()
{
    TempDir dir;
    Window window;
    const QString name = QStringLiteral("0.BMP");
    auto load = [&] { return loadError([&] { window.image->loadFromFile(name); }); };

    dir.write(name, bitmapOf(QSize(95, 18), Qt::red));
    QCOMPARE(load(), std::nullopt);
    QCOMPARE(window.image->picture().size(), QSize(95, 18));

    dir.write(name, bitmapOf(QSize(20, 97), Qt::green));
    QCOMPARE(load(), std::nullopt);
    QCOMPARE(window.image->picture().size(), QSize(20, 97));
    QCOMPARE(window.image->picture().pixelColor(10, 50), QColor(Qt::green));

    dir.write(name, bitmapOf(QSize(95, 18), Qt::red).chopped(30));
    QCOMPARE(load(), std::optional<QString>(incorrect));
    QCOMPARE(window.image->picture().size(), QSize(20, 97));

    dir.remove(name);
    QVERIFY(QDir(dir.path()).mkdir(name));
    QCOMPARE(load(),
             std::optional<QString>(QStringLiteral("Impossible d'ouvrir le fichier 0.BMP")));
    QCOMPARE(window.image->picture().size(), QSize(20, 97));

    QVERIFY(QDir(dir.path()).rmdir(name));
    dir.write(name, QByteArray());
    QCOMPARE(load(), std::nullopt);
    QVERIFY(window.image->picture().isNull());
}

// The same for a statement: other text, a folder, then an empty file.
void FuzzRegressionsTest::statementFileChangingBetweenLoads()
{
    TempDir dir;
    Window window;
    const QString name = QStringLiteral("TRAV11.TXT");
    auto load = [&] { return loadError([&] { window.memo->loadFromFile(name); }); };

    dir.write(name, "Premier\r\n");
    QCOMPARE(load(), std::nullopt);
    dir.write(name, "Second\r\n\xe9nonc\xe9\r\n");
    QCOMPARE(load(), std::nullopt);
    QCOMPARE(window.memo->lines(),
             (QStringList{QStringLiteral("Second"), QStringLiteral("énoncé")}));

    dir.remove(name);
    QVERIFY(QDir(dir.path()).mkdir(name));
    QCOMPARE(load(),
             std::optional<QString>(QStringLiteral("Impossible d'ouvrir le fichier TRAV11.TXT")));
    QCOMPARE(window.memo->lines().size(), 2);

    QVERIFY(QDir(dir.path()).rmdir(name));
    dir.write(name, QByteArray());
    QCOMPARE(load(), std::nullopt);
    QVERIFY(window.memo->lines().isEmpty());
}

// A picture or statement name that is a FIFO or a device is refused as a folder is: opening a
// FIFO waits for a writer for ever, and a device such as /dev/zero never ends. /dev/null
// stands for every device here, since reading it ends at once whatever the program does.
void FuzzRegressionsTest::namesThatAreNoFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::newRow("picture FIFO") << QStringLiteral("0.BMP") << QStringLiteral("fifo");
    QTest::newRow("picture device") << QStringLiteral("0.BMP") << QStringLiteral("device");
    QTest::newRow("statement FIFO") << QStringLiteral("TRAV1.TXT") << QStringLiteral("fifo");
    QTest::newRow("statement device") << QStringLiteral("TRAV1.TXT") << QStringLiteral("device");
}

void FuzzRegressionsTest::namesThatAreNoFile()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    TempDir dir;
    Window window;
    const QByteArray path = QFile::encodeName(QDir(dir.path()).filePath(name));
    std::thread writer;
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        // Holding the FIFO open bounds the test where the load waits on it: the load sees its
        // end when this side closes.
        const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK);
        QVERIFY(fd >= 0);
        writer = std::thread([fd] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::close(fd);
        });
    } else {
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), QString::fromLocal8Bit(path)));
    }
    const std::optional<QString> error = loadError([&] {
        if (name.endsWith(QLatin1String(".BMP")))
            window.image->loadFromFile(name);
        else
            window.memo->loadFromFile(name);
    });
    if (writer.joinable())
        writer.join();
    QCOMPARE(error,
             std::optional<QString>(QStringLiteral("Impossible d'ouvrir le fichier ") + name));
}

QTEST_MAIN(FuzzRegressionsTest)
#include "test_fuzz_regressions.moc"
