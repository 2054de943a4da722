/*
 * hasEmbeddedBrowser reports the VARNOKA_WEBENGINE build flag. Only with that flag does
 * PreviewWindow exist: a 1024 by 768 dialog whose web view fills it edge to edge and starts
 * loading the page as the dialog is constructed.
 */
#include "tools/ui/preview_window.h"

#include <QVBoxLayout>

#ifdef VARNOKA_WEBENGINE
#include <QWebEngineView>
#endif

using namespace Qt::StringLiterals;

namespace tools {

bool hasEmbeddedBrowser()
{
#ifdef VARNOKA_WEBENGINE
    return true;
#else
    return false;
#endif
}

#ifdef VARNOKA_WEBENGINE
PreviewWindow::PreviewWindow(const QUrl& page, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"TForm24"_s);
    setWindowTitle(u"Varnoka - ::// WebBrowser \\\\::"_s);
    resize(1024, 768);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    m_view->setObjectName(u"browser"_s);
    layout->addWidget(m_view);
    m_view->load(page);
}
#endif

} // namespace tools
