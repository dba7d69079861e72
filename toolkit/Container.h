// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <utility>
#include <vector>

class QFont;
class QWidget;

namespace tk {

class Control;

// Something that holds controls: a window, a panel, a group box. It owns what it holds.
class Container
{
public:
    virtual ~Container();
    virtual QWidget *widget() const = 0;
    // The widget its controls' widgets go into, as it is: asked for as each of them is
    // realised, once the container's own widget is made (see Control).
    virtual QWidget *parentForControls() const { return widget(); }
    // The font its controls inherit.
    virtual QFont inheritedFont() const = 0;

    // Realises every control held, in the order they were made, and theirs in turn. Controls
    // made afterwards are realised as they are made.
    void realiseControls();
    bool controlsRealised() const { return realised_; }

    // Creates a control inside this container, e.g. add<tk::Label>(u"Temporisation"_s).
    template <class C, class... Args> C *add(Args &&...args)
    {
        auto control = std::make_unique<C>(*this, std::forward<Args>(args)...);
        C *raw = control.get();
        owned_.push_back(std::move(control));
        // Made in a container already shown: realised at once, now that it is whole.
        if (realised_)
            realiseLast();
        return raw;
    }

protected:
    void destroyControls();

private:
    void realiseLast();

    std::vector<std::unique_ptr<Control>> owned_;
    bool realised_ = false;
};

} // namespace tk
