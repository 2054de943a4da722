#pragma once

#include <QString>

#include "editing/product_record_io.h"

namespace editing {

class RecordHost;
class SubRecordManagers;
struct RecordControls;

// The record window's three category levels with the sale choice, and the buttons that
// edit the product's categories and fix its theme categories.
class CategoryLevels {
public:
    CategoryLevels(RecordHost& host, RecordControls& ui, SubRecordManagers& counts)
        : m_host(host), m_ui(ui), m_counts(counts)
    {
    }

    // Shows the stored product's levels and sale choice.
    void select(const QString& id);
    // A level's box was chosen: the levels below follow.
    void levelChanged(int level);
    // The levels and the sale choice as the boxes hold them now.
    CategoryChoice choice() const;
    void fixAssociations();
    void editCategories();
    void editRelatedCategories();

private:
    RecordHost& m_host;
    RecordControls& m_ui;
    SubRecordManagers& m_counts;
};

} // namespace editing
