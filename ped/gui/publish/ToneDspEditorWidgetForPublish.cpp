#include <ped/gui/publish/ToneDspEditorWidgetForPublish.h>

#include <QGroupBox>
#include <QPushButton>

namespace kub::ted::gui {

namespace {

constexpr int kPublishDsp7BitUnits = 12;

} // namespace

ToneDspEditorWidgetForPublish::ToneDspEditorWidgetForPublish(QWidget *parent) : ToneDspEditorWidget(parent)
{
    setUnitsBuiltOnFirstShow(true);
}

int ToneDspEditorWidgetForPublish::parameter7Count() const
{
    return kPublishDsp7BitUnits;
}

void ToneDspEditorWidgetForPublish::setupEditor()
{
    // The base page's form is its own; its boxes are reached by their names. Set before the
    // units are made, which measures the short box as it shows.
    if (auto *longGroup = findChild<QGroupBox *>(QStringLiteral("groupBox16bit")))
        longGroup->hide();
    if (auto *shortGroup = findChild<QGroupBox *>(QStringLiteral("groupBox7bit")))
        shortGroup->setTitle(QString());
    if (auto *enable = findChild<QPushButton *>(QStringLiteral("enableButton")))
        enable->hide();
    DspEditorWidget::setupEditor();
}

void ToneDspEditorWidgetForPublish::parameter7UnitsCreated()
{
    // Measured once the units are in, so the box keeps this height whatever the window does.
    if (auto *shortGroup = findChild<QGroupBox *>(QStringLiteral("groupBox7bit"))) {
        const int height = shortGroup->minimumSizeHint().height();
        shortGroup->setMinimumHeight(height);
        shortGroup->setMaximumHeight(height);
    }
}

} // namespace kub::ted::gui

#include "moc_ToneDspEditorWidgetForPublish.cpp"
