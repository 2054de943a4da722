/*
 * Ends the record window: saving through writeProductRecord, leaving with or without a prompt, and
 * comparing the controls with what showRecord() showed. New and cloned products are built under
 * the app's temporary id, so leaving without saving deletes those rows.
 */
#include "editing/ui/record_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include "editing/record_save.h"
#include "model/live_catalogue_reader.h"
#include "shell/app_state.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace editing {

void RecordWindow::saveAndClose()
{
    QCheckBox* sheet = m_ui.checks.value(u"adatlap"_s);
    // The data-sheet offer comes before the connection check, so a ticked box stays ticked even if
    // the save stops here.
    if (!sheet->isChecked() && confirmDataSheet(m_io, false))
        sheet->setChecked(true);
    if (!m_connection || !m_connection->isConnected()) {
        m_io.message(u"Not connected to server."_s);
        return;
    }
    const ProductRecord current = form();
    if (const QString refusal = refusedValue(current); !refusal.isEmpty()) {
        m_io.message(refusal);
        return;
    }
    {
        model::LiveCatalogueReader reader(*m_connection, m_io);
        checkFreeTextTranslations(reader, current);
    }
    SaveRequest request;
    // A clone saves as a new product; only Edit updates an existing one.
    request.mode = m_mode == Mode::Edit ? RecordMode::Edit : RecordMode::Add;
    request.form = current;
    request.categories = m_categories.choice();
    request.temporaryId = QString::number(shell::appState().unique_id);
    request.conversionOn = m_conversionOn;
    const SaveOutcome outcome = writeProductRecord(*m_connection, m_io, request, {});
    if (!outcome.saved)
        return; // told; the window stays open with everything typed
    // The id from the save is shown before the dialog is accepted.
    m_ui.idLabel->setText(outcome.id);
    QDialog::accept();
}

bool RecordWindow::hasChanges() const
{
    return m_state.modification_made || form() != m_shownForm || m_categories.choice() != m_shownCategories;
}

void RecordWindow::closeWithoutSaving()
{
    leave(m_state.modification_made);
}

void RecordWindow::leave(bool ask)
{
    // A failed save in saveAndClose leaves the window open, so answering yes never drops the
    // edits.
    if (ask && m_io.confirm(u"You made mofifications, do you want to save them?"_s)) {
        saveAndClose();
        return;
    }
    // Only a new product has rows under the temporary id.
    if (m_connection && m_mode != Mode::Edit)
        DeleteWithId(*m_connection, m_io, QString::number(shell::appState().unique_id));
    QDialog::reject();
}

void RecordWindow::closeEvent(QCloseEvent* event)
{
    // Stops the window's ping timer before the dialog closes.
    m_pingTimer->stop();
    QDialog::closeEvent(event);
}

} // namespace editing
