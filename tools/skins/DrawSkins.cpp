// Draws the pop-up skins into a resource folder (normally assets/Res): the message window's skins into
// Action_Win_Msg/, the note window's skins into Action_Win_Note/ and the floating window's figures into
// Action_Win_Flat/.
#include "FlatFigures.h"
#include "MessageSkins.h"
#include "NoteSkins.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-skins <Res folder>\n");
        return 2;
    }
    const QString res = QString::fromLocal8Bit(argv[1]);
    const bool drawn = DrawMessageSkins(res + QStringLiteral("/Action_Win_Msg")) &&
                       DrawNoteSkins(res + QStringLiteral("/Action_Win_Note")) &&
                       DrawFlatFigures(res + QStringLiteral("/Action_Win_Flat"));
    return drawn ? 0 : 1;
}
