#include "display/SegmentDisplay.h"

#include "display/U_simul.h"
#include "resources/artwork/Artwork.h"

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

void load(int segment, bool lit)
{
    F_simul->segmentImage(segment)->loadFromFile(QString::fromLatin1(pictureFile(segment, lit)));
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

void fullUpdate(std::int16_t value)
{
    decide(value, [](int segment, bool lit) { load(segment, lit); });
}

void incrementalUpdate(std::int16_t value, std::array<bool, 8> &flags)
{
    decide(value, [&](int segment, bool lit) {
        if (lit == flags[segment])
            return;
        flags[segment] = lit;
        load(segment, lit);
    });
}

} // namespace display

void initafficheur()
{
    allume.fill(false);
    for (int segment = 0; segment <= 7; ++segment)
        display::load(segment, false);
}
