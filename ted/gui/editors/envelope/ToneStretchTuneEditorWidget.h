#pragma once

// The ToneStretchTune page: one key tune per key, without block numbers.

#include <ted/gui/editors/envelope/AbstractStretchTuneEditorWidget.h>

namespace kub::ted::gui {

class ToneStretchTuneEditorWidget : public AbstractStretchTuneEditorWidget
{
    Q_OBJECT

public:
    explicit ToneStretchTuneEditorWidget(QWidget *parent = nullptr);

    void setupEditor() override;
    void setPsDataValue(QWidget *partWidget, const QString &value) override;
    int category() const override;
    void changeTuningKey() override;
    int keyTuneValues(int key, int *values) override;

protected:
    QStringList tuningWriteKeys() override;
};

} // namespace kub::ted::gui
