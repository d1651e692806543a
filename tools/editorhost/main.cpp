// editorhost: shows one editor page on a Work container against the simulated instrument and
// prints every message the instrument receives. For developers; the program itself shows pages
// only in its parameter edit mode.
//
//   editorhost [page] [--area N] [--list]
//
// A form's name instead of a page's (toneform, ...) opens that editor window on a temporary data
// folder of sample files.
//
// EDITORHOST_TOGGLE=<object name> clicks that button (a check box, or a push button such as
// pitchEnvButton, which opens an envelope window) once after the page is shown.
// The simulated instrument holds the program's demo memory (named user data), as the program's
// does; EDITORHOST_DEMO=0 leaves it empty.
//
// TONALIS_UNATTENDED=1 runs it as the program runs for tests: message boxes go to the error
// output, it says when its window is shown and it ends when its input closes.
//
// --wave-data-export runs the wave data export instead (see WaveDataExportRun.h).

#include <tools/editorhost/EditorHostForms.h>
#include <tools/editorhost/EditorHostPages.h>
#include <tools/editorhost/InstrumentLogPrinter.h>
#include <tools/editorhost/WaveDataExportRun.h>

#include <simulator/DemoMemory.h>
#include <simulator/SimulatedInstrument.h>
#include <sk/source/UnattendedRun.h>
#include <sk/source/comm/KeyboardCommunicator.h>
#include <sk/source/data/KeyboardInfo.h>
#include <ted/data/PsDataContainer.h>
#include <ted/data/PsItemStringTable.h>
#include <ted/gui/framework/form/EditorFormBase.h>
#include <ted/gui/framework/page/EditorWidgetBase.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <memory>
#include <QTextStream>
#include <QTimer>

using namespace kub;

namespace {

void listPages(QTextStream &out)
{
    for (const EditorHostPage &page : editorHostPages())
        out << page.name << "  " << page.description << '\n';
    for (const EditorHostForm &form : editorHostForms())
        out << form.name << "  " << form.description << '\n';
}

// The instrument's messages arrive on MIDI threads; the communicator goes before them.
void stopCommunication()
{
    skpr::comm::KeyboardCommunicator *communicator = skpr::comm::KeyboardCommunicator::instance();
    communicator->clearCommandQueues();
    communicator->closeDevice();
    delete communicator;
}

} // namespace

int main(int argc, char **argv)
{
    // The arguments are read before the application object exists, so that listing the pages
    // needs no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help."));
    parser.addOption(helpOption);
    parser.addPositionalArgument(QStringLiteral("page"), QStringLiteral("The page to show (default: the first)."));
    const QCommandLineOption areaOption(QStringLiteral("area"), QStringLiteral("Work area number (default 0)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption listOption(QStringLiteral("list"), QStringLiteral("List the pages and quit."));
    parser.addOption(areaOption);
    parser.addOption(listOption);
    const WaveDataExportRun waveDataExport;
    waveDataExport.addTo(parser);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString help =
        parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("editorhost"));
    if (!parser.parse(arguments)) {
        err << parser.errorText() << '\n' << help;
        return 2;
    }
    if (parser.isSet(helpOption)) {
        out << help;
        return 0;
    }
    if (parser.isSet(listOption)) {
        listPages(out);
        return 0;
    }
    if (waveDataExport.isRequested(parser)) {
        QCoreApplication app(argc, argv);
        return waveDataExport.exec(parser, err);
    }
    const QString name = parser.positionalArguments().value(0, editorHostPages().first().name);
    const EditorHostPage *page = findEditorHostPage(name);
    const EditorHostForm *form = findEditorHostForm(name);
    if (!page && !form) {
        err << "no page named " << name << "; the pages are:\n";
        listPages(err);
        return 2;
    }

    QApplication app(argc, argv);
    if (skpr::UnattendedRun::isRequested())
        skpr::UnattendedRun::takeOverMessageBoxes();
    platform::instrument::SimulatedInstrument instrument;
    // The pages read the instrument's memory as the program finds it: an empty one has no stage
    // setting to read.
    if (qEnvironmentVariable("EDITORHOST_DEMO") != QLatin1String("0"))
        platform::instrument::fillDemoMemory(instrument);
    skpr::comm::KeyboardCommunicator *communicator = skpr::comm::KeyboardCommunicator::instance();
    if (!communicator->reconnectByNames(instrument.portName(), instrument.portName())) {
        err << "the simulated instrument does not answer\n";
        return 1;
    }
    QString model = QStringLiteral("QN-4T");
    skpr::data::currentKeyboardInfo =
        skpr::data::KeyboardInfo::find(model, platform::instrument::SimulatedInstrument::kRevision);
    ted::data::PsItemStringTable::instance().addBuiltInItems();

    int result = 0;
    if (form) {
        QTemporaryDir folder;
        std::unique_ptr<ted::gui::EditorFormBase> window(openEditorHostForm(*form, folder.path()));
        window->setWindowTitle(QStringLiteral("editorhost: %1 (%2)").arg(form->name, window->windowTitle()));
        // Room for the page beside the list, as far as the screen allows.
        window->resize(window->sizeHint().expandedTo({1100, 760}).boundedTo(
            window->screen()->availableSize() - QSize(20, 40)));
        window->show();
        if (skpr::UnattendedRun::isRequested())
            skpr::UnattendedRun::reportShown(window.get(), communicator->isConnected());
        InstrumentLogPrinter printer(&instrument);
        result = QApplication::exec();
        printer.printNew();
        window.reset();
        stopCommunication();
        return result;
    }
    {
        // A clean working folder: the name lists the pages write where the editors' settings
        // (empty here) default to land in it and go with it.
        QTemporaryDir workingFolder;
        if (workingFolder.isValid())
            QDir::setCurrent(workingFolder.path());
        QScrollArea window;
        window.setWindowTitle(QStringLiteral("editorhost: %1").arg(page->name));
        window.setWidgetResizable(true);
        ted::gui::EditorWidgetBase *editor = page->create(&window);
        ted::data::PsDataContainer container(editor->category());
        container.setLocation(skpr::sysex::PS::Work, parser.value(areaOption).toInt());
        // As the program's hosts do: bind, set up, show the values, then end the busy state
        // the container was born with, so that from now on changes are written.
        editor->setPsDataContainer(&container);
        editor->reloadListsRecursively();
        editor->setupEditor();
        editor->reloadAllParts();
        container.endBusy();
        window.setWidget(editor);
        window.resize(editor->sizeHint().grownBy({0, 0, 2, 2}).expandedTo({320, 200}));
        window.show();
        if (skpr::UnattendedRun::isRequested())
            skpr::UnattendedRun::reportShown(&window, communicator->isConnected());

        InstrumentLogPrinter printer(&instrument);
        if (const QString toggle = qEnvironmentVariable("EDITORHOST_TOGGLE"); !toggle.isEmpty()) {
            QTimer::singleShot(0, editor, [editor, toggle] {
                if (auto *button = editor->findChild<QAbstractButton *>(toggle))
                    button->click();
                else
                    QTextStream(stderr) << "no button named " << toggle << Qt::endl;
            });
        }
        result = QApplication::exec();
        printer.printNew();
        stopCommunication();
    }
    return result;
}
