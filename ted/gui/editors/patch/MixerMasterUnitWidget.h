#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class MixerMasterUnitWidget;
}

namespace kub::ted::data {
class PsDataContainer;
}

namespace kub::ted::gui {

// A change of the stage setting's master volume or pan in a container other than own: the pages
// that show them (the Mixer, the System Setting tab) keep equal through it.
bool isMasterChangeElsewhere(const data::PsDataContainer *own, data::PsDataContainer *changed, const QString &key);

// The stage setting's master volume and pan, bound and reloaded with the mixer's parts; they
// follow the Stage Setting tab's data and the System Setting tab's dials.
class MixerMasterUnitWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit MixerMasterUnitWidget(QWidget *parent);
    ~MixerMasterUnitWidget() override;

    Ui::MixerMasterUnitWidget *form() const { return ui; }

    void setupEditor() override;
    int category() const override;
    void applyPsDataChanged(data::PsDataContainer *changed, const QString &key) override;

private:
    Ui::MixerMasterUnitWidget *ui;
};

} // namespace kub::ted::gui
