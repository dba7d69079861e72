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
};

} // namespace tk
