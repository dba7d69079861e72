// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The segment code: bit i of a value lights segment i (0 top bar, 1 upper right, 2 lower
// right, 3 bottom, 4 lower left, 5 upper left, 6 middle bar, 7 decimal point), and the
// routines that bring the display window into line with a value.

// Segments lit by the cycle programmer's own last updates; all false at start.
extern std::array<bool, 8> allume;

namespace display {

// Whether segment i is lit for a value, as decided from segment 7 down: 0 and less light
// nothing, 255 and more light everything.
bool isLit(std::int16_t value, int segment);
// The picture file of a segment in a state: "0.BMP", "1v.BMP", "vir0.BMP"...
const char *pictureFile(int segment, bool lit);
// What a screen reader calls a segment: "barre du haut" ... "point décimal".
QString segmentName(int segment);
// The name of the control that stands for a segment: "0 : barre du haut".
QString segmentControlName(int segment);

// Loads every segment's picture, from segment 7 down to 0.
void fullUpdate(std::int16_t value);
// Loads only the segments whose state differs from their flag, writing the flag first.
void incrementalUpdate(std::int16_t value, std::array<bool, 8> &flags);

} // namespace display

// Clears the flags and loads every unlit picture, from segment 0 up to 7.
void initafficheur();
