#pragma once

#include <memory>

#include <QDialog>

#include "managers/blogs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace managers {

// "Blogs [add|edit]": one blog post.
class BlogEditor : public QDialog {
    Q_OBJECT
public:
    BlogEditor(shell::Connection& main, shell::Interaction& io, bool add, const Blog& blog, QWidget* parent = nullptr);

    QComboBox* siteBox() const { return m_siteBox; }
    QLineEdit* titleEdit() const { return m_title; }
    QLineEdit* urlEdit() const { return m_url; }
    QPlainTextEdit* textEdit() const { return m_text; }
    QLabel* counter() const { return m_counter; }
    void save();

private:
    shell::Connection& m_main;
    shell::Interaction& m_io;
    bool m_add;
    Blog m_blog;
    QComboBox* m_siteBox;
    QLineEdit* m_title;
    QLineEdit* m_url;
    QPlainTextEdit* m_text;
    QLabel* m_counter;
};

// "Blogs": the blog posts of the sites.
class BlogsWindow : public QDialog {
    Q_OBJECT
public:
    BlogsWindow(shell::Connection& main, shell::Interaction& io, QWidget* parent = nullptr);
    ~BlogsWindow() override;

    BlogsManager& manager() { return *m_manager; }
    QComboBox* siteBox() const { return m_siteBox; }
    QLineEdit* searchEdit() const { return m_search; }
    QTableView* grid() const { return m_grid; }
    QPushButton* button(const QString& caption) const;

    void newRecord();
    void editRecord();
    void deleteRecord();
    void deleteAll();

private:
    void refresh();

    shell::Connection& m_main;
    shell::Interaction& m_io;
    std::unique_ptr<shell::Connection> m_connection;
    std::unique_ptr<BlogsManager> m_manager;
    QComboBox* m_siteBox;
    QLineEdit* m_search;
    QTableView* m_grid;
};

} // namespace managers
