// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/Form.h"

#include "toolkit/Accessibility.h"
#include "toolkit/Application.h"
#include "toolkit/Button.h"
#include "toolkit/Control.h"
#include "toolkit/FormViewport.h"
#include "toolkit/WindowManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace tk {

namespace {

// Until the window manager has framed a window its frame is unknown. Guess the frame the
// window definitions were drawn with, 4-pixel borders under a 19-pixel title bar, so that a
// window manager with a similar frame needs no visible correction once it has framed it.
constexpr QMargins frameGuess(4, 4 + 19, 4, 4);

QSize screenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // No screen at all happens only without a display; any size will do.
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

    // Un-maximised, the window comes back to the bounds it had before it was maximised.
    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange) {
            form_->fitToFrame();
            if (isMinimized())
                form_->minimised();
        } else if (event->type() == QEvent::ActivationChange && isActiveWindow())
            form_->activated();
    }

public:
    Form *form() const { return form_; }

private:
    Form *form_;
};

Form::Form(const QString &caption)
    : widget_(new FormWidget(this)), viewport_(new FormViewport(widget_)), caption_(caption),
      frame_(wm::drawsFrames() ? frameGuess : QMargins())
{
    accessibility::install();
    widget_->setProperty("tk.form", QVariant::fromValue<void *>(this));
    accessibility::adopt(widget_);
    static const bool watching = [] {
        wm::watchFrames([](QWidget *window) {
            if (Form *form = Form::of(window))
                form->fitToFrame();
        });
        return true;
    }();
    Q_UNUSED(watching);
    widget_->setWindowTitle(caption);
    widget_->setAttribute(Qt::WA_DeleteOnClose, false);
    setBorder(BorderStyle::Sizeable);
}

Form *Form::toActivate_ = nullptr;

Form::~Form()
{
    if (toActivate_ == this)
        toActivate_ = nullptr;
    Application &application = Application::instance();
    if (application.frontForm() == this)
        application.setFrontForm(nullptr);
    application.leaveModal(this);
    destroyControls();
    delete widget_;
}

QWidget *Form::qtWidget() const
{
    return widget_;
}

QWidget *Form::widget() const
{
    // Realising changes nothing that can be read back, only what Qt has worked out.
    const_cast<Form *>(this)->realise();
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
    const QSize shown = viewport_->fitToScreen(frame_);
    if (fixedSize_) {
        widget_->setFixedSize(shown);
    } else {
        widget_->setMinimumSize(0, 0);
        widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        widget_->resize(shown);
    }
    viewport_->arrange();
}

void Form::setOuterSize(int width, int height)
{
    designedOuter_ = QSize(width, height);
    place(frame_);
}

void Form::setDesignedPosition(int left, int top)
{
    outerPosition_ = QPoint(left, top);
    place(frame_);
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
    // The widgets are all in the window only now.
    for (const std::vector<Control *> &order : tabOrders_)
        applyTabOrder(order);
    // Focus goes to a widget that is shown in its window.
    if (initialFocus_)
        initialFocus_->widget()->setFocus(Qt::OtherFocusReason);
}

void Form::setTabOrder(std::initializer_list<Control *> controls)
{
    tabOrders_.emplace_back(controls);
    if (controlsRealised())
        applyTabOrder(tabOrders_.back());
}

void Form::applyTabOrder(const std::vector<Control *> &controls)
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
    accessibility::announce(widget_, text);
}

Form *Form::of(const QWidget *widget)
{
    // Asked by the readout at every click: the window's own class answers faster than a
    // property looked up by its name.
    const auto *window = widget ? dynamic_cast<const FormWidget *>(widget->window()) : nullptr;
    return window ? window->form() : nullptr;
}

QPoint Form::centredPosition(QSize screen, QSize outer)
{
    return {std::max(0, (screen.width() - outer.width()) / 2),
            std::max(0, (screen.height() - outer.height()) / 2)};
}

// Every placement goes through the client area: Qt then asks the window manager for the
// client's own place, whatever Qt believes the frame to be at that moment.
// A window too large for the screen's free area is made as large as the area allows, and
// placed inside it.
void Form::place(const QMargins &frame)
{
    if (designedOuter_.isValid())
        viewport_->setDesignedSize(designedOuter_.shrunkBy(frame));
    else if (!viewport_->designedSize().isValid())
        viewport_->setDesignedSize(widget_->size());
    const QSize outer = viewport_->fitToScreen(frame).grownBy(frame);
    const QPoint wanted = centred_ ? centredPosition(screenSize(), outer) : outerPosition_;
    const QPoint corner = viewport_->placedInside(wanted, outer);
    const QRect client = QRect(corner, outer).marginsRemoved(frame);
    if (fixedSize_)
        widget_->setFixedSize(client.size());
    placed_ = client;
    if (widget_->geometry() != client)
        widget_->setGeometry(client);
    viewport_->arrange();
}

void Form::placeBeforeShowing()
{
    place(frame_);
    fitPending_ = true;
}

// Called whenever the window manager may have framed the window anew. A window it has just
// shown takes its designed bounds for the real frame; one the user has moved or resized since
// keeps its place, and only the frame is remembered for its next showing.
void Form::fitToFrame()
{
    if (!widget_->isVisible() || keepMaximising())
        return;
    if (widget_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    // Qt may report the state a moment after the manager changed it: a maximised frame is
    // never taken for the frame of the window restored.
    if (wm::isMaximised(widget_).value_or(false))
        return;
    const std::optional<QMargins> frame = wm::frameOf(widget_);
    if (!frame)
        return;
    frame_ = *frame;
    if (fitPending_ || widget_->geometry() == placed_) {
        fitPending_ = false;
        place(frame_);
    }
}

void Form::tellWindowManager()
{
    // Qt's own hints still offer resizing; a window with a close box only offers nothing else.
    if (border_ == BorderStyle::ToolLike || border_ == BorderStyle::Dialog)
        wm::offerCloseBoxOnly(widget_);
}

void Form::hideWindow()
{
    // Shown again, the window comes back where it was left, frame included.
    if (!centred_ && widget_->isVisible() && !widget_->isMaximized() && !widget_->isMinimized())
        outerPosition_ = widget_->geometry().topLeft() - QPoint(frame_.left(), frame_.top());
    widget_->hide();
}

void Form::bringToFront()
{
    unminimise();
    // The offscreen platform used by the tests has no stacking order.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        widget_->raise();
    Application::instance().setFrontForm(this);
    activateSoon();
}

// A window shown on the way to another (the display a lesson shows first) is only raised: one
// activation goes to the window brought to the front last, once the handler has run. Two
// activations for one click would race in the window manager, whose focus-stealing prevention
// may then keep the first window active and stack the second one below it.
void Form::activateSoon()
{
    const bool pending = toActivate_ != nullptr;
    toActivate_ = this;
    if (pending)
        return;
    QMetaObject::invokeMethod(
        qApp,
        [] {
            Form *form = std::exchange(toActivate_, nullptr);
            if (form && form->isVisible())
                form->widget_->activateWindow();
        },
        Qt::QueuedConnection);
}

// Back from the window manager's minimise in the state it had before, maximised or not.
void Form::unminimise()
{
    if (widget_->isMinimized() && !wm::restoreMinimised(widget_))
        widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
}

void Form::activated()
{
    Application &application = Application::instance();
    application.setFrontForm(this);
    Form *modal = application.modalForm();
    if (modal && modal != this)
        QMetaObject::invokeMethod(
            modal->widget_, [modal] { modal->bringBackIfLost(); }, Qt::QueuedConnection);
}

// A modal window offers no minimise, but a window manager may minimise it all the same, or
// minimise the window it blocks and the modal window with it: the program would then wait for
// a window nobody can see, with nothing to click. Both come back at once.
void Form::minimised()
{
    Form *modal = Application::instance().modalForm();
    if (modal)
        QMetaObject::invokeMethod(
            modal->widget_, [modal] { modal->bringBackIfLost(); }, Qt::QueuedConnection);
}

// The modal window back in front of the window it blocks, active, placed as on a new showing;
// also when any other window of the program becomes active while it is open.
void Form::bringBackIfLost()
{
    if (!isModal() || !widget_->isVisible())
        return;
    if (blocked_ && blocked_->isVisible())
        blocked_->unminimise();
    if (widget_->isMinimized()) {
        unminimise();
        place(frame_);
    }
    bringToFront();
}

bool Form::isVisible() const
{
    return widget_->isVisible();
}

void Form::prepareShowing()
{
    placeBeforeShowing();
    // The handler runs while the window is being shown; its error does not stop the showing.
    Application::instance().dispatch(onShow);
    // The window manager reads the hints from the native window, made here before it is mapped.
    widget_->winId();
    tellWindowManager();
}

void Form::show()
{
    if (!widget_->isVisible()) {
        realise();
        prepareShowing();
        widget_->show();
    }
    bringToFront();
}

// The bounds given before maximising are the ones the window manager restores; they are
// corrected for the real frame once the window is shown un-maximised.
void Form::showMaximized()
{
    realise();
    if (!widget_->isVisible()) {
        prepareShowing();
        maximiseRequests_ = 0;
        maximisePending_ = true;
    }
    widget_->showMaximized();
    bringToFront();
}

// A manager may map a window asked for maximised as a normal window (marco does, now and
// then, and keeps it so): once it has framed the window it is asked again, a few times at
// most. Until the window is maximised, it is not placed at its restored bounds, which the
// manager would take for the user's choice of a normal window.
bool Form::keepMaximising()
{
    if (!maximisePending_)
        return false;
    // Until the manager has framed the window, the state on it is the program's own request.
    if (!wm::frameOf(widget_))
        return true;
    const std::optional<bool> maximised = wm::isMaximised(widget_);
    if (!maximised || *maximised) {
        maximisePending_ = false;
        return maximised.has_value();
    }
    constexpr int mostRequests = 3;
    if (maximiseRequests_ == mostRequests) {
        maximisePending_ = false;
        return false;
    }
    ++maximiseRequests_;
    wm::requestMaximised(widget_);
    return true;
}

int Form::showModal()
{
    Application &application = Application::instance();
    QPointer<QWidget> previous = QApplication::activeWindow();
    modalResult_ = None;
    widget_->setWindowModality(Qt::ApplicationModal);
    // The window manager keeps a modal window with the window it blocks, not with the
    // program as a whole, and brings them back together.
    Form *blocked = Form::of(previous);
    if (!blocked || !blocked->isVisible())
        blocked = application.mainForm();
    blocked_ = blocked && blocked != this && blocked->isVisible() ? blocked : nullptr;
    if (blocked_) {
        widget_->winId();
        widget_->windowHandle()->setTransientParent(blocked_->widget_->windowHandle());
    }

    QEventLoop loop;
    modalLoop_ = &loop;
    application.enterModal(this);
    show();
    if (modalResult_ == None && !application.isTerminated())
        loop.exec(QEventLoop::DialogExec);
    application.leaveModal(this);
    modalLoop_ = nullptr;

    hideWindow();
    widget_->setWindowModality(Qt::NonModal);
    if (widget_->windowHandle())
        widget_->windowHandle()->setTransientParent(nullptr);
    blocked_ = nullptr;
    if (Form *before = Form::of(previous); before && before->isVisible())
        before->bringToFront();
    else if (previous)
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
    hideWindow();
}

} // namespace tk
