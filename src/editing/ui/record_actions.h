#pragma once

#include <QString>

namespace tools {
struct PictureCommandHooks;
}

namespace editing {

class RecordHost;
struct EditingState;
struct RecordControls;

// The record window's buttons beside its fields: a new status ("+"), a component's
// editor ("Modify"), a free text's translations, the stored description, the
// procurement link and the picture check; and the flag that something was changed.
class RecordActions {
public:
    RecordActions(RecordHost& host, RecordControls& ui, EditingState& state, const tools::PictureCommandHooks& hooks)
        : m_host(host), m_ui(ui), m_state(state), m_hooks(hooks)
    {
    }

    void addStatus();
    void modify(const QString& field);
    void translate(const QString& field);
    void showDescription();
    void showLink();
    void checkPictures();
    // A change the form does not show (a flag clicked, a list item chosen or added).
    void markModified();

private:
    RecordHost& m_host;
    RecordControls& m_ui;
    EditingState& m_state;
    const tools::PictureCommandHooks& m_hooks;
};

} // namespace editing
