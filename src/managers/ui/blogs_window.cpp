/*
 * Builds the blog-post screens. BlogsWindow lists posts through a BlogsManager that is filtered by
 * site and search text, and it opens a BlogEditor for a new post or for the selected one. The
 * editor copies the Blog it is given and lets the user change the site, title, URL and text. It
 * passes the result to saveBlog and closes only when that call returns true. After every editor
 * run, saved or closed, the list window refreshes so the grid shows what is stored.
 */
#include "managers/ui/blogs_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "shell/connection.h"
#include "shell/interaction.h"
#include "textgen/ui/record_grid.h"

using namespace Qt::StringLiterals;

namespace managers {

// The editor keeps its own copy of blog so that Blog fields the form does not show reach save
// unchanged. The add flag sets the window title and decides whether the site may be changed.
BlogEditor::BlogEditor(shell::Connection& main, shell::Interaction& io, bool add, const Blog& blog, QWidget* parent)
    : QDialog(parent),
      m_main(main),
      m_io(io),
      m_add(add),
      m_blog(blog),
      m_siteBox(new QComboBox(this)),
      m_title(new QLineEdit(blog.title, this)),
      m_url(new QLineEdit(blog.url, this)),
      m_text(new QPlainTextEdit(blog.text, this)),
      m_counter(new QLabel(blogCounter(blog.text), this))
{
    setObjectName(u"TForm14"_s);
    setWindowTitle(add ? u"Blogs [add]"_s : u"Blogs [edit]"_s);
    m_siteBox->setObjectName(u"siteBox"_s);
    m_title->setObjectName(u"titleEdit"_s);
    m_url->setObjectName(u"urlEdit"_s);
    m_text->setObjectName(u"textEdit"_s);
    m_counter->setObjectName(u"counter"_s);
    m_siteBox->addItems({u"HU"_s, u"SK"_s, u"CZ"_s});
    // findText returns -1 when blog.site is not one of the three codes. The box is then left with
    // no current item and its currentText is empty.
    m_siteBox->setCurrentIndex(m_siteBox->findText(blog.site));
    // Only add mode lets the site change; an existing post keeps its site.
    m_siteBox->setEnabled(add);
    // The counter is recomputed from the whole text on every change, using the same blogCounter
    // call that set the first label.
    connect(m_text, &QPlainTextEdit::textChanged, this,
            [this] { m_counter->setText(blogCounter(m_text->toPlainText())); });

    auto* saveButton = new QPushButton(u"SAVE"_s, this);
    saveButton->setObjectName(u"saveButton"_s);
    connect(saveButton, &QPushButton::clicked, this, &BlogEditor::save);
    auto* close = new QPushButton(u"CLOSE"_s, this);
    close->setObjectName(u"closeButton"_s);
    // CLOSE rejects without saving anything.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(u"Site:"_s, this), 0, 0);
    form->addWidget(m_siteBox, 0, 1);
    form->addWidget(new QLabel(u"TITLE"_s, this), 1, 0);
    form->addWidget(m_title, 1, 1);
    form->addWidget(new QLabel(u"URL:"_s, this), 2, 0);
    form->addWidget(m_url, 2, 1);
    form->addWidget(new QLabel(u"TEXT:"_s, this), 3, 0);
    // The text edit gets its own row under the TEXT label and spans both columns.
    form->addWidget(m_text, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    // Stretch factor 1 lets the counter take the spare width, which pushes the buttons to the
    // right.
    buttons->addWidget(m_counter, 1);
    buttons->addWidget(saveButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    resize(640, 480);
}

void BlogEditor::save()
{
    // Starts from the stored copy so that fields the form does not edit are kept.
    Blog blog = m_blog;
    blog.site = m_siteBox->currentText();
    blog.title = m_title->text();
    blog.url = m_url->text();
    blog.text = m_text->toPlainText();
    // When saveBlog fails the dialog stays open, so the user can correct the input and press SAVE
    // again.
    if (saveBlog(m_main, m_io, m_add, blog))
        accept();
}

// The manager is built on m_connection, which the base class provides. adopt takes the unique_ptr
// and returns the pointer kept in m_manager.
BlogsWindow::BlogsWindow(shell::Connection& main, shell::Interaction& io, QWidget* parent)
    : ManagerWindow(main, io, parent),
      m_manager(adopt(std::make_unique<BlogsManager>(m_connection.get(), io))),
      m_siteBox(new QComboBox(this)),
      m_search(new QLineEdit(this))
{
    setObjectName(u"TForm35"_s);
    setWindowTitle(u"Blogs"_s);
    m_siteBox->setObjectName(u"siteBox"_s);
    m_search->setObjectName(u"searchEdit"_s);
    // The filter list starts with BlogsManager::allSites before the three site codes, unlike the
    // editor's list, which holds only the three codes.
    m_siteBox->addItems({BlogsManager::allSites, u"HU"_s, u"SK"_s, u"CZ"_s});

    // siteSearchRow passes combo-box and search changes to the manager's setters; the row goes
    // above the grid with a CLOSE button.
    layOut(siteSearchRow(
               m_siteBox, [this](const QString& site) { m_manager->setSite(site); }, m_search,
               [this](const QString& text) { m_manager->setSearch(text); }),
           u"CLOSE"_s);
    resize(900, 500);

    // Without a connection the grid is disabled and the first refresh never runs.
    if (!m_connection->isConnected()) {
        io.message(u"Can't connect to mysql server"_s);
        grid()->setEnabled(false);
        return;
    }
    refresh();
}

void BlogsWindow::newRecord()
{
    // newBlog supplies the starting record. exec blocks until the dialog closes, so refresh runs
    // after any save.
    BlogEditor editor(m_main, m_io, true, m_manager->newBlog(), this);
    editor.exec();
    refresh();
}

void BlogsWindow::editRecord()
{
    // When editBlog returns nothing, no dialog opens and the grid is not refreshed.
    const std::optional<Blog> blog = m_manager->editBlog();
    if (!blog)
        return;
    BlogEditor editor(m_main, m_io, false, *blog, this);
    editor.exec();
    refresh();
}

} // namespace managers
