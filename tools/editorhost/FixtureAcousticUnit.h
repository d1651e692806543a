#pragma once

#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <memory>

namespace Ui {
class FixtureAcousticUnit;
}

namespace kub::ted::gui {

// The fixture page's unit: the tone's acoustic simulation switches and its hammer touch table.
class FixtureAcousticUnit : public EditorWidgetBase
{
    Q_OBJECT

public:
    explicit FixtureAcousticUnit(QWidget *parent = nullptr);
    ~FixtureAcousticUnit() override;

    int category() const override;
    void setupEditor() override;

private:
    std::unique_ptr<Ui::FixtureAcousticUnit> ui_;
};

} // namespace kub::ted::gui
