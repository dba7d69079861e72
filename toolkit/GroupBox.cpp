#include "toolkit/GroupBox.h"

#include "toolkit/RecentCache.h"

#include <QGroupBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionGroupBox>

namespace tk {

namespace {

// The frame and caption are drawn once into a picture and copied from it afterwards: a control
// inside that repaints (a check box ticked) would otherwise have the style lay out and draw
// the whole group box again behind it.
class GroupBoxWidget : public QGroupBox
{
public:
    GroupBoxWidget() = default;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        const qreal ratio = devicePixelRatio();
        const Drawn now{option.text,          size(),       option.state,
                        palette().cacheKey(), font().key(), ratio};
        const QPixmap &drawn = drawn_.get(now, [&] { return draw(option, ratio); });
        QPainter painter(this);
        painter.setClipRegion(event->region());
        painter.drawPixmap(0, 0, drawn);
    }

private:
    struct Drawn
    {
        QString text;
        QSize size;
        QStyle::State state;
        qint64 palette = 0;
        QString font;
        qreal ratio = 1;
        bool operator==(const Drawn &) const = default;
    };

    QPixmap draw(const QStyleOptionGroupBox &option, qreal ratio) const
    {
        QPixmap picture(size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        // What a painter on the widget itself would start with.
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.setLayoutDirection(layoutDirection());
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
        return picture;
    }

    RecentCache<Drawn, QPixmap, 1> drawn_;
};

} // namespace

GroupBox::GroupBox(Container &parent, const QString &caption)
    : Control(parent, new GroupBoxWidget), caption_(caption)
{
    // Captioned once the control owns the widget (see CheckBox), and once realised: a group
    // box measures its caption as soon as it has one.
    whenRealised([this] { static_cast<QGroupBox *>(qtWidget())->setTitle(caption_); });
}

GroupBox::~GroupBox()
{
    destroyControls();
}

QString GroupBox::caption() const
{
    return caption_;
}

} // namespace tk
