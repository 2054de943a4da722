#pragma once

#include <memory>

#include <QDialog>

#include "categories/theme_association.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;

namespace categories {

// The category FIX's progress window: a gauge under a red status text, the counters
// as two lists side by side, and the statement last run. It does not block the
// main window.
class AssociationProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit AssociationProgressWindow(QWidget* parent = nullptr);

    // Shows a new window centred on parent; the observer closes (and frees) it when
    // the theme's run is over.
    static std::unique_ptr<AssociationObserver> open(QWidget* parent);
    // A run's observers: a window for the pass over the products; the themes told
    // after it are not shown (a window each would only flash by).
    static ObserverFactory forRun(QWidget* parent);

    QProgressBar* gauge() const { return m_gauge; }
    QLabel* statusLabel() const { return m_status; }
    QListWidget* captionList() const { return m_captions; }
    QListWidget* valueList() const { return m_values; }
    QLabel* queryLabel() const { return m_query; }
    QString value(int row) const;

    void setStatus(const QString& status);
    void setGauge(int percent);
    void setValue(int row, const QString& value);
    void setQuery(const QString& sql);

private:
    QProgressBar* m_gauge;
    QLabel* m_status;
    QListWidget* m_captions;
    QListWidget* m_values;
    QGroupBox* m_queryBox;
    QLabel* m_query;
};

} // namespace categories
