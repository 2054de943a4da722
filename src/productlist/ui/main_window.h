#pragma once

#include <memory>

#include <QLabel>
#include <QMainWindow>
#include <QTableView>
#include <QToolBar>
#include <QVector>

#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/startup.h"

namespace productlist {

// The program's home window: toolbar, product grid, bottom panel, status bar.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int statusPanelCount = 11;

    explicit MainWindow(shell::Interaction& io, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence: switches, paths, connection, caption.
    void startUp(const QStringList& arguments, const QString& executablePath);

    shell::Connection& connection() { return *m_connection; }
    const shell::ConnectOutcome& connectOutcome() const { return m_outcome; }
    bool startUpCompleted() const { return m_startUpCompleted; }
    QLabel* statusPanel(int index) const { return m_statusPanels.at(index); }

    // Brings the window to the front when another start was attempted.
    void bringToFront();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void shutDown();

    shell::Interaction& m_io;
    std::unique_ptr<shell::Connection> m_connection;
    shell::ConnectOutcome m_outcome;
    bool m_startUpCompleted = false;
    bool m_shutDown = false;

    QToolBar* m_toolBar = nullptr;
    QTableView* m_grid = nullptr;
    QWidget* m_bottomPanel = nullptr;
    QVector<QLabel*> m_statusPanels;
};

} // namespace productlist
