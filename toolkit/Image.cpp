#include "toolkit/Image.h"

#include "toolkit/Error.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QWidget>

namespace tk {

class ImageWidget : public QWidget
{
public:
    QImage picture;
    bool stretch = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (picture.isNull())
            return;
        QPainter painter(this);
        if (stretch)
            painter.drawImage(rect(), picture);
        else
            painter.drawImage(0, 0, picture);
    }
};

Image::Image(Container &parent) : Control(parent, new ImageWidget) {}

ImageWidget *Image::image() const
{
    return static_cast<ImageWidget *>(widget());
}

void Image::setPicture(const QImage &picture)
{
    image()->picture = picture;
    image()->update();
}

const QImage &Image::picture() const
{
    return image()->picture;
}

void Image::setStretch(bool stretch)
{
    image()->stretch = stretch;
    image()->update();
}

QImage Image::decodeBitmap(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    if (!bytes.startsWith("BM"))
        throw Error(QStringLiteral("Image bitmap incorrecte"));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        throw Error(QStringLiteral("Image bitmap incorrecte"));
    return picture;
}

void Image::loadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Impossible d'ouvrir le fichier %1").arg(fileName));
    setPicture(decodeBitmap(file.readAll()));
}

} // namespace tk
