#include "toolkit/SpinEdit.h"

#include "toolkit/Application.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QToolButton>

#include <limits>

namespace tk {

namespace {

constexpr int arrowWidth = 15;

bool isTypable(QChar c)
{
    return c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') ||
           QString(c) == QLocale().decimalPoint();
}

// Alt with a key is an access key that no enabled button took: it types nothing.
bool isUnansweredAccessKey(const QKeyEvent *event)
{
    return (event->modifiers() & Qt::AltModifier) && !(event->modifiers() & Qt::ControlModifier);
}

// Only the keys that would insert text are filtered; Ctrl shortcuts and editing keys pass.
// Ctrl with Alt is how some keyboards type their third characters, so it is filtered too.
bool isRefused(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((modifiers & (Qt::ControlModifier | Qt::MetaModifier)) && !(modifiers & Qt::AltModifier))
        return false;
    const QString text = event->text();
    for (const QChar c : text) {
        if (c.isPrint() && !isTypable(c))
            return true;
    }
    return false;
}

} // namespace

// The line edit under a spin edit, with its two arrow buttons inside its right edge.
class SpinEditWidget : public QLineEdit
{
public:
    explicit SpinEditWidget(SpinEdit *owner) : owner_(owner)
    {
        up_ = addArrow(Qt::UpArrow, +1);
        down_ = addArrow(Qt::DownArrow, -1);
        setTextMargins(0, 0, arrowWidth, 0);
        connect(this, &QLineEdit::textChanged, this,
                [this] { Application::instance().dispatch(owner_->onChange); });
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            owner_->step(event->key() == Qt::Key_Up ? +1 : -1);
            event->accept();
            return;
        }
        if (isUnansweredAccessKey(event)) {
            event->ignore();
            return;
        }
        // Accepted, so that Enter never reaches the window's default button.
        if (isRefused(event)) {
            QApplication::beep();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        QLineEdit::focusOutEvent(event);
        // Another window taking the activation does not leave the field.
        if (event->reason() != Qt::ActiveWindowFocusReason &&
            event->reason() != Qt::PopupFocusReason)
            owner_->leave();
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QLineEdit::resizeEvent(event);
        const int top = 1;
        const int inner = height() - 2 * top;
        up_->setGeometry(width() - arrowWidth - top, top, arrowWidth, inner / 2);
        down_->setGeometry(width() - arrowWidth - top, top + inner / 2, arrowWidth,
                           inner - inner / 2);
    }

private:
    QToolButton *addArrow(Qt::ArrowType type, int delta)
    {
        auto *arrow = new QToolButton(this);
        arrow->setArrowType(type);
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setCursor(Qt::ArrowCursor);
        // Pressing an arrow moves the focus into the field, as clicking the field would.
        connect(arrow, &QToolButton::pressed, this, [this] { setFocus(Qt::MouseFocusReason); });
        connect(arrow, &QToolButton::clicked, this, [this, delta] { owner_->step(delta); });
        return arrow;
    }

    SpinEdit *owner_;
    QToolButton *up_;
    QToolButton *down_;
};

SpinEdit::SpinEdit(Container &parent, int minValue, int maxValue, int value)
    : Control(parent, new SpinEditWidget(this)), minValue_(minValue), maxValue_(maxValue)
{
    setValue(value);
}

QLineEdit *SpinEdit::editor() const
{
    return static_cast<QLineEdit *>(widget());
}

QString SpinEdit::text() const
{
    return editor()->text();
}

int SpinEdit::value() const
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    const QString shown = text();
    if (!integer.match(shown).hasMatch())
        return minValue_;
    bool ok = false;
    const long long number = shown.toLongLong(&ok);
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return minValue_;
    return static_cast<int>(number);
}

int SpinEdit::clamped(long long value) const
{
    return static_cast<int>(std::clamp<long long>(value, minValue_, maxValue_));
}

void SpinEdit::setValue(int value)
{
    // Setting the same text again is no change and raises no change event.
    editor()->setText(QString::number(clamped(value)));
}

void SpinEdit::step(int delta)
{
    editor()->setText(QString::number(clamped(static_cast<long long>(value()) + delta)));
}

void SpinEdit::leave()
{
    // Only an integer outside the limits is corrected; a text that is no integer stays.
    const int current = value();
    if (clamped(current) != current)
        setValue(current);
}

} // namespace tk
