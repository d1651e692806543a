/*
 * Builds a titled window of the Tone category with an empty vertical layout.
 */
#include <ted/gui/editors/tone/ToneDspEditorWidget.h>

#include <QVBoxLayout>

namespace kub::ted::gui {

ToneDspEditorWidget::ToneDspEditorWidget(QWidget *parent) : EditorWidgetBase(parent)
{
    setWindowTitle(QStringLiteral("ToneDspEditor"));
    // The layout installs itself on the page, which then owns it.
    new QVBoxLayout(this);
}

int ToneDspEditorWidget::category() const
{
    return skpr::sysex::PS::Tone;
}

} // namespace kub::ted::gui
