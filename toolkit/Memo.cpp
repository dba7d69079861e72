#include "toolkit/Memo.h"

#include "toolkit/Error.h"
#include "toolkit/RegularFile.h"
#include "toolkit/TextCodec.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

namespace tk {

Memo::Memo(Container &parent) : Control(parent, new QPlainTextEdit)
{
    editor()->setReadOnly(true);
    editor()->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    editor()->setUndoRedoEnabled(false);
    // Tab leaves the text for the next control, as in a memo that does not want tabs.
    editor()->setTabChangesFocus(true);
}

QPlainTextEdit *Memo::editor() const
{
    return static_cast<QPlainTextEdit *>(qtWidget());
}

void Memo::setLines(const QStringList &lines)
{
    lines_ = lines;
    editor()->setPlainText(lines.join(QLatin1Char('\n')));
    editor()->document()->setModified(false);
    scrollToTop();
}

QStringList Memo::lines() const
{
    // Typing into an editable memo is the only change the stored lines do not know of; the raw
    // text keeps every character as it is, no-break spaces included.
    if (editor()->document()->isModified())
        return editor()->document()->toRawText().split(QChar::ParagraphSeparator);
    return lines_;
}

void Memo::loadFromFile(const QString &fileName)
{
    const std::optional<QByteArray> bytes = readRegularFile(fileName, largestFile);
    if (!bytes)
        throw Error(QStringLiteral("Impossible d'ouvrir le fichier %1").arg(fileName));
    setLines(decodeLines(*bytes));
}

QStringList Memo::decodeLines(const QByteArray &bytes)
{
    const QString text = decodeWindows1252(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

void Memo::setScrollBars(ScrollBars bars)
{
    const bool vertical = bars == ScrollBars::Vertical || bars == ScrollBars::Both;
    const bool horizontal = bars == ScrollBars::Horizontal || bars == ScrollBars::Both;
    editor()->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    editor()->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                      : Qt::ScrollBarAlwaysOff);
}

void Memo::setWordWrap(bool wrap)
{
    editor()->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void Memo::setReadOnly(bool readOnly)
{
    editor()->setReadOnly(readOnly);
}

void Memo::scrollToTop()
{
    QTextCursor cursor = editor()->textCursor();
    cursor.movePosition(QTextCursor::Start);
    editor()->setTextCursor(cursor);
    editor()->verticalScrollBar()->setValue(0);
    editor()->horizontalScrollBar()->setValue(0);
}

} // namespace tk
