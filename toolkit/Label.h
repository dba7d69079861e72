// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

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
    // A label named apart from its caption is a readout: a screen reader reads its caption as
    // its text and value. Announced, each new caption is also said at once, as "name : caption"
    // (a readout beside the controls that change it).
    void setAnnounced(bool announced) { announced_ = announced; }

protected:
    QString shownName() const override { return caption(); }

private:
    QLabel *label() const;

    QString caption_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
    bool announced_ = false;
};

} // namespace tk
