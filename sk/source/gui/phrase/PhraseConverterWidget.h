#pragma once

// The phrase convert page: standard MIDI files on the PC turned into the instrument's phrases.
// The conversion settings and the lists' content come with the phrase page.

#include <CommandErrorCode.h>

#include <QWidget>

class QGroupBox;

namespace kub::skpr::gui {

class PcTreeView;

class PhraseConverterWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PhraseConverterWidget(QWidget *parent = nullptr);

    PcTreeView *phraseTreeView() const { return phraseFiles; }

public slots:
    void reload();
    void disableSettingPanel();
    void enableSettingPanel();

signals:
    void reloaded();
    void notifyError(comm::CommandErrorCode::T code, QString detail);

private:
    PcTreeView *phraseFiles;
    QGroupBox *settingPanel;
};

} // namespace kub::skpr::gui
