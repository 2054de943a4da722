/*
 * Builds the non-modal progress dialog and ties it to a theme run through AssociationObserver.
 * open() creates a window that deletes itself when closed and returns a WindowObserver for it;
 * destroying that observer closes the window, so the window lives exactly as long as the observer
 * that drives it. forRun() wraps open() in a factory that opens a window only on its first call
 * and hands out QuietObserver afterwards. The value list is kept at least as long as the caption
 * list, so a row index from AssociationRow addresses the same line in both lists.
 */
#include "categories/ui/association_progress_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace categories {

namespace {

// Forwards a run's progress to its window and closes the window at the end.
class WindowObserver final : public AssociationObserver {
public:
    explicit WindowObserver(AssociationProgressWindow* window) : m_window(window) {}
    // Closing is enough to free the window, because open() sets WA_DeleteOnClose; if the window is
    // already gone, the QPointer is null and nothing is called.
    ~WindowObserver() override
    {
        if (m_window)
            m_window->close();
    }

    void setCaption(const QString& caption) override { if (m_window) m_window->setWindowTitle(caption); }
    void setStatus(const QString& status) override { if (m_window) m_window->setStatus(status); }
    void setGauge(int percent) override { if (m_window) m_window->setGauge(percent); }
    void setValue(int row, const QString& value) override { if (m_window) m_window->setValue(row, value); }
    void setQuery(const QString& sql) override { if (m_window) m_window->setQuery(sql); }
    // Single assignment changes are not shown in this window; only the counters, status, gauge and
    // statement are.
    void changed(const QString&, const QString&, bool) override {}

private:
    // QPointer becomes null when the window is deleted, which is what makes every forwarding
    // method above a no-op after that.
    QPointer<AssociationProgressWindow> m_window;
};

} // namespace

// CustomizeWindowHint with only WindowTitleHint keeps a title bar but drops the usual window
// buttons.
AssociationProgressWindow::AssociationProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"TForm42"_s);
    setWindowTitle(u"Progress Window"_s);
    setFixedSize(564, 359);
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new QWidget(this);
    top->setFixedHeight(65);
    auto* stack = new QStackedLayout(top);
    // StackAll keeps both widgets visible at once, so the status text is drawn on top of the gauge
    // instead of replacing it.
    stack->setStackingMode(QStackedLayout::StackAll);
    m_status = new QLabel(top);
    m_status->setObjectName(u"statusLabel"_s);
    m_status->setAlignment(Qt::AlignCenter);
    // Lets mouse events pass through the label that covers the gauge.
    m_status->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font(u"Tahoma"_s);
    font.setPixelSize(21);
    font.setBold(true);
    m_status->setFont(font);
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    m_status->setPalette(palette);
    m_gauge = new QProgressBar(top);
    m_gauge->setObjectName(u"gauge"_s);
    m_gauge->setRange(0, 100);
    m_gauge->setTextVisible(false);
    stack->addWidget(m_status); // over the gauge
    stack->addWidget(m_gauge);
    layout->addWidget(top);

    auto* middle = new QWidget(this);
    auto* lists = new QHBoxLayout(middle);
    lists->setContentsMargins(0, 0, 0, 0);
    lists->setSpacing(0);
    m_captions = new QListWidget(middle);
    m_captions->setObjectName(u"captionList"_s);
    m_captions->setFixedWidth(272);
    m_values = new QListWidget(middle);
    m_values->setObjectName(u"valueList"_s);
    lists->addWidget(m_captions);
    lists->addWidget(m_values);
    layout->addWidget(middle, 1);

    m_queryBox = new QGroupBox(u" Running Query: "_s, this);
    m_queryBox->setFixedHeight(71);
    auto* queryLayout = new QVBoxLayout(m_queryBox);
    m_query = new QLabel(m_queryBox);
    m_query->setObjectName(u"queryLabel"_s);
    m_query->setWordWrap(true);
    m_query->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    queryLayout->addWidget(m_query);
    layout->addWidget(m_queryBox);

    // One empty value is added per caption so that row n of the value list sits beside caption n.
    m_captions->addItems(associationRowCaptions());
    for (int row = 0; row < m_captions->count(); ++row)
        m_values->addItem(QString());
}

std::unique_ptr<AssociationObserver> AssociationProgressWindow::open(QWidget* parent)
{
    auto* window = new AssociationProgressWindow(parent);
    // With this attribute, the close() call in WindowObserver's destructor also deletes the
    // window.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Centres on the parent. For example, a parent centre of (500,400) minus this window's rect
    // centre of (281,179) for 564x359 places the top-left at (219,221).
    if (parent)
        window->move(parent->geometry().center() - window->rect().center());
    window->show();
    return std::make_unique<WindowObserver>(window);
}

ObserverFactory AssociationProgressWindow::forRun(QWidget* parent)
{
    // The flag is captured by value in a mutable lambda, so each copy of the factory keeps its own
    // flag. std::exchange returns the old value: the first call sees false and opens a window, and
    // every later call gets a QuietObserver.
    return [parent, opened = false]() mutable -> std::unique_ptr<AssociationObserver> {
        if (std::exchange(opened, true))
            return std::make_unique<QuietObserver>();
        return open(parent);
    };
}

QString AssociationProgressWindow::value(int row) const
{
    // A row past the end has no item, so an empty string is returned.
    const QListWidgetItem* item = m_values->item(row);
    return item ? item->text() : QString();
}

void AssociationProgressWindow::setStatus(const QString& status)
{
    m_status->setText(status);
}

void AssociationProgressWindow::setGauge(int percent)
{
    m_gauge->setValue(percent);
}

void AssociationProgressWindow::setValue(int row, const QString& value)
{
    // Grows the list for a row beyond the captions. For example, row 12 with 10 rows adds three
    // empty items, then writes the last one.
    while (m_values->count() <= row)
        m_values->addItem(QString());
    m_values->item(row)->setText(value);
}

void AssociationProgressWindow::setQuery(const QString& sql)
{
    m_query->setText(sql);
}

} // namespace categories
