#pragma once

#include <sk/source/base/CommandErrorCode.h>
#include <sk/source/comm/AbstractCommand.h>

#include <sk/source/etc/PhraseConverterSetting.h>

#include <QString>

#include <utility>

namespace kub::skpr::comm {

// Converts one standard MIDI file into a phrase data file (".ZPH") saved under a unique name
// beside the requested one. The result names the MIDI file when the conversion fails and the
// requested phrase file when the save fails; a success names no file.
class PhraseConvertCommand : public AbstractCommand {
    Q_OBJECT

public:
    PhraseConvertCommand(const QString &sourcePath, const QString &destinationPath,
                         const etc::PhraseConverterSetting &settings, QObject *parent = nullptr);

protected:
    void executeStep() override;
    QVariant result() const override;
    bool expectsReplies() const override { return false; }

    // Writes the phrase bytes of the source into outputPath; a phrase converter result code.
    virtual int convertMidiFile(const QString &outputPath);

private:
    using Failure = std::pair<CommandErrorCode::T, QString>;

    void convert();
    void savePhraseFile(const QByteArray &phrase, const QString &destinationName) const;

    QString sourcePath_;
    QString destinationPath_;
    etc::PhraseConverterSetting settings_;
    int resultErrorCode_ = CommandErrorCode::Unset; // until the conversion ran
    QString resultFileName_;
};

} // namespace kub::skpr::comm
