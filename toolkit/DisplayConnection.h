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

} // namespace tk
