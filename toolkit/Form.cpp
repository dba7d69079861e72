#include "toolkit/Form.h"

#include "toolkit/Accessibility.h"
#include "toolkit/Application.h"
#include "toolkit/Button.h"
#include "toolkit/Control.h"
#include "toolkit/FormViewport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

namespace tk {

namespace {

// Frame of a decorated window, as a window manager draws it, until a real one is measured.
QMargins knownFrame(8 / 2, 27 - 4, 8 / 2, 4);

QMargins frameOf(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QSize screenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

} // namespace

// The Qt window under a form: it turns the window manager's close into the form's Close and
// Enter into the default button, and has no other behaviour of its own.
class FormWidget : public QWidget
{
public:
    explicit FormWidget(Form *form) : form_(form) {}

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        form_->close();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        Button *button = form_->defaultButton();
        if (enter && event->modifiers() == Qt::NoModifier && button && button->isVisible() &&
            button->widget()->isEnabled()) {
            button->click();
            return;
        }
        QWidget::keyPressEvent(event);
    }

    // The window manager's frame is known only once it has framed the window: the window
    // then takes its designed outer size and centred place for real.
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        form_->fitToFrame();
    }

    void moveEvent(QMoveEvent *event) override
    {
        QWidget::moveEvent(event);
        form_->fitToFrame();
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        form_->fitToFrame();
    }

private:
    Form *form_;
};

Form::Form(const QString &caption)
    : widget_(new FormWidget(this)), viewport_(new FormViewport(widget_)), caption_(caption)
{
    accessibility::install();
    widget_->setProperty("tk.form", QVariant::fromValue<void *>(this));
    accessibility::adopt(widget_);
    widget_->setWindowTitle(caption);
    widget_->setAttribute(Qt::WA_DeleteOnClose, false);
    setBorder(BorderStyle::Sizeable);
}

Form::~Form()
{
    destroyControls();
    delete widget_;
}

QWidget *Form::widget() const
{
    return widget_;
}

QWidget *Form::parentForControls() const
{
    return viewport_->client();
}

void Form::setCaption(const QString &caption)
{
    caption_ = caption;
    widget_->setWindowTitle(caption);
}

QString Form::caption() const
{
    return caption_;
}

void Form::setBorder(BorderStyle border)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    switch (border) {
    case BorderStyle::Sizeable:
        flags |= Qt::WindowMinMaxButtonsHint;
        break;
    case BorderStyle::Single:
        flags |= Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint;
        break;
    case BorderStyle::ToolLike:
        flags |= Qt::MSWindowsFixedSizeDialogHint;
        break;
    case BorderStyle::Dialog:
        flags = (flags & ~Qt::Window) | Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
        break;
    }
    widget_->setWindowFlags(flags);
    border_ = border;
    fixedSize_ = border != BorderStyle::Sizeable;
    const QSize designed =
        viewport_->designedSize().isValid() ? viewport_->designedSize() : widget_->size();
    setClientSize(designed.width(), designed.height());
}

void Form::setClientSize(int width, int height)
{
    // A window larger than the screen's free area is as large as the area allows, and
    // scrolls its designed client area.
    viewport_->setDesignedSize(QSize(width, height));
    const QSize shown = viewport_->fitToScreen(knownFrame);
    if (fixedSize_) {
        widget_->setFixedSize(shown);
    } else {
        widget_->setMinimumSize(0, 0);
        widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        widget_->resize(shown);
    }
    viewport_->arrange();
}

void Form::keepInsideScreen(QPoint outerTopLeft)
{
    const QPoint inside = viewport_->placedInside(outerTopLeft, outerSize());
    if (inside != widget_->pos())
        widget_->move(inside);
}

void Form::setOuterSize(int width, int height)
{
    designedOuter_ = QSize(width, height);
    setClientSize(width - knownFrame.left() - knownFrame.right(),
                  height - knownFrame.top() - knownFrame.bottom());
}

void Form::setDesignedPosition(int left, int top)
{
    widget_->move(left, top);
}

void Form::setColor(const QColor &background)
{
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, background);
    widget_->setPalette(palette);
    widget_->setAutoFillBackground(true);
}

void Form::setFont(const QFont &font)
{
    widget_->setFont(font);
}

QFont Form::font() const
{
    return widget_->font();
}

void Form::setIcon(const QPixmap &icon)
{
    widget_->setWindowIcon(QIcon(icon));
}

void Form::setInitialFocus(Control *control)
{
    initialFocus_ = control;
    if (controlsRealised())
        control->widget()->setFocus(Qt::OtherFocusReason);
}

void Form::realise()
{
    if (controlsRealised())
        return;
    realiseControls();
    // Focus goes to a widget that is shown in its window.
    if (initialFocus_)
        initialFocus_->widget()->setFocus(Qt::OtherFocusReason);
}

void Form::setTabOrder(std::initializer_list<Control *> controls)
{
    const Control *previous = nullptr;
    for (const Control *control : controls) {
        if (previous)
            QWidget::setTabOrder(previous->qtWidget(), control->qtWidget());
        previous = control;
    }
}

void Form::setAccessibleDescription(const QString &description)
{
    if (accessibleDescription_ == description)
        return;
    accessibleDescription_ = description;
    accessibility::descriptionChanged(widget_);
}

void Form::announce(const QString &text)
{
    QWidget *focused = widget_->focusWidget();
    QPointer<QWidget> before = announcedTo_;
    announcement_ = text;
    announcedTo_ = focused;
    if (before && before != focused)
        accessibility::descriptionChanged(before);
    if (focused)
        accessibility::descriptionChanged(focused);
}

QString Form::announcementFor(const QWidget *control) const
{
    return control && control == announcedTo_ ? announcement_ : QString();
}

Form *Form::of(const QWidget *widget)
{
    return widget ? static_cast<Form *>(widget->window()->property("tk.form").value<void *>())
                  : nullptr;
}

QSize Form::outerSize() const
{
    if (widget_->isVisible())
        return widget_->frameGeometry().size();
    return widget_->size().grownBy(knownFrame);
}

QPoint Form::centredPosition(QSize screen, QSize outer)
{
    return {std::max(0, (screen.width() - outer.width()) / 2),
            std::max(0, (screen.height() - outer.height()) / 2)};
}

void Form::placeBeforeShowing()
{
    if (designedOuter_.isValid())
        setClientSize(designedOuter_.width() - knownFrame.left() - knownFrame.right(),
                      designedOuter_.height() - knownFrame.top() - knownFrame.bottom());
    if (centred_)
        widget_->move(centredPosition(screenSize(), outerSize()));
    wantedPlace_ = widget_->pos();
    keepInsideScreen(wantedPlace_);
    fitPending_ = true;
}

void Form::fitToFrame()
{
    if (!fitPending_ || !widget_->isVisible() || widget_->isMaximized())
        return;
    const QMargins frame = frameOf(widget_);
    if (frame.isNull())
        return;
    fitPending_ = false;
    knownFrame = frame;
    if (designedOuter_.isValid()) {
        const QSize client(designedOuter_.width() - frame.left() - frame.right(),
                           designedOuter_.height() - frame.top() - frame.bottom());
        if (client != widget_->size())
            setClientSize(client.width(), client.height());
    } else if (viewport_->fitToScreen(frame) != widget_->size()) {
        // Fitted again now that the real frame is known.
        setClientSize(viewport_->designedSize().width(), viewport_->designedSize().height());
    }
    if (centred_)
        wantedPlace_ = centredPosition(screenSize(), outerSize());
    // Placed again from where the window wanted to be, now with its real frame; a window whose
    // designed place is inside the screen's free area is left where the window manager put it.
    const QPoint place = viewport_->placedInside(wantedPlace_, outerSize());
    if ((centred_ || place != wantedPlace_) && place != widget_->frameGeometry().topLeft())
        widget_->move(place);
}

void Form::bringToFront()
{
    if (widget_->isMinimized())
        widget_->showNormal();
    // The offscreen platform used by the tests has no stacking order.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        widget_->raise();
    widget_->activateWindow();
}

bool Form::isVisible() const
{
    return widget_->isVisible();
}

void Form::show()
{
    if (!widget_->isVisible()) {
        realise();
        placeBeforeShowing();
        // The handler runs while the window is being shown; its error does not stop the showing.
        Application::instance().dispatch(onShow);
        widget_->show();
    }
    bringToFront();
}

void Form::showMaximized()
{
    realise();
    if (!widget_->isVisible())
        Application::instance().dispatch(onShow);
    widget_->showMaximized();
    bringToFront();
}

int Form::showModal()
{
    QPointer<QWidget> previous = QApplication::activeWindow();
    modalResult_ = None;
    widget_->setWindowModality(Qt::ApplicationModal);
    show();

    QEventLoop loop;
    modalLoop_ = &loop;
    if (modalResult_ == None && !Application::instance().isTerminated())
        loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;

    widget_->hide();
    widget_->setWindowModality(Qt::NonModal);
    if (previous)
        previous->activateWindow();
    return modalResult_;
}

void Form::setModalResult(ModalResult result)
{
    modalResult_ = result;
    if (modalLoop_ && result != None)
        modalLoop_->exit(result);
}

void Form::close()
{
    if (modalLoop_) {
        setModalResult(Cancel);
        return;
    }
    bool canClose = true;
    bool failed = true;
    Application::instance().dispatch([&] {
        if (onCloseQuery)
            onCloseQuery(canClose);
        failed = false;
    });
    if (failed || !canClose)
        return;
    if (Application::instance().mainForm() == this) {
        // The program ends at once; no other window's close handling runs.
        Application::instance().terminate();
        return;
    }
    widget_->hide();
}

} // namespace tk
