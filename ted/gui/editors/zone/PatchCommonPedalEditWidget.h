#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class PatchCommonPedalEditWidget;
}

namespace kub::ted::gui {

// The two assign slots of one pedal of a stage setting, its on and off rates and, on models that
// have it, the momentary or toggle mode of the slot shown.
class PatchCommonPedalEditWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    PatchCommonPedalEditWidget(QWidget *parent, int pedalIndex);
    ~PatchCommonPedalEditWidget() override;

    int pedalIndex() const { return pedalIndex_; }
    int assignId() const { return assignId_; }
    Ui::PatchCommonPedalEditWidget *form() const { return ui; }

    void setupEditor() override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    void reloadLists() override;
    int category() const override;

private slots:
    void setAssignId(int id);

private:
    Ui::PatchCommonPedalEditWidget *ui;
    int pedalIndex_;
    int assignId_ = 0;
};

} // namespace kub::ted::gui
