#include "toolkit/FontPreparation.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace tk {

FontPreparation::FontPreparation()
{
    std::future<bool> application = application_.get_future();
    thread_ = std::thread([application = std::move(application)]() mutable {
        FcInit();
        if (application.get())
            QFontDatabase::families();
    });
}

FontPreparation::~FontPreparation()
{
    finish();
}

void FontPreparation::applicationReady()
{
    if (!told_) {
        told_ = true;
        application_.set_value(true);
    }
}

void FontPreparation::finish()
{
    // Without an application object the thread stops after fontconfig.
    if (!told_) {
        told_ = true;
        application_.set_value(false);
    }
    if (thread_.joinable())
        thread_.join();
}

} // namespace tk
