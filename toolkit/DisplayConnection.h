// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace tk {

// Settings of the program's connection to the display, made before the application object
// connects to it.
//
// The windows change a few small areas at a time (a ticked box, two fields and some segments
// per step of a cycle). Through X's shared memory, Qt waits for a round trip to the server
// before it paints again over an area it has just sent, several times a step; sent in the
// requests themselves, the same pixels need no wait. A user's own QT_XCB_NO_MITSHM is kept.
void prepareDisplayConnection();

// Once connected: lets the connection's socket hold a whole frame of the screen, as far as
// the system allows. Pixels go in the requests, and the maximised main window's first frame
// is several megabytes; with the socket's default room the program would wait for the X
// server to read each part of it before writing the next. Does nothing without X.
void widenDisplaySendBuffer();

} // namespace tk
