/*
 * A modal dialog with three combo boxes filled from ExclusionChoices, each preselected to the
 * matching value of the initial record. The static edit() builds it on the stack, runs exec() and
 * returns record() only when SAVE accepted it; CLOSE or closing the window gives nullopt.
 */
#include "tools/ui/exclusion_record_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tools {

namespace {

// When selected is not among items, indexOf gives -1 and the box is left with no current item. Its
// currentText is then empty: an initial site missing from choices.sites comes back from record()
// as an empty site.
void fill(QComboBox* box, const QStringList& items, const QString& selected)
{
    box->addItems(items);
    box->setCurrentIndex(int(items.indexOf(selected)));
}

} // namespace

ExclusionRecordDialog::ExclusionRecordDialog(const ExclusionRecord& initial, const ExclusionChoices& choices,
                                             bool editing, QWidget* parent)
    : QDialog(parent),
      m_warehouseBox(new QComboBox(this)),
      m_siteBox(new QComboBox(this)),
      m_manufacturerBox(new QComboBox(this)),
      m_saveButton(new QPushButton(u"SAVE"_s, this)),
      m_closeButton(new QPushButton(u"CLOSE"_s, this))
{
    setObjectName(u"TForm39"_s);
    // Gives "Record Details [edit]" or "Record Details [add]".
    setWindowTitle(u"Record Details ["_s + (editing ? u"edit"_s : u"add"_s) + u"]"_s);
    m_warehouseBox->setObjectName(u"warehouseBox"_s);
    m_siteBox->setObjectName(u"siteBox"_s);
    m_manufacturerBox->setObjectName(u"manufacturerBox"_s);
    m_saveButton->setObjectName(u"saveButton"_s);
    m_closeButton->setObjectName(u"closeButton"_s);

    fill(m_warehouseBox, choices.warehouses, initial.warehouse);
    fill(m_siteBox, choices.sites, initial.site);
    fill(m_manufacturerBox, choices.manufacturers, initial.manufacturer);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Select Warehouse:"_s, this));
    layout->addWidget(m_warehouseBox);
    layout->addWidget(new QLabel(u"Select Site:"_s, this));
    layout->addWidget(m_siteBox);
    layout->addWidget(new QLabel(u"Select Manufacturer:"_s, this));
    layout->addWidget(m_manufacturerBox);
    layout->addLayout(buttons);
    resize(360, 240);

    // These two connections are what make exec() return Accepted or Rejected, and edit() tests
    // exactly that.
    connect(m_saveButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

ExclusionRecord ExclusionRecordDialog::record() const
{
    // The braced values go in the order warehouse, site, manufacturer, each the box's current
    // text.
    return {m_warehouseBox->currentText(), m_siteBox->currentText(), m_manufacturerBox->currentText()};
}

std::optional<ExclusionRecord> ExclusionRecordDialog::edit(QWidget* parent, const ExclusionRecord& initial,
                                                           const ExclusionChoices& choices, bool editing)
{
    // The dialog lives only until edit returns, so its record is read before it goes out of scope.
    ExclusionRecordDialog dialog(initial, choices, editing, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.record();
}

} // namespace tools
