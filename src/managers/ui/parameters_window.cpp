#include "managers/ui/parameters_window.h"

using namespace Qt::StringLiterals;

namespace managers {

ParametersWindow::ParametersWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(u"TForm50"_s);
    setWindowTitle(u"Parameters"_s);
    hide();
}

} // namespace managers
