#pragma once

// The wave data export, which no window of the program opens, run from the command line:
//
//   editorhost --wave-data-export --samples DIR --output DIR --c-source FILE --fill-log FILE
//              [--offset-address HEX] SET...
//
// The sets are wave parameter-set files in image order; the offset address stands in for the
// editors' "WaveDataOffsetAdr" setting (default 0).

#include <QCommandLineParser>

class QTextStream;

struct WaveDataExportRun {
    QCommandLineOption run{QStringLiteral("wave-data-export"),
                           QStringLiteral("Export the wave data of the set files given instead of showing a page.")};
    QCommandLineOption samples{QStringLiteral("samples"), QStringLiteral("Folder of the waves' sample files."),
                               QStringLiteral("DIR")};
    QCommandLineOption output{QStringLiteral("output"), QStringLiteral("Folder that gets wavedata.bin."),
                              QStringLiteral("DIR")};
    QCommandLineOption cSource{QStringLiteral("c-source"), QStringLiteral("The C source of the waves' addresses."),
                               QStringLiteral("FILE")};
    QCommandLineOption fillLog{QStringLiteral("fill-log"), QStringLiteral("The log of the fill."),
                               QStringLiteral("FILE")};
    QCommandLineOption offset{QStringLiteral("offset-address"),
                              QStringLiteral("Wave data base address, hexadecimal (default 0)."), QStringLiteral("HEX"),
                              QStringLiteral("0")};

    void addTo(QCommandLineParser &parser) const;
    bool isRequested(const QCommandLineParser &parser) const { return parser.isSet(run); }
    // 0 when everything was written, 2 for missing options, 1 when the export failed; a failure
    // names the output that could not be written, with its path as given and the reason, the same
    // way for every output.
    int exec(const QCommandLineParser &parser, QTextStream &err) const;

private:
    QString failedOutput(const QCommandLineParser &parser, int code) const;
};
