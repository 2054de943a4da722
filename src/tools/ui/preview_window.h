#pragma once

#include <QDialog>
#include <QUrl>

class QWebEngineView;

namespace tools {

// Whether this build shows the preview in a browser of its own.
bool hasEmbeddedBrowser();

#ifdef VARNOKA_WEBENGINE
// The product preview in an embedded browser filling the window.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PreviewWindow(const QUrl& page, QWidget* parent = nullptr);
    QWebEngineView* view() const { return m_view; }

private:
    QWebEngineView* m_view = nullptr;
};
#endif

} // namespace tools
