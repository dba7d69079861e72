#pragma once

#include <memory>
#include <utility>
#include <vector>

class QWidget;

namespace tk {

class Control;

// Something that holds controls: a window, a panel, a group box. It owns what it holds.
class Container
{
public:
    virtual ~Container();
    virtual QWidget *widget() const = 0;
    // The widget that the held controls are children of: the container itself, or the client
    // area inside a window.
    virtual QWidget *clientWidget() const { return widget(); }

    // Creates a control inside this container, e.g. add<tk::Label>(u"Temporisation"_s).
    template <class C, class... Args> C *add(Args &&...args)
    {
        auto control = std::make_unique<C>(*this, std::forward<Args>(args)...);
        C *raw = control.get();
        owned_.push_back(std::move(control));
        return raw;
    }

protected:
    void destroyControls();

private:
    std::vector<std::unique_ptr<Control>> owned_;
};

} // namespace tk
