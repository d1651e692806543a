/*
 * Shows the preference dialog as an ordinary widget filling a host page, which itself writes and
 * reads no instrument values.
 */
#include <tools/editorhost/PreferenceHostPage.h>

#include <ted/gui/framework/windows/PreferenceDialog.h>

#include <QVBoxLayout>

namespace kub::ted::gui {

PreferenceHostPage::PreferenceHostPage(QWidget *parent) : EditorWidgetBase(parent) {}

int PreferenceHostPage::category() const
{
    return skpr::sysex::PS::System;
}

void PreferenceHostPage::setupEditor()
{
    auto *layout = new QVBoxLayout(this);
    auto *dialog = new PreferenceDialog(this);
    // A dialog is a window of its own even with a parent; this flag embeds it in the page.
    dialog->setWindowFlags(Qt::Widget);
    layout->addWidget(dialog);
}

} // namespace kub::ted::gui

#include "moc_PreferenceHostPage.cpp"
