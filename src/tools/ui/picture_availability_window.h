#pragma once

#include <QDialog>
#include <QList>

#include "tools/picture_check.h"

class QLabel;
class QTabBar;

namespace tools {

// A product's twelve pictures, a tab per site: each of the four shows whether the shop
// has it, with its file name beside it. The checks start as the window opens and every
// picture shows its answer as it comes; until then it shows that it is being checked.
class PictureAvailabilityWindow : public QDialog {
    Q_OBJECT
public:
    PictureAvailabilityWindow(QList<SiteAvailability> sites, const HeadCheckSettings& settings,
                              QWidget* parent = nullptr);

    QTabBar* siteTabs() const { return m_tabs; }
    QLabel* imageLabel(int picture) const { return m_images.at(picture); }
    QLabel* nameLabel(int picture) const { return m_names.at(picture); }
    const QList<SiteAvailability>& sites() const { return m_sites; }
    bool checksDone() const { return m_checker->isDone(); }

    // The tab captions, in the order of pictureSites().
    static QStringList tabCaptions();

Q_SIGNALS:
    void checksFinished();

private:
    void showSite(int tab);

    QList<SiteAvailability> m_sites;
    HeadChecker* m_checker = nullptr;
    QTabBar* m_tabs = nullptr;
    QList<QLabel*> m_images;
    QList<QLabel*> m_names;
};

} // namespace tools
