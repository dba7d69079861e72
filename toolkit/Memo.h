// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/Control.h"

#include <QStringList>

#include <optional>

class QPlainTextEdit;

namespace tk {

enum class ScrollBars
{
    None,
    Vertical,
    Horizontal,
    Both
};

// A multi-line text box, read-only here: the text can be selected and scrolled, not changed.
class Memo : public Control
{
public:
    explicit Memo(Container &parent);

    void setLines(const QStringList &lines);
    QStringList lines() const;
    // Replaces the lines with those of an 8-bit text file of the current directory, read whole
    // and decoded as Windows-1252. A file that cannot be opened, or is larger than largestFile,
    // raises tk::Error and leaves the text as it was; the larger file is not read at all.
    void loadFromFile(const QString &fileName);
    // A text to read in a window is a few kilobytes. Up to this size, a file of nothing but line
    // ends still loads in a small fraction of a second, and a line of the widest characters
    // stays far within the width Qt can lay out.
    static constexpr qint64 largestFile = 64 * 1024;
    // The lines of a Windows-1252 text: each ends at CR LF, a lone CR or a lone LF.
    static QStringList decodeLines(const QByteArray &bytes);
    void setScrollBars(ScrollBars bars);
    void setWordWrap(bool wrap);
    void setReadOnly(bool readOnly);
    // Shows the text from its first line and column.
    void scrollToTop();

    // The Qt text box, made if it was not yet.
    QPlainTextEdit *editor() const;

private:
    QWidget *makeEditor() const;
    QPlainTextEdit *madeEditor() const;
    void showLines();

    QStringList lines_;
    bool readOnly_ = true;
    std::optional<ScrollBars> bars_;
    std::optional<bool> wordWrap_;
};

} // namespace tk
