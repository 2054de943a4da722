#pragma once

#include <QWidget>

namespace managers {

// The product parameters window; created hidden at start-up and shown on demand.
class ParametersWindow : public QWidget {
    Q_OBJECT
public:
    explicit ParametersWindow(QWidget* parent = nullptr);
};

} // namespace managers
