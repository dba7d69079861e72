// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "display/SegmentDisplay.h"

#include "display/U_simul.h"
#include "resources/artwork/Artwork.h"

#include <QStringList>

std::array<bool, 8> allume{};

namespace display {

namespace {

// The decision walks down the weights, so a value past 255 keeps every segment lit.
template <class OnSegment> void decide(std::int16_t value, OnSegment onSegment)
{
    int remainder = value;
    for (int segment = 7; segment >= 1; --segment) {
        const int weight = 1 << segment;
        const bool lit = remainder / weight >= 1;
        if (lit)
            remainder -= weight;
        onSegment(segment, lit);
    }
    onSegment(0, remainder >= 1);
}

// The point, the three horizontal bars (top, bottom, middle) and the four vertical ones.
art::Segment segmentShape(int segment)
{
    switch (segment) {
    case 7:
        return art::Segment::Point;
    case 0:
    case 3:
    case 6:
        return art::Segment::Horizontal;
    default:
        return art::Segment::Vertical;
    }
}

// What a screen reader says of one picture.
void describe(int segment, bool lit)
{
    F_simul->segmentImage(segment)->setAccessibleDescription(lit ? QStringLiteral("allumé")
                                                                 : QStringLiteral("éteint"));
}

// What a screen reader says of the window when these segments (bit i for segment i) are lit.
QString windowDescription(unsigned lit)
{
    QStringList litNames;
    for (int i = 0; i <= 7; ++i) {
        if (lit & (1u << i))
            litNames << segmentName(i);
    }
    return litNames.isEmpty() ? QStringLiteral("Aucun segment allumé")
                              : QStringLiteral("Segments allumés : ") + litNames.join(u", ");
}

// What a screen reader says of the window: the segments whose pictures are lit. A running
// cycle shows the same few digits over and over: each description is made once.
void describeWindow()
{
    unsigned lit = 0;
    for (int i = 0; i <= 7; ++i) {
        if (F_simul->segmentImage(i)->accessibleDescription() == QStringLiteral("allumé"))
            lit |= 1u << i;
    }
    static std::array<QString, 256> descriptions;
    QString &description = descriptions[lit];
    if (description.isNull())
        description = windowDescription(lit);
    F_simul->setAccessibleDescription(description);
}

// The window is described once per update, after its pictures, even when a picture could
// not be read: the description then names the segments loaded before it.
class WindowDescription
{
public:
    WindowDescription() = default;
    WindowDescription(const WindowDescription &) = delete;
    WindowDescription &operator=(const WindowDescription &) = delete;
    ~WindowDescription()
    {
        if (changed_)
            describeWindow();
    }
    void changed() { changed_ = true; }

private:
    bool changed_ = false;
};

// Each picture's name is made once: the lesson reads all eight pictures at every click.
const QString &pictureName(int segment, bool lit)
{
    static std::array<std::array<QString, 2>, 8> names;
    QString &name = names[std::size_t(segment)][lit ? 1 : 0];
    if (name.isNull())
        name = QString::fromLatin1(pictureFile(segment, lit));
    return name;
}

void load(int segment, bool lit, WindowDescription &description)
{
    F_simul->segmentImage(segment)->loadFromFile(pictureName(segment, lit));
    describe(segment, lit);
    description.changed();
}

} // namespace

bool isLit(std::int16_t value, int segment)
{
    bool result = false;
    decide(value, [&](int decided, bool lit) {
        if (decided == segment)
            result = lit;
    });
    return result;
}

const char *pictureFile(int segment, bool lit)
{
    return art::segmentFileName(segmentShape(segment), lit);
}

QString segmentName(int segment)
{
    static const char *const names[] = {
        "barre du haut",         "barre en haut à droite", "barre en bas à droite", "barre du bas",
        "barre en bas à gauche", "barre en haut à gauche", "barre du milieu",       "point décimal",
    };
    return QString::fromUtf8(names[segment]);
}

QString segmentControlName(int segment)
{
    return QString::number(segment) + QStringLiteral(" : ") + segmentName(segment);
}

void fullUpdate(std::int16_t value)
{
    WindowDescription description;
    decide(value, [&](int segment, bool lit) { load(segment, lit, description); });
}

void incrementalUpdate(std::int16_t value, std::array<bool, 8> &flags)
{
    WindowDescription description;
    decide(value, [&](int segment, bool lit) {
        if (lit == flags[segment])
            return;
        flags[segment] = lit;
        load(segment, lit, description);
    });
}

} // namespace display

void initafficheur()
{
    allume.fill(false);
    display::WindowDescription description;
    for (int segment = 0; segment <= 7; ++segment)
        display::load(segment, false, description);
}
