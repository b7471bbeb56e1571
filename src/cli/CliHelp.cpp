#include "CliHelp.h"

namespace {

struct VerbEntry {
    const char* verb;
    // The synopsis, its continuation lines starting with "           [", then the description
    // indented to the column of the descriptions.
    const char* entry;
};

const VerbEntry Verbs[] = {
    {"info", "  info FILE.prj | FILE.scn | FILE.eff...\n"
             "               описать проект, сцену или эффекты\n"},
    {"render", "  render FILE.scn -o OUT.png|OUT.jpg|OUT.bmp [--levels V1,...,V16]\n"
               "           [--grid] [--picture PICTURE]\n"
               "               нарисовать сцену на её картинке, по желанию освещённую\n"
               "               одним кадром (яркости каналов 1..16 от 0 до 15)\n"
               "  render FILE.prj FILE.scn -o OUT.gif|OUT.mp4 [--interval MS] [--grid]\n"
               "           [--from F] [--to F] [--picture PICTURE]\n"
               "               трек, сыгранный на сцене, в анимацию GIF или (если\n"
               "               установлен ffmpeg) в видео MP4\n"},
    {"firmware", "  firmware FILE.prj -o OUT.bin [--simple | --controller]\n"
                 "           [--speed 20|10|5]\n"
                 "               записать прошивку проекта\n"},
    {"play", "  play FILE.prj [--device lpt8|lpt16|com|sacn|artnet] [--repeat N | --loop]\n"
             "           [--interval MS] [--at HH:MM:SS] [--lpt-base 378|278]\n"
             "           [--com N] [--host HOST] [--universe N] [--address A]\n"
             "           [--priority P] [--quiet] [--timing-log FILE.csv] [--no-music]\n"
             "               вывести трек на ламповый автомат, световой контроллер или\n"
             "               узел DMX в сети; --lpt-base только для lpt8 и lpt16, --com\n"
             "               только для com, --host, --universe и --address только для\n"
             "               sacn и artnet, --priority только для sacn\n"},
};

const char* const Header =
    "Использование: lumivor [FILE.prj] [FILE.eff] [FILE.scn [PICTURE]] | VERB ...\n"
    "\n"
    "Без аргументов Lumivor открывает главное окно.\n"
    "\n"
    "  FILE.prj     открыть главное окно с этим проектом\n"
    "  FILE.eff     открыть этот эффект в редакторе эффектов\n"
    "  FILE.scn [PICTURE]\n"
    "               открыть эту сцену в редакторе сцены, на картинке PICTURE\n"
    "               (.png, .jpg, .bmp) или на картинке с тем же именем рядом с ней\n";

const char* const Footer = "  --help       показать эту справку и выйти\n"
                           "  --version    показать версию и выйти\n"
                           "\n"
                           "Справка по одной команде: lumivor VERB --help\n";

} // namespace

namespace cli {

QString programHelp() {
    QString help = QString::fromUtf8(Header);
    for (const VerbEntry& v : Verbs) {
        help += QString::fromUtf8(v.entry);
    }
    return help + QString::fromUtf8(Footer);
}

std::optional<QString> verbHelp(const QString& verb) {
    for (const VerbEntry& v : Verbs) {
        if (verb == QLatin1String(v.verb)) {
            return QStringLiteral("Использование:\n") + QString::fromUtf8(v.entry);
        }
    }
    return std::nullopt;
}

} // namespace cli
