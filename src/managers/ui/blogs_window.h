/*
 * Declares the blog editor dialog and the blog list window. Accessors expose the inner widgets and
 * the manager so callers can drive the forms directly. BlogsWindow overrides newRecord and
 * editRecord from ManagerWindow to open a BlogEditor.
 */
#pragma once

#include <memory>

#include <QDialog>

#include "managers/blogs.h"
#include "textgen/ui/manager_window.h"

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
    // When add is true the title shows "[add]" and the site box is enabled; otherwise the title
    // shows "[edit]" and the site is fixed.
    BlogEditor(shell::Connection& main, shell::Interaction& io, bool add, const Blog& blog, QWidget* parent = nullptr);

    QComboBox* siteBox() const { return m_siteBox; }
    QLineEdit* titleEdit() const { return m_title; }
    QLineEdit* urlEdit() const { return m_url; }
    QPlainTextEdit* textEdit() const { return m_text; }
    QLabel* counter() const { return m_counter; }
    // Public, so it can run without the SAVE button; it accepts the dialog only when saveBlog
    // succeeds.
    void save();

private:
    shell::Connection& m_main;
    shell::Interaction& m_io;
    bool m_add;
    // A copy of the record the dialog was opened with; save starts from it.
    Blog m_blog;
    QComboBox* m_siteBox;
    QLineEdit* m_title;
    QLineEdit* m_url;
    QPlainTextEdit* m_text;
    QLabel* m_counter;
};

// "Blogs": the blog posts of the sites.
class BlogsWindow : public textgen::ManagerWindow {
    Q_OBJECT
public:
    BlogsWindow(shell::Connection& main, shell::Interaction& io, QWidget* parent = nullptr);

    BlogsManager& manager() { return *m_manager; }
    QComboBox* siteBox() const { return m_siteBox; }
    QLineEdit* searchEdit() const { return m_search; }

    void newRecord() override;
    void editRecord() override;

private:
    // Set from the pointer that adopt returns in the constructor; this class never deletes it.
    BlogsManager* m_manager;
    QComboBox* m_siteBox;
    QLineEdit* m_search;
};

} // namespace managers
