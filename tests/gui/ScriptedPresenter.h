#pragma once

// Stands in for the real message boxes: records every box on the GUI thread and answers it as the
// test scripts, so no test opens a modal box.

#include <sk/source/gui/services/MessageDialog.h>
#include <sk/source/gui/services/MessagePresenter.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QThread>
#include <QTimer>

#include <functional>

class ScriptedPresenter : public kub::skpr::gui::MessagePresenter
{
public:
    using Content = kub::skpr::gui::MessageBoxContent;
    using Answer = std::function<QMessageBox::StandardButton(const Content &, QObject *, const char *)>;

    QList<Content> boxes;
    QList<bool> closable; // whether each box was given a signal that closes it
    int beeps = 0;
    bool offGuiThread = false;
    // Unset: the box's default button, else OK.
    Answer answer;

    QMessageBox::StandardButton exec(const Content &box, QObject *closeSender, const char *closeSignal) override
    {
        offGuiThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
        boxes.append(box);
        closable.append(closeSender && closeSignal);
        if (answer)
            return answer(box, closeSender, closeSignal);
        return box.defaultButton != QMessageBox::NoButton ? box.defaultButton : QMessageBox::Ok;
    }
    void beep() override { ++beeps; }

    QStringList texts() const
    {
        QStringList list;
        for (const Content &box : boxes)
            list << box.text;
        return list;
    }

    // Plays a user who leaves the box open until its close signal fires; fails after limitMs.
    static QMessageBox::StandardButton waitForClose(QObject *closeSender, const char *closeSignal, int limitMs = 5000)
    {
        if (!closeSender || !closeSignal)
            return QMessageBox::Ok;
        QEventLoop loop;
        QObject::connect(closeSender, closeSignal, &loop, SLOT(quit()));
        QTimer::singleShot(limitMs, &loop, [&loop] { loop.exit(1); });
        return loop.exec() == 0 ? QMessageBox::NoButton : QMessageBox::Ok;
    }
};
