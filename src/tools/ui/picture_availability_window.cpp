/*
 * Shows one site of m_sites at a time under a tab bar, as four rows of a status image and a file
 * name. The constructor joins every site's addresses in site order and starts a HeadChecker on
 * them. Each resultReady index maps to a site (index / 4) and a picture (index % 4): the result is
 * stored in m_sites and redrawn only if that site's tab is showing. Switching tabs redraws from
 * the stored results, so answers that came in for a hidden tab appear once it is chosen. The
 * checker's finished signal is forwarded as checksFinished.
 */
#include "tools/ui/picture_availability_window.h"

#include <utility>

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTabBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tools {

namespace {

// The drawing coordinates in stateImage assume this size: the disc spans 2 to 46, and the tick,
// cross and dots sit around the centre at 24.
constexpr int imageSize = 48;

// The state's image: a green tick, a red cross, a grey question mark, or grey dots
// while the answer is awaited.
QPixmap stateImage(PictureState state)
{
    QPixmap pixmap(imageSize, imageSize);
    // Filled transparent so only the disc shows; without it a new pixmap's contents are undefined.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = state == PictureState::Available ? QColor(0x2e, 0x9e, 0x3e)
        : state == PictureState::NotFound                  ? QColor(0xd0, 0x30, 0x30)
                                                           : QColor(0x90, 0x90, 0x90);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(2, 2, imageSize - 4, imageSize - 4);
    painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // With the 5-pixel round-capped pen, each drawPoint in the Pending case becomes a round white
    // dot at x 14, 24 and 34.
    switch (state) {
    case PictureState::Available:
        painter.drawPolyline(QPolygon(QList<QPoint>{QPoint(13, 25), QPoint(21, 33), QPoint(35, 16)}));
        break;
    case PictureState::NotFound:
        painter.drawLine(15, 15, 33, 33);
        painter.drawLine(33, 15, 15, 33);
        break;
    case PictureState::CouldNotCheck: {
        QFont font = painter.font();
        font.setPixelSize(30);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, u"?"_s);
        break;
    }
    case PictureState::Pending:
        for (int x : {14, 24, 34})
            painter.drawPoint(x, 24);
        break;
    }
    return pixmap;
}

// Pending leaves the switch and returns "checking", as does any value outside the four cases.
QString stateName(PictureState state)
{
    switch (state) {
    case PictureState::Available:
        return u"available"_s;
    case PictureState::NotFound:
        return u"missing"_s;
    case PictureState::CouldNotCheck:
        return u"could not check"_s;
    case PictureState::Pending:
        break;
    }
    return u"checking"_s;
}

} // namespace

QStringList PictureAvailabilityWindow::tabCaptions()
{
    return {u"(HU) MERIDANT"_s, u"(SK) SOLVARIS"_s, u"(CZ) TARVENIK"_s};
}

PictureAvailabilityWindow::PictureAvailabilityWindow(QList<SiteAvailability> sites, const HeadCheckSettings& settings,
                                                     QWidget* parent)
    : QDialog(parent), m_sites(std::move(sites)), m_checker(new HeadChecker(settings, this))
{
    setObjectName(u"TForm25"_s);
    setWindowTitle(u"::// Images available on sites \\\\::"_s);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(u"siteTabs"_s);
    // The tab index doubles as the index into m_sites, so the captions must come in the same order
    // as the sites.
    for (const QString& caption : tabCaptions())
        m_tabs->addTab(caption);
    layout->addWidget(m_tabs);
    auto* grid = new QGridLayout;
    // Exactly four rows; the labels are named picture1Image to picture4Image and picture1Name to
    // picture4Name.
    for (int picture = 0; picture < 4; ++picture) {
        auto* image = new QLabel(this);
        image->setObjectName(u"picture%1Image"_s.arg(picture + 1));
        image->setFixedSize(imageSize, imageSize);
        auto* name = new QLabel(this);
        name->setObjectName(u"picture%1Name"_s.arg(picture + 1));
        name->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(image, picture, 0);
        grid->addWidget(name, picture, 1);
        m_images.append(image);
        m_names.append(name);
    }
    layout->addLayout(grid);

    QStringList urls;
    for (const SiteAvailability& site : std::as_const(m_sites))
        urls += site.urls;
    // Addresses are counted four per site: index 6 is site 1, picture 2.
    connect(m_checker, &HeadChecker::resultReady, this, [this](int index) {
        const qsizetype site = index / 4;
        if (site < m_sites.size())
            m_sites[site].results[index % 4] = m_checker->results().at(index);
        if (site == m_tabs->currentIndex())
            showSite(int(site));
    });
    connect(m_checker, &HeadChecker::finished, this, &PictureAvailabilityWindow::checksFinished);
    connect(m_tabs, &QTabBar::currentChanged, this, &PictureAvailabilityWindow::showSite);
    // Adding the first tab already made index 0 current, before currentChanged was connected, so
    // this call emits nothing and showSite(0) must be called directly.
    m_tabs->setCurrentIndex(0);
    showSite(0);
    // Started only after every connection exists, so no result can arrive unheard.
    m_checker->start(urls);
}

void PictureAvailabilityWindow::showSite(int tab)
{
    // The QTabBar passes -1 when it has no current tab.
    if (tab < 0 || tab >= m_sites.size())
        return;
    const SiteAvailability& site = m_sites.at(tab);
    for (int picture = 0; picture < 4; ++picture) {
        // value() gives a default-constructed HeadResult when a site has fewer than four results,
        // and an empty name when it has fewer file names.
        const HeadResult& result = site.results.value(picture);
        QLabel* image = m_images.at(picture);
        image->setPixmap(stateImage(result.state));
        image->setProperty("state", stateName(result.state));
        // Gives tooltips such as "could not check: <problem>" or "available (HTTP 200)"; status 0
        // adds no HTTP part.
        QString tip = stateName(result.state);
        if (result.state == PictureState::CouldNotCheck)
            tip += u": "_s + result.problem;
        else if (result.status != 0)
            tip += u" (HTTP "_s + QString::number(result.status) + u')';
        image->setToolTip(tip);
        m_names.at(picture)->setText(site.fileNames.value(picture));
    }
}

} // namespace tools
