// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/Memo.h"

#include "toolkit/Error.h"
#include "toolkit/RegularFile.h"
#include "toolkit/TextCodec.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

namespace tk {

namespace {

void applyScrollBars(QPlainTextEdit &editor, ScrollBars bars)
{
    const bool vertical = bars == ScrollBars::Vertical || bars == ScrollBars::Both;
    const bool horizontal = bars == ScrollBars::Horizontal || bars == ScrollBars::Both;
    editor.setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    editor.setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
}

void applyWordWrap(QPlainTextEdit &editor, bool wrap)
{
    editor.setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

} // namespace

// A text box lays its text out as soon as it is made, so it is made when its window is first
// shown; until then the memo keeps its lines and settings.
Memo::Memo(Container &parent) : Control(parent, [this] { return makeEditor(); })
{
    whenRealised([this] { showLines(); });
}

QWidget *Memo::makeEditor() const
{
    auto *editor = new QPlainTextEdit;
    editor->setReadOnly(readOnly_);
    editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    editor->setUndoRedoEnabled(false);
    // Tab leaves the text for the next control, as in a memo that does not want tabs.
    editor->setTabChangesFocus(true);
    if (bars_)
        applyScrollBars(*editor, *bars_);
    if (wordWrap_)
        applyWordWrap(*editor, *wordWrap_);
    return editor;
}

QPlainTextEdit *Memo::editor() const
{
    return static_cast<QPlainTextEdit *>(widget());
}

QPlainTextEdit *Memo::madeEditor() const
{
    return static_cast<QPlainTextEdit *>(qtWidget());
}

void Memo::setLines(const QStringList &lines)
{
    lines_ = lines;
    if (madeEditor())
        showLines();
}

void Memo::showLines()
{
    madeEditor()->setPlainText(lines_.join(QLatin1Char('\n')));
    madeEditor()->document()->setModified(false);
    scrollToTop();
}

QStringList Memo::lines() const
{
    // Typing into an editable memo is the only change the stored lines do not know of; the raw
    // text keeps every character as it is, no-break spaces included.
    if (QPlainTextEdit *shown = madeEditor(); shown && shown->document()->isModified())
        return shown->document()->toRawText().split(QChar::ParagraphSeparator);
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
    bars_ = bars;
    if (QPlainTextEdit *shown = madeEditor())
        applyScrollBars(*shown, bars);
}

void Memo::setWordWrap(bool wrap)
{
    wordWrap_ = wrap;
    if (QPlainTextEdit *shown = madeEditor())
        applyWordWrap(*shown, wrap);
}

void Memo::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    if (QPlainTextEdit *shown = madeEditor())
        shown->setReadOnly(readOnly);
}

void Memo::scrollToTop()
{
    QPlainTextEdit *shown = madeEditor();
    if (!shown)
        return;
    QTextCursor cursor = shown->textCursor();
    cursor.movePosition(QTextCursor::Start);
    shown->setTextCursor(cursor);
    shown->verticalScrollBar()->setValue(0);
    shown->horizontalScrollBar()->setValue(0);
}

} // namespace tk
