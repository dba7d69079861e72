#include "toolkit/PrintDialog.h"

#include "toolkit/Form.h"
#include "toolkit/Printer.h"

#include <QPrintDialog>

namespace tk {

bool PrintDialog::execute()
{
    Printer &printer = Printer::instance();
    // Open on the printer the next document would use.
    printer.followSystemDefault();
    QPrintDialog dialog(&printer.device(), owner_.widget());
    dialog.setWindowModality(Qt::ApplicationModal);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    if (confirmed)
        printer.setChosen();
    return confirmed;
}

} // namespace tk
