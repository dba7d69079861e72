// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Bevel.h"
#include "toolkit/Control.h"

#include <optional>

namespace tk {

class PanelWidget;

// A flat area with bevelled edges and an optional caption; it holds other controls.
class Panel : public Control, public Container
{
public:
    explicit Panel(Container &parent, const QString &caption = QString());
    ~Panel() override;
    // The same widget as a control and as the container of its own controls.
    QWidget *widget() const override { return Control::widget(); }
    QWidget *parentForControls() const override { return qtWidget(); }
    QFont inheritedFont() const override { return font(); }

    void setCaption(const QString &caption);
    QString caption() const;
    void setAlignment(Qt::Alignment alignment);
    // Outer and inner bevels; std::nullopt draws none.
    void setBevels(std::optional<BevelStyle> outer, std::optional<BevelStyle> inner);

protected:
    QString shownName() const override { return caption().trimmed(); }

private:
    PanelWidget *panel() const;
    // The looks kept here, given to the widget when it is made and whenever one changes.
    void giveLooks(PanelWidget &made) const;
    void restyle();

    // What the widget is made with.
    QString caption_;
    Qt::Alignment alignment_ = Qt::AlignCenter;
    std::optional<BevelStyle> outer_ = BevelStyle::Raised;
    std::optional<BevelStyle> inner_;
};

} // namespace tk
