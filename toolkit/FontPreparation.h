#pragma once

#include <future>
#include <thread>

namespace tk {

// The first caption of a program waits for fontconfig to read its configuration and for Qt to
// list the installed fonts: a good part of the start. Begun before the application object is
// made, both run on a thread of their own while Qt loads its platform and connects to the
// display, and the first caption finds them done. Qt's font database may be filled from any
// thread; the windows' fonts themselves are still made on the main thread.
class FontPreparation
{
public:
    // Starts reading the font configuration.
    FontPreparation();
    // Waits for the thread, which may be listing the fonts still.
    ~FontPreparation();
    FontPreparation(const FontPreparation &) = delete;
    FontPreparation &operator=(const FontPreparation &) = delete;

    // The application object exists: the thread may now have Qt list the fonts.
    void applicationReady();
    // Waits for the thread to be done; before the application object goes.
    void finish();

private:
    std::promise<bool> application_;
    bool told_ = false;
    std::thread thread_;
};

} // namespace tk
