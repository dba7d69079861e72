#pragma once

#include "toolkit/Control.h"

class QLabel;

namespace tk {

// A one-line caption in a box of fixed size; it does not size itself to its text.
class Label : public Control
{
public:
    Label(Container &parent, const QString &caption);

    void setCaption(const QString &caption);
    QString caption() const;
    void setAlignment(Qt::Alignment alignment);
    // Fits the box to the caption, for labels designed to size themselves.
    void fitToCaption();

private:
    QLabel *label() const;
};

} // namespace tk
