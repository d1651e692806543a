#include "MultipleRunDetector.h"
#include "PsCatalog.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace kub::skpr::sysex;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Held until main returns.
    const kub::skpr::etc::MultipleRunDetector detector;
    if (detector.alreadyRunning()) {
        // Said on the error output until the message boxes exist.
        QTextStream(stderr) << "Already Running\n";
        return -1;
    }

    QTextStream out(stdout);
    out << "Tonalis for QN-4T: parameter-set categories\n";
    out << qSetFieldWidth(4) << "no" << qSetFieldWidth(17) << "category" << qSetFieldWidth(8) << "ids" << "named"
        << "areas" << qSetFieldWidth(0) << '\n';
    int ids = 0, named = 0;
    for (const PsCategoryInfo &info : PsGetCategoryInfoList()) {
        const qsizetype n = PsGetValidParameterIds(PS::Category(info.category)).size();
        out << qSetFieldWidth(4) << info.category << qSetFieldWidth(17) << info.name << qSetFieldWidth(8)
            << info.attribCount << n << info.all.count << qSetFieldWidth(0) << '\n';
        ids += int(info.attribCount);
        named += int(n);
    }
    out << "parameter ids: " << ids << ", named: " << named << ", nameless: " << ids - named << '\n';
    out.flush();
    // Lets the single-instance test keep a first copy running for as long as it needs it.
    if (qEnvironmentVariableIsSet("TONALIS_TEST_HOLD_UNTIL_STDIN_CLOSES")) {
        while (std::getchar() != EOF) {
        }
    }
    return 0;
}
