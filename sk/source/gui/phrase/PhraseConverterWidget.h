#pragma once

// The phrase convert page: the standard MIDI files of the data folder beside its phrase files,
// with the conversion settings below. MIDI files dropped on the phrase list become phrase files.

#include <sk/source/gui/phrase/PhraseFileTreeView.h>

#include <sk/source/base/CommandErrorCode.h>

#include <QWidget>

namespace Ui {
class PhraseConverterWidget;
}

namespace kub::skpr::gui {

class PhraseConverterWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PhraseConverterWidget(QWidget *parent = nullptr);
    ~PhraseConverterWidget() override;

    // The main window shows its conversions on the progress panel and lets the panel cancel them.
    PhraseFileTreeView *phraseTreeView() const;

public slots:
    void reload();
    void disableSettingPanel();
    void enableSettingPanel();

signals:
    void reloaded();
    void notifyError(comm::CommandErrorCode::T code, QString detail);

private slots:
    void disableMidiTreeView();
    void enableMidiTreeView();

private:
    Ui::PhraseConverterWidget *ui;
};

} // namespace kub::skpr::gui
