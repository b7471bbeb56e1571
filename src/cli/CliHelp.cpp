#include "CliHelp.h"

namespace {

struct VerbEntry {
    // The word as typed on the command line; verbHelp compares it exactly, so case matters.
    const char* verb;
    // The synopsis, its continuation lines starting with "           [", then the description
    // indented to the column of the descriptions.
    const char* entry;
};

const VerbEntry Verbs[] = {
    {"info", "  info FILE.prj | FILE.scn | FILE.eff... | FILE.fseq | SHOW.rig\n"
             "               описать проект, сцену, эффекты, последовательность FSEQ\n"
             "               или шоу из нескольких проектов с устройствами частей\n"},
    {"render", "  render FILE.scn -o OUT.png|OUT.jpg|OUT.bmp [--levels V1,...,V16]\n"
               "           [--grid] [--picture PICTURE]\n"
               "               нарисовать сцену на её картинке, по желанию освещённую\n"
               "               одним кадром (яркости каналов 1..16 от 0 до 15)\n"
               "  render FILE.prj FILE.scn -o OUT.gif|OUT.mp4 [--interval MS] [--grid]\n"
               "           [--from F] [--to F] [--picture PICTURE]\n"
               "               трек, сыгранный на сцене, в анимацию GIF или (если\n"
               "               установлен ffmpeg) в видео MP4\n"
               "  render FILE.prj -o OUT.fseq [--compress none|zstd]\n"
               "               трек в последовательность FSEQ 2.0 для плееров шоу (FPP):\n"
               "               каналы проекта в слотах вселенной DMX 1 с первого, яркости\n"
               "               как в DMX, имя файла музыки; --compress zstd сжимает\n"
               "  render SHOW.rig -o OUT.fseq [--compress none|zstd]\n"
               "               шоу из нескольких проектов в одну последовательность FSEQ:\n"
               "               каналы каждой части в слотах её вселенной DMX, части на COM\n"
               "               и LPT каждая в своей вселенной после сетевых\n"},
    {"firmware", "  firmware FILE.prj -o OUT.bin [--simple | --controller]\n"
                 "           [--speed 20|10|5]\n"
                 "               записать прошивку проекта\n"},
    {"play", "  play FILE.prj [--device lpt8|lpt16|com|sacn|artnet] [--repeat N | --loop]\n"
             "           [--interval MS] [--at HH:MM:SS] [--lpt-base 378|278]\n"
             "           [--com N] [--host HOST] [--universe N] [--address A]\n"
             "           [--priority P] [--quiet] [--timing-log FILE.csv] [--no-music]\n"
             "           [--from F [--to G]] [--sync-universe N]\n"
             "               вывести трек на ламповый автомат, световой контроллер или\n"
             "               узел DMX в сети; --lpt-base только для lpt8 и lpt16, --com\n"
             "               только для com, --host, --universe и --address только для\n"
             "               sacn и artnet, --priority только для sacn; --from и --to:\n"
             "               кадры трека, которые играет каждый проход; --sync-universe:\n"
             "               пакет синхронизации E1.31 этой вселенной после каждого кадра\n"
             "  play SHOW.rig [--repeat N | --loop] [--at HH:MM:SS] [--quiet]\n"
             "           [--timing-log FILE.csv] [--no-music] [--sync-universe N]\n"
             "               вывести все части показа из нескольких проектов, каждую на\n"
             "               её устройство, по одним часам, с музыкой показа; устройства\n"
             "               и время кадра задаёт файл показа\n"},
    {"test", "  test FILE.prj [--device lpt8|lpt16|com|sacn|artnet] [--channel N | --all]\n"
             "           [--level L] [--interval MS] [--lpt-base 378|278] [--com N]\n"
             "           [--host HOST] [--universe N] [--address A] [--priority P]\n"
             "               зажечь один канал (или все) для проверки ламп, пока не\n"
             "               остановят (Ctrl+C), потом погасить; устройства вкл/выкл\n"
             "               зажигают на 15\n"},
    {"schedule", "  schedule [SCHEDULE.json]\n"
                 "               играть показы расписания в их время, пока не остановят\n"
                 "  schedule [SCHEDULE.json] --plan [--from YYYY-MM-DDTHH:MM[:SS]] [--days N]\n"
                 "           [--check]\n"
                 "               напечатать окна, которые расписание сыграет; --check\n"
                 "               открывает каждый показ и называет, что не сыграет\n"
                 "  schedule --status | --skip | --pause-tonight | --resume | --reload\n"
                 "               спросить запущенное расписание, что играет, или\n"
                 "               управлять им\n"},
    {"beats", "  beats FILE.prj [--find] [--csv]\n"
              "               перечислить удары музыки проекта (мс показа и кадр трека);\n"
              "               --find находит их в музыке и сохраняет в проекте\n"},
    {"pattern", "  pattern FILE.eff chase|wave|twinkle|strobe|fill [--channels A-B]\n"
                "           [--frames F-G] [--level L] [--width W] [--step S] [--spacing P]\n"
                "           [--return] [--length P] [--period T] [--density D] [--flash F]\n"
                "           [--seed N] [--on A] [--off B] [--alternate] [--keep] [--up]\n"
                "           [--blend replace|max|add|lit|dark] [-o OUT.eff]\n"
                "               записать узор в каналы и кадры (без них \u2014 во весь\n"
                "               эффект), в сам файл или в OUT.eff\n"},
    {"transform", "  transform FILE.eff reverse|mirror|shift-down|shift-up|shift-right|\n"
                  "           shift-left|invert|brightness P|cascade D|length N\n"
                  "           [--channels A-B] [--frames F-G] [-o OUT.eff]\n"
                  "               преобразовать каналы и кадры или дать эффекту N кадров\n"},
};

// Ends right after the file descriptions, with no blank line, so that the verbs' entries continue
// the same list.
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

// The options open the footer in the two-space indent of the entries, so they read as the end of
// that list before the blank line.
const char* const Footer = "  --help       показать эту справку и выйти\n"
                           "  --version    показать версию и выйти\n"
                           "\n"
                           "Справка по одной команде: lumivor VERB --help\n";

} // namespace

namespace cli {

QString programHelp() {
    // The literals hold Cyrillic text, so they are decoded as UTF-8; Latin-1 would garble them.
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
    // With no entry found, runCommandLine goes on to test the word as a verb or a file.
    return std::nullopt;
}

} // namespace cli
