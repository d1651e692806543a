#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class PatchCommonKnobSliEditWidget;
}

namespace kub::ted::gui {

// The two assign slots of one knob, slider or the modulation controller of a stage setting: for
// each a target, an NRPN/RPN number with the byte that carries the value, and a range. The
// buttons "1" and "2" choose the slot shown; both slots stay bound.
class PatchCommonKnobSliEditWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    enum Kind { Knob = 1, Slider = 2, Modulation = 3 };

    PatchCommonKnobSliEditWidget(QWidget *parent, int index, int kind);
    ~PatchCommonKnobSliEditWidget() override;

    int index() const { return index_; }
    int kind() const { return kind_; }
    int assignId() const { return assignId_; }
    Ui::PatchCommonKnobSliEditWidget *form() const { return ui; }

    void setupEditor() override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    void reloadLists() override;
    int category() const override;

private slots:
    void setAssignId(int id);

private:
    Ui::PatchCommonKnobSliEditWidget *ui;
    int index_;
    int kind_;
    int assignId_ = 0;
};

} // namespace kub::ted::gui
