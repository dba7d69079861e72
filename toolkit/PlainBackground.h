#pragma once

#include <QObject>
#include <QSet>

class QWidget;

namespace tk {

// Labels and group boxes that lie straight on a window's client area, over no other control,
// fill their own background with the window's. The pixels are the same, and such a control is
// then opaque to Qt: when it repaints, the client area is not drawn under it first.
class PlainBackground : public QObject
{
public:
    // Watches the client area's children from now on.
    static void watch(QWidget *client);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PlainBackground(QWidget *client);
    void refresh();

    QWidget *client_;
    // The client's labels and group boxes.
    QSet<QObject *> candidates_;
};

} // namespace tk
