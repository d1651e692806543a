#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

namespace Ui {
class PatchMasterEffectWidget;
}

namespace kub::ted::gui {

// The stage setting's master compressor and four-band master EQ. The EQ frequency lists follow
// the connected model: the first firmware offers three to eight frequencies a band, later ones
// more, numbered after the first set's.
class PatchMasterEffectWidget : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit PatchMasterEffectWidget(QWidget *parent = nullptr);
    ~PatchMasterEffectWidget() override;

    Ui::PatchMasterEffectWidget *form() const { return ui; }

    void setupEditor() override;
    void reloadLists() override;
    // The item lists reloadLists registers, for a host that builds this unit later.
    static void registerItemLists();
    void reloadWidget(EditorPartsMixin *part) override;
    int category() const override;

private:
    Ui::PatchMasterEffectWidget *ui;
};

} // namespace kub::ted::gui
