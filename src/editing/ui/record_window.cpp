/*
 * Builds and runs the product record dialog. The constructor lays out the controls through
 * RecordWindowBuilder, opens the window's own working session from the main connection, and pings
 * that session on a timer. showRecord fills the controls from the shared EditingState according to
 * the mode, and form reads the controls back into a ProductRecord. At the end of showRecord,
 * m_shownForm and m_shownCategories keep a snapshot of what was first shown. Focus-out events
 * reach FieldExits through eventFilter, releases on the plus label reach RecordActions, and the
 * first non-spontaneous show fits the window to its content within the screen.
 */
#include "editing/ui/record_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QUrl>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>

#include "common/numeric.h"
#include "common/text.h"
#include "common/text_ci.h"
#include "editing/combo_helpers.h"
#include "editing/ui/combo_box_glue.h"
#include "editing/ui/record_window_builder.h"
#include "editing/ui/record_window_tables.h"
#include "shell/app_state.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/ui/hover_emphasis.h"
#include "textgen/ui/translation_window.h"

using namespace Qt::StringLiterals;

namespace editing {

using namespace recordwindow;

namespace {

constexpr int pingIntervalMs = 30000;

} // namespace

RecordWindow::RecordWindow(shell::Connection& mainConnection, shell::Interaction& io,
                           const model::ValueLists& lists, EditingState& state, Mode mode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint)
    , m_io(io)
    , m_lists(lists)
    , m_state(state)
    , m_mode(mode)
    , m_conversionOn(shell::appState().do_parameter_convert)
{
    // The picture hooks open addresses through the desktop's default handler.
    m_pictureHooks.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    setObjectName(u"TForm1"_s);
    setWindowTitle(u"Record Details [item]"_s);
    setFont(QFont(u"Tahoma"_s, 8));
    // The builder runs first so that the lists have boxes to fill.
    RecordWindowBuilder builder(*this, m_ui);
    builder.build();
    shell::HoverEmphasis::instance().install(this);
    m_connection = mainConnection.openWorkingConnection();
    // A session that fails to open or to connect is dropped, so connection() returns null and the
    // parts that need it return early.
    if (m_connection && m_connection->isConnected())
        builder.fillLists(*m_connection);
    else
        m_connection.reset(); // the lists stay empty; saving says so

    // Keeps the window's session from timing out while the user types.
    m_pingTimer = new QTimer(this);
    m_pingTimer->setObjectName(u"pingTimer"_s);
    m_pingTimer->setInterval(pingIntervalMs);
    // The timer is stopped while pinging and restarted afterwards, so the next ping comes a full
    // interval after this one finishes.
    connect(m_pingTimer, &QTimer::timeout, this, [this] {
        m_pingTimer->stop();
        if (m_connection)
            m_connection->ping();
        m_pingTimer->start();
    });
    m_pingTimer->start();
}

RecordWindow::~RecordWindow() = default;

void RecordWindow::showRecord()
{
    const ProductRecord& records = m_state.records;
    const bool edit = m_mode == Mode::Edit;
    // The title's item placeholder is matched ignoring case and becomes Edit or Add; any mode
    // other than Edit reads as Add here.
    setWindowTitle(common::replaceAllCI(windowTitle(), u"item", edit ? u"Edit" : u"Add"));
    m_ui.idLabel->setText(records.id);
    m_ui.buttons.value(u"pictureName"_s)->setVisible(edit);
    m_ui.buttons.value(u"availability"_s)->setVisible(edit);

    // Add shows the record's values as they stand and hides the price site and description
    // controls. It also counts every sub-record with colour, and starts the categories at no sale
    // with fix disabled. Other modes show the readable form of the record.
    if (m_mode == Mode::Add) {
        m_ui.priceSiteBox->hide();
        m_ui.priceSiteLabel->hide();
        fillControls(records);
        for (QWidget* w : {static_cast<QWidget*>(m_ui.labels.value(u"descriptionSite"_s)),
                           static_cast<QWidget*>(m_ui.descriptionSiteBox),
                           static_cast<QWidget*>(m_ui.labels.value(u"descriptionType"_s)),
                           static_cast<QWidget*>(m_ui.descriptionTypeBox),
                           static_cast<QWidget*>(m_ui.buttons.value(u"description"_s))})
            w->hide();
        m_ui.checks.value(u"adatlap"_s)->setChecked(false);
        m_subRecords.setCounts(true, true);
        m_ui.buttons.value(u"fix"_s)->setEnabled(false);
        m_ui.noSaleRadio->setEnabled(true);
        m_ui.noSaleRadio->setChecked(true);
        m_ui.saleRadio->setEnabled(false);
    } else {
        fillControls(readableRecord(records, m_conversionOn));
        // Colouring, and the extra properties and parameters counts, happen only in Edit mode;
        // other modes keep the design captions of those two buttons.
        m_subRecords.setCounts(edit, edit);
        setTranslationCaptions();
    }
    // The price label starts on the HU site when the list has one; otherwise no site is chosen.
    if (const int hu = m_ui.priceSiteBox->findText(u"HU"_s, Qt::MatchFixedString); hu >= 0) {
        m_ui.priceSiteBox->setCurrentIndex(hu);
        m_exits.siteChanged();
    }
    // Categories are loaded from the database for every mode except Add.
    if (m_mode != Mode::Add)
        m_categories.select(records.id);
    // The snapshots are taken after every control, categories included, is filled, so they match
    // what the user first sees.
    m_shownForm = form();
    m_shownCategories = m_categories.choice();
}

void RecordWindow::fillControls(const ProductRecord& shown)
{
    showInBox(m_ui.boxes.value(u"status"_s), shown.status);
    m_ui.checks.value(u"publish"_s)->setChecked(common::StrToBool(shown.publish));
    m_ui.checks.value(u"onspecial"_s)->setChecked(common::StrToBool(shown.onspecial));
    m_ui.checks.value(u"raktaron"_s)->setChecked(common::StrToBool(shown.raktaron));
    // Runs after raktaron is ticked, so the publish box also gets its stock-dependent enabled
    // state, not only its tick.
    m_exits.stockToggled(common::StrToBool(shown.raktaron));
    m_ui.checks.value(u"adatlap"_s)->setChecked(shown.adatlap);
    m_ui.edits.value(u"sorszam"_s)->setText(shown.sorszam);
    m_ui.edits.value(u"beszerzesi_link"_s)->setText(shown.beszerzesi_link);
    m_ui.edits.value(u"netto_darabar"_s)->setText(shown.netto_darabar);
    m_ui.edits.value(u"uj_netto_darabar"_s)->setText(shown.uj_netto_darabar);
    m_ui.edits.value(u"valuta"_s)->setText(shown.valuta);
    showInBox(m_ui.boxes.value(u"nagyraktar"_s), shown.nagyraktar);
    // Identity and free-text fields are copied from the record through each matching column's
    // member pointer.
    for (const QString& field : identityFields() + freeTextFields()) {
        for (const RecordColumn& c : recordColumns()) {
            if (c.column == field)
                showInBox(m_ui.boxes.value(field), shown.*c.field);
        }
    }
    for (const QString& field : componentFields())
        showInBox(m_ui.boxes.value(field), *shown.componentField(field));
    const QString joined[] = {shown.tobbletnyeresegek, shown.kedvezmenyek, shown.fix_ar};
    for (int g = 0; g < 3; ++g) {
        // Each joined value is split at '|' into HU, SK and CZ. For example, 10|5| gives 10, 5 and
        // empty, and missing parts come out empty through QStringList::value.
        const QStringList parts = common::StringExtract(joined[g], u'|');
        for (int s = 0; s < 3; ++s)
            m_ui.siteEdits.at(std::size_t(g * 3 + s))->setText(parts.value(s));
    }
    // What leaving an amount box puts back when its new text is refused.
    for (QLineEdit* edit : m_ui.edits.values() + QList<QLineEdit*>(m_ui.siteEdits.begin(), m_ui.siteEdits.end())) {
        if (!m_exits.amountEditCaption(edit).isEmpty())
            edit->setProperty(acceptedAmount, edit->text());
    }
}

void RecordWindow::setTranslationCaptions()
{
    // Without a session, the captions stay as built.
    if (!m_connection)
        return;
    for (const QString& field : freeTextFields())
        textgen::CheckTranslation(*m_connection, m_io, *m_ui.buttons.value(u"translate_"_s + field),
                                  *m_ui.boxes.value(field));
}

QString RecordWindow::productId() const
{
    // The id is whatever text showRecord last put into the id label.
    return m_ui.idLabel->text();
}

ProductRecord RecordWindow::form() const
{
    ProductRecord form;
    form.id = productId();
    for (const RecordColumn& c : recordColumns()) {
        // A column takes its box's text if it has a box, else its edit's text; a column with
        // neither keeps its default value.
        if (QComboBox* box = m_ui.boxes.value(c.column))
            form.*c.field = box->currentText();
        else if (QLineEdit* edit = m_ui.edits.value(c.column))
            form.*c.field = edit->text();
    }
    for (const QString& field : componentFields())
        *form.componentField(field) = m_ui.boxes.value(field)->currentText();
    form.publish = common::BoolToStr(m_ui.checks.value(u"publish"_s)->isChecked());
    form.onspecial = common::BoolToStr(m_ui.checks.value(u"onspecial"_s)->isChecked());
    form.raktaron = common::BoolToStr(m_ui.checks.value(u"raktaron"_s)->isChecked());
    form.adatlap = m_ui.checks.value(u"adatlap"_s)->isChecked();
    form.valuta = m_ui.edits.value(u"valuta"_s)->text();
    // Site edits are joined back with '|', the reverse of fillControls: HU 10, SK 5 and an empty
    // CZ give 10|5|.
    QString* joined[] = {&form.tobbletnyeresegek, &form.kedvezmenyek, &form.fix_ar};
    for (int g = 0; g < 3; ++g) {
        QStringList parts;
        for (int s = 0; s < 3; ++s)
            parts.append(m_ui.siteEdits.at(std::size_t(g * 3 + s))->text());
        *joined[g] = parts.join(u'|');
    }
    return form;
}

bool RecordWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // An editable box's focus may sit in its line edit: leaving that leaves the box.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (auto* box = widget ? qobject_cast<QComboBox*>(widget->parentWidget()) : nullptr;
            box && box->lineEdit() == widget)
            widget = box;
        // FocusOut is passed on and never consumed; only the plus label's release is consumed.
        if (widget)
            m_exits.fieldLeft(widget);
    } else if (event->type() == QEvent::MouseButtonRelease && watched == m_ui.labels.value(u"plus"_s)) {
        m_actions.addStatus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void RecordWindow::showEvent(QShowEvent* event)
{
    // Sized once its rows hold their texts and styles, before the dialog centres itself.
    if (!event->spontaneous() && !m_fitted) {
        // m_fitted limits the sizing to the first show, and spontaneous shows from the window
        // system are ignored.
        m_fitted = true;
        fitToScreen();
    }
    QDialog::showEvent(event);
}

void RecordWindow::fitToScreen()
{
    // The inner layouts hand their new size hints up through these.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QLayout* outer = layout();
    const QMargins margins = outer->contentsMargins();
    const QSize content = m_ui.content->sizeHint();
    // The designed size is the scrolled content plus the margins, with the spacing and the Save
    // button's height added below it.
    QSize designed(content.width() + margins.left() + margins.right(),
                   content.height() + outer->spacing() + m_ui.buttons.value(u"save"_s)->sizeHint().height()
                       + margins.top() + margins.bottom());
    const QScreen* shownOn = parentWidget() ? parentWidget()->screen() : screen();
    // The title bar and borders are not known before the window is shown.
    const QSize room = shownOn->availableGeometry().size() - QSize(16, 48);
    // When the content is taller than the room, the scroll area will show a vertical bar, so its
    // width is added to keep the content from being clipped sideways.
    if (designed.height() > room.height())
        designed.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The size is bounded by the room. For example, content needing 700x1200 on a 1920x1032
    // available area gives room 1904x984, so the window becomes 700 plus the scroll bar width by
    // 984.
    resize(designed.boundedTo(room));
}

} // namespace editing
