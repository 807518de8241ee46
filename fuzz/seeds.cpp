// Writes the seed corpus of every fuzz target into $KAL_FUZZ_SEEDS/NAME/:
// programs of both series in each file version, a whole program file, a
// catalogue profile, Boolean and formula texts, and controller replies.
#include "appstate/zntapp.h"
#include "fuzzsupport.h"
#include "model/doc.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/programfile.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

QString g_root;

void seed(const char* target, const QString& name, const QByteArray& bytes)
{
    const QString folder = QDir(g_root).filePath(QString::fromLatin1(target));
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void programSeeds()
{
    for (int type : {1, 5}) {
        for (int format : {0, 3, 2}) {
            if (format == 2 && type != 1)
                continue;
            theApp().mi_TargetPLCType = type;
            theApp().mi_ControllerSeries = CZNTApp::seriesOfType(type);
            theApp().mi_FileVersion = 350;
            theApp().mi_AppVersion = 350;
            CZNTProgram program = CZNTProgramFile::mfC_NewProgram();
            if (!program)
                continue;
            program.mp_Fbd->mi_SaveFormat = format;
            const QByteArray contents = CZNTProgramFile::mfC_WriteContents(*program.mp_Hmi);
            const QString name = QStringLiteral("type%1-format%2").arg(type).arg(format);
            seed("contents", name, contents);
            const QString path = QDir(g_root).filePath(name + ".kal");
            if (program.mp_Hmi->OnSaveDocument(path)) {
                QFile file(path);
                if (file.open(QIODevice::ReadOnly))
                    seed("programfile", name, file.readAll());
                QFile::remove(path);
            }
        }
    }
}

} // namespace

int main()
{
    kal::fuzz::Start();
    g_root = qEnvironmentVariable("KAL_FUZZ_SEEDS");
    if (g_root.isEmpty()) {
        std::fprintf(stderr, "set KAL_FUZZ_SEEDS to the corpus folder\n");
        return 1;
    }
    programSeeds();
    seed("profile", "catalogue", "[General]\r\nButton Count=2\r\n[Button1]\r\nName=PUMP 1\r\nComment=pump\r\n"
                                 "[Button2]\r\nName=\xCD\xC0\xD1\xCE\xD1\r\n");
    seed("boolexpr", "and-or", "Z=A*B+!C");
    seed("boolexpr", "nested", "!Z=((A+B)*(!C+D))^A");
    seed("formula", "arith", QByteArray("\x01\x00\x02\x00\x03\x00\x04\x00", 8) + "(A+B)*C/D-A%B");
    seed("formula", "signs", QByteArray("\x00\x80\xFF\xFF\x00\x00\x00\x00", 8) + "-A/B+(-C)");
    seed("linkreply", "data", QByteArray("\x32\x02\x02\x03\x32\x01\x02\x03\x35\x00", 10));
    seed("linkreply", "ack", QByteArray("\x10\x00\x06", 3));
    seed("linkreply", "refused", QByteArray("\x10\x00\x15", 3));
    return 0;
}
