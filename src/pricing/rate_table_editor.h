#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include "model/query_table_model.h"
#include "pricing/rate_tables.h"

namespace shell {
class Connection;
class Interaction;
} // namespace shell

// The rate-table maintenance rules: listing, NEW, EDIT, DELETE, DELETE ALL on a
// session of its own. The window only shows them; every message and statement is here.
namespace pricing {

// What Save does with a record: accept it, or stay open (with a message when the
// table has one).
struct SaveCheck {
    bool accepted = false;
    QString message;
};
SaveCheck checkSave(RateTable table, const RateRecord& record);

class RateTableEditor {
public:
    // Shows the record dialog; nullopt = cancelled.
    using RecordEditor = std::function<std::optional<RateRecord>(const RateRecord& initial, bool adding)>;

    static inline const QString noConnectionMessage =
        QStringLiteral("Can't establish connection with DB server. Try again later.");

    // Opens a working session of `main`; when it does not come up, says so once.
    RateTableEditor(RateTable table, shell::Connection& main, shell::Interaction& io);
    ~RateTableEditor();

    const RateTableDesign& design() const { return m_design; }
    bool isConnected() const;
    model::QueryTableModel& model() { return *m_model; }

    // Lists the table again; false when there is no session or the statement failed.
    bool ShowAll();

    // The row EDIT and DELETE act on is the caller's current row (-1 for none). Each
    // is true when it ran its statement and listed the table again.
    bool newRecord(const RecordEditor& editor);
    bool editRecord(int row, const RecordEditor& editor);
    bool deleteRecord(int row);
    bool deleteAll();

private:
    bool ensureConnected();
    bool runAndShow(const QString& sql);

    RateTable m_table;
    const RateTableDesign& m_design;
    shell::Interaction& m_io;
    // The model's result set lives on this session, so the model goes first.
    std::unique_ptr<shell::Connection> m_connection;
    std::unique_ptr<model::QueryTableModel> m_model;
};

} // namespace pricing
