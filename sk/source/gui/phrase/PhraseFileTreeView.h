#pragma once

// The phrase data files of the data folder on the phrase convert page. MIDI files dropped on it
// are converted into phrase files, one command each on the heavy queue; other dropped files are
// copied in as on every PC list.

#include <sk/source/base/CommandErrorCode.h>
#include <sk/source/gui/lists/PcTreeView.h>

namespace kub::skpr::gui {

class PhraseFileTreeView : public PcTreeView
{
    Q_OBJECT

public:
    explicit PhraseFileTreeView(QWidget *parent = nullptr);

    void dropItems(const QModelIndex &target, const QMimeData *data) override;

    // Where the phrase converted from a MIDI file goes: the folder, the file's name up to its
    // first dot, made safe, and the phrase extension ("my.song.mid" gives "my.ZPH"). The
    // conversion adds "(2)", "(3)" ... when the name is taken.
    static QString phrasePathFor(const QDir &folder, const QString &midiPath);

public slots:
    void reload() override;

signals:
    void reloaded();
    void notifyError(comm::CommandErrorCode::T code, QString fileName);

private slots:
    void onStartPhraseConvert(QVariant info);
    void onFinishPhraseConvert(QVariant result);
    void onProgressPhraseConvert(int value, int total);

private:
    void convertMidiFiles(const QStringList &paths);

    // Ends the round in which this list and the MIDI list reload each other.
    bool reloading = false;
};

} // namespace kub::skpr::gui
