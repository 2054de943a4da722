#pragma once

#include <QObject>

class QAction;

namespace productlist {

class BackgroundWork;
class BottomPanel;
class FilterPanel;

// The filter panel's commands: the toolbar's button shows and hides the panel, Apply
// lists what it ticks (in the order the bottom panel's selectors ask for), Deactivate
// unticks it; the RUN menu's Filter Update tops up the panel's value lists, and a list
// that arrives fills the facets that wait for it.
class FilterCommands : public QObject {
    Q_OBJECT
public:
    FilterCommands(FilterPanel* panel, QAction* button, QAction* update, BackgroundWork& work,
                   const BottomPanel& order, QObject* parent = nullptr);

    FilterPanel* panel() const { return m_panel; }
    QAction* button() const { return m_button; }
    // Both commands on: the lists and the listing can be read.
    void enable();

    void toggle();
    void apply();
    void deactivate();

Q_SIGNALS:
    // Apply's listing: the window runs it and follows it as after a search.
    void listingRequested(const QString& sql);

private:
    FilterPanel* m_panel;
    QAction* m_button;
    QAction* m_update;
    const BottomPanel& m_order;
};

} // namespace productlist
