/*
 * Modal dialog that shows a refresh report as column-aligned fixed-width text, with APPLY and
 * CLOSE buttons. review() builds it, runs it, and returns true only when APPLY accepted it, which
 * is the form RefreshRun's review callback takes.
 */
#include "import/ui/refresh_report_dialog.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/text.h"

using namespace Qt::StringLiterals;

namespace import {

RefreshReportDialog::RefreshReportDialog(const RefreshReport& report, const ApplyChoice& choice, QWidget* parent)
    : QDialog(parent),
      m_text(new QPlainTextEdit(this)),
      m_applyButton(new QPushButton(u"APPLY"_s, this)),
      m_closeButton(new QPushButton(u"CLOSE"_s, this))
{
    setObjectName(u"refreshReportDialog"_s);
    setWindowTitle(u"REFRESH - "_s + report.supplier);
    m_text->setObjectName(u"reportText"_s);
    m_applyButton->setObjectName(u"applyButton"_s);
    m_closeButton->setObjectName(u"closeButton"_s);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tabs in a fixed-width font do not line up the columns of long names: blanks do.
    m_text->setPlainText(common::alignColumns(reportLines(report, choice)).join(u'\n'));
    // Nothing to write, or neither tick set: there is nothing to agree to.
    m_applyButton->setEnabled(report.changeCount(choice) > 0);
    // CLOSE is the default button, so pressing Enter never writes changes.
    m_closeButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_applyButton);
    buttons->addWidget(m_closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
    resize(900, 600);

    connect(m_applyButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Closing the window any other way rejects the dialog, so review returns false.
bool RefreshReportDialog::review(QWidget* parent, const RefreshReport& report, const ApplyChoice& choice)
{
    RefreshReportDialog dialog(report, choice, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace import
