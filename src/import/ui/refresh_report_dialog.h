#pragma once

#include <QDialog>

#include "import/supplier_refresh.h"

class QPlainTextEdit;
class QPushButton;

namespace import {

// A supplier refresh's report, with the choice to write the ticked changes.
class RefreshReportDialog : public QDialog {
    Q_OBJECT
public:
    RefreshReportDialog(const RefreshReport& report, const ApplyChoice& choice, QWidget* parent = nullptr);

    // Shows the report modally; true when APPLY was pressed.
    static bool review(QWidget* parent, const RefreshReport& report, const ApplyChoice& choice);

    QPlainTextEdit* text() const { return m_text; }
    QPushButton* applyButton() const { return m_applyButton; }
    QPushButton* closeButton() const { return m_closeButton; }

private:
    QPlainTextEdit* m_text;
    QPushButton* m_applyButton;
    QPushButton* m_closeButton;
};

} // namespace import
