#pragma once

#include <QObject>

class QWidget;

namespace shell {

// Captions of buttons, edits, labels, check boxes and radio buttons turn blue and
// bold while the mouse is over them. One filter serves every window: install() hooks
// it onto a window's widgets once the window is built.
class HoverEmphasis : public QObject {
    Q_OBJECT
public:
    static HoverEmphasis& instance();

    // Hooks the widget and all of its descendants of the kinds above.
    void install(QWidget* root);

    // Widgets with this property set to true are left alone (status panels, price label).
    static constexpr const char* optOutProperty = "noHoverEmphasis";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HoverEmphasis() = default;
    void hook(QWidget* widget);
};

} // namespace shell
