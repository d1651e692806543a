#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <sk/source/ps/PsCatalog.h>

#include <QList>

namespace Ui {
class WaveSplitEditorWidget;
}

namespace kub::ted::gui {

class WaveSplitUnitWidget;

// The wave split window of a Split set: four units paged through the 16 splits, above them the
// keyboard picture of all split ranges. It keeps the key ranges consecutive and gap-free: after
// every reload and every change of a low or high key the ranges are rebuilt from the high keys.
class WaveSplitEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit WaveSplitEditorWidget(QWidget *parent = nullptr);
    ~WaveSplitEditorWidget() override;

    void setupEditor() override;
    void reloadAllParts() override;
    void setPsDataContainer(data::PsDataContainer *container) override;
    int category() const override;

    QList<WaveSplitUnitWidget *> units() const { return units_; }
    // Rebuilds the key ranges; a rebuild started while one runs returns at once.
    void refreshKeySplits();

private slots:
    void updateKeySplit(kub::skpr::sysex::PS::Category category, uint psId, kub::skpr::sysex::BlockNumber block,
                        uint index);
    void changeSplitNumbers(int baseNumber);

private:
    void followKeyChanges(data::PsDataContainer *container);

    Ui::WaveSplitEditorWidget *ui;
    QList<WaveSplitUnitWidget *> units_;
    QMetaObject::Connection keyChanges_;
};

} // namespace kub::ted::gui
