#pragma once

class QLayout;
class QWidget;

namespace shell {
class Connection;
}

namespace editing {

class RecordWindow;
struct RecordControls;

// Builds the record window's controls into its RecordControls and wires them to the
// window and its parts: the top row, the identity and component boxes on the left, the
// free texts, money, categories, count, picture, description and price rows on the
// right, Save and Close below. Then fills the drop-down lists from the window's session.
class RecordWindowBuilder {
public:
    RecordWindowBuilder(RecordWindow& window, RecordControls& ui) : m_window(window), m_ui(ui) {}

    void build();
    // The price sites and every box's list of choices (with a progress window).
    void fillLists(shell::Connection& connection);

private:
    // record_window_builder.cpp: the top row and the left-hand column.
    QWidget* buildIdentity(QWidget* parent);
    QWidget* buildComponents(QWidget* parent);
    // record_window_right_side.cpp: the right-hand column, top to bottom.
    QWidget* buildRightSide(QWidget* parent);
    QWidget* buildFreeTexts(QWidget* side);
    QWidget* buildMoney(QWidget* side);
    QWidget* buildCategoryLevels(QWidget* side);
    QLayout* buildCountButtons(QWidget* side);
    QLayout* buildPictureButtons(QWidget* side);
    QLayout* buildDescriptionRow(QWidget* side);
    QLayout* buildPriceRow(QWidget* side);

    RecordWindow& m_window;
    RecordControls& m_ui;
};

} // namespace editing
