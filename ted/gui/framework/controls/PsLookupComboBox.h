#pragma once

// A lookup box whose items name parameter sets of one category. Until the box is registered as
// a part, its context menu offers "Open Editor", which asks for the editor of the chosen set.

#include <ted/gui/framework/controls/LookupComboBox.h>

#include <sk/source/ps/PsCatalog.h>

namespace kub::ted::gui {

class PsLookupComboBox : public LookupComboBox {
    Q_OBJECT

public:
    explicit PsLookupComboBox(QWidget *parent = nullptr);

    // psFileSpecified(int,QString) to a signal or slot of the receiver.
    bool connectPsFileSpecified(QObject *receiver, const char *member);
    bool disconnectPsFileSpecified(QObject *receiver, const char *member);

    QAction *openEditorAction() const { return openEditorAction_; }

    // The category of the named sets; the owning editor sets it right after creating the box.
    int category = skpr::sysex::PS::NoCategory;

signals:
    void psFileSpecified(int category, QString psFileName);

public slots:
    void onTrigger();

private:
    QAction *openEditorAction_;
};

} // namespace kub::ted::gui
