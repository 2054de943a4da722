#pragma once

#include <QString>

namespace shell {
class Connection;
}

namespace editing {

class RecordHost;
struct RecordControls;

// The record window's sub-record buttons: each opens its manager for the product the
// window holds (a new product's temporary id included), and its caption shows the
// count of the product's rows.
class SubRecordManagers {
public:
    SubRecordManagers(RecordHost& host, RecordControls& ui) : m_host(host), m_ui(ui) {}

    // Every button's count; coloured: a button with rows turns red; all: the extra
    // properties and parameters too (a clone keeps their design captions).
    void setCounts(bool coloured, bool all);
    void setCountCaption(const QString& name, const QString& caption, const QString& count, bool coloured);

    // The managers; the button's count follows when the manager closes.
    void openSiteProperties();
    void openModules();
    void openCharacteristics();
    void openRelatedProducts();
    void openParameters();
    void openBlogs();
    void openCustomFields();

private:
    // After a manager closed: the button's caption (and colour) with the new count.
    void recount(const QString& name, const QString& caption, QString (*count)(shell::Connection&, const QString&),
                 bool coloured = true);

    RecordHost& m_host;
    RecordControls& m_ui;
};

} // namespace editing
