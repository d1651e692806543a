#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <array>

namespace Ui {
class PatchEditorWidget;
}

namespace kub::ted::gui {

class DataNameLineEdit;

// The Stage Setting page: four tabs, each holding one child editor on the page's container, the
// item lists the stage setting's parameters share, and a hidden edit bound to the set's name.
class PatchEditorWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit PatchEditorWidget(QWidget *parent = nullptr);
    ~PatchEditorWidget() override;

    Ui::PatchEditorWidget *form() const { return ui; }
    // Null before setupEditor.
    DataNameLineEdit *nameLineEdit() const { return nameLineEdit_; }

    // The item lists the stage setting's parameters share, for hosts of its units as well.
    static void registerSharedLists();

    void setupEditor() override;
    void reloadLists() override;
    int category() const override;

signals:
    // Part of the page's interface for hosts; the page itself emits none of them.
    void dspSelectRequired();
    void dspNumberChangedFromExternal(int number);
    void part1ToneAreaChangedFromExternal(int area);
    void masterDspLineChangedFromExternal(bool on);
    void part1DspLineChangedFromExternal(bool on);
    void part1234ChangedFromInternal(uint part, uint psId, QString value);
    void part1234ChangedFromExternal(uint part, uint psId, QString value);

public slots:
    void setDetachedWindowVisibles(bool visible) override;
    void resetWidgetTabPosition() override;

private:
    // Adopts the child and lays it alone into the tab's placeholder.
    void adoptIntoTab(EditorWidgetBase *child, QWidget *placeholder);

    Ui::PatchEditorWidget *ui;
    // System, Master, Zone and Common, in adoption order; null until built.
    std::array<EditorWidgetBase *, 4> units{};
    DataNameLineEdit *nameLineEdit_ = nullptr;
};

} // namespace kub::ted::gui
