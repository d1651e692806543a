#pragma once

// What the editor form's tests share: a data folder of their own with the category's settings
// pointing into it, set and list files written there, and the form's questions answered by
// script (file names, new names, the modal dialogs), recorded in order.

#include <ted/data/EditorSettings.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsListFile.h>
#include <ted/gui/framework/form/EditorFormDialogs.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

namespace formfixture {

namespace PS = kub::skpr::sysex::PS;
using kub::ted::data::EditorSettings;
using kub::ted::data::PsDataContainer;

// The category's folder and lists inside a temporary folder, and the area counts the tests give.
class DataFolder
{
public:
    explicit DataFolder(int category, uint presetCount = 3, uint workCount = 2, uint preset2Count = 0)
        : category_(category)
    {
        auto &values = EditorSettings::instance()->values;
        values[key(EditorSettings::Directory)] = dir_.filePath(QStringLiteral("Data"));
        values[key(EditorSettings::PresetList)] = listPath(QStringLiteral("Preset"));
        values[key(EditorSettings::WorkList)] = listPath(QStringLiteral("Work"));
        values[key(EditorSettings::Preset2List)] = listPath(QStringLiteral("Preset2"));
        values[key(EditorSettings::PresetNumber)] = presetCount;
        values[key(EditorSettings::WorkNumber)] = workCount;
        values[key(EditorSettings::Preset2Number)] = preset2Count;
        QDir().mkpath(dir_.filePath(QStringLiteral("Data")));
    }

    QString key(int item) const { return EditorSettings::categoryKey(category_, item); }
    QString path(const QString &name) const { return dir_.filePath(name); }
    QString listPath(const QString &kind) const
    {
        const QString category = kub::skpr::sysex::PsGetCategoryInfo(PS::Category(category_)).name;
        return dir_.filePath(QStringLiteral("List/") + kind + category + QStringLiteral(".lst"));
    }
    QString setPath(const QString &baseName) const
    {
        return dir_.filePath(QStringLiteral("Data/") + PsDataContainer::fileName(category_, baseName));
    }

    void writeList(const QString &kind, const QStringList &lines) const { writeLines(listPath(kind), lines); }
    // A set file holding the values given.
    void writeSet(const QString &baseName, const QMap<QString, QString> &values) const
    {
        QStringList lines;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            lines << it.key() + u'\t' + it.value();
        writeLines(setPath(baseName), lines);
    }
    // The value of a key in a set file; null when the file or the key is missing.
    static QString valueIn(const QString &path, const QString &key)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return QString();
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QStringList fields = in.readLine().split(u'\t');
            if (fields.size() == 2 && fields[0] == key)
                return fields[1];
        }
        return QString();
    }
    static QStringList lines(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    static void writeLines(const QString &path, const QStringList &lines)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write((lines.join(u'\n') + u'\n').toLatin1());
    }

    QTemporaryDir dir_;
    int category_;
};

// Answers the form's questions from queues and records them; an empty queue answers "cancel".
class ScriptedFormDialogs : public kub::ted::gui::EditorFormDialogs
{
public:
    struct Question {
        QString kind; // "open", "save", "text", "dialog"
        QString caption;
    };

    QList<Question> questions;
    QStringList fileNames;
    QStringList texts;
    // Plays the user in a modal dialog; unset rejects it.
    std::function<int(QDialog *)> dialog;

    QString openFileName(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        questions << Question{QStringLiteral("open"), caption};
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QString saveFileName(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        questions << Question{QStringLiteral("save"), caption};
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QString text(QWidget *, const QString &title, const QString &, bool *ok) override
    {
        questions << Question{QStringLiteral("text"), title};
        *ok = !texts.isEmpty();
        return texts.isEmpty() ? QString() : texts.takeFirst();
    }
    int exec(QDialog *d) override
    {
        questions << Question{QStringLiteral("dialog"), QString::fromLatin1(d->metaObject()->className())};
        return dialog ? dialog(d) : QDialog::Rejected;
    }
};

} // namespace formfixture
