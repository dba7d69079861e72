// SPDX-FileCopyrightText: 2026 Quorvin
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/CommandLine.h"

#include <QStringList>

#include <cstdio>

namespace startup {

namespace {

// Reduces the arguments to one request, then acts on it when asked. Construction prints nothing:
// it leaves a request to open the windows, show the help or show the version, or a refusal with
// its message ready. answer() then prints and gives an exit status. checkDisplay() puts its
// question to the platform options filled while parsing and does not look at the request, so
// answer() has to come first for --help to work without a display.
QString programName()
{
    return QStringLiteral("lucimal");
}

void print(std::FILE *stream, const QString &text)
{
    // The local encoding matches what the constructor decodes, so an argument quoted in a refusal
    // is written back as it was typed.
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

QString quoted(const QString &argument)
{
    return QStringLiteral("« %1 »").arg(argument);
}

} // namespace

CommandLine::CommandLine(int argc, char **argv)
{
    QStringList arguments;
    // Starts at 1 to leave out the program's name; with no arguments the list is empty and the
    // request stays OpenWindows.
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    read(arguments);
}

// The first argument that asks or refuses something decides, as getopt's callers do.
void CommandLine::read(const QStringList &arguments)
{
    bool optionsEnded = false;
    // Stops once a request is set: "-h foo" shows the help without looking at foo, while "foo -h"
    // refuses foo.
    for (qsizetype i = 0; i < arguments.size() && request_ == Request::OpenWindows; ++i) {
        const QString &argument = arguments.at(i);
        if (optionsEnded || !argument.startsWith(u'-')) {
            refuse(QStringLiteral("argument inattendu %1").arg(quoted(argument)));
        } else if (argument == u"--") {
            // From here a leading dash no longer makes an option: "-- -h" refuses -h as an
            // unexpected argument, with status 2.
            optionsEnded = true;
        } else if (argument == u"-h" || argument == u"--help") {
            request_ = Request::Help;
        } else if (argument == u"-v" || argument == u"--version") {
            request_ = Request::Version;
        } else {
            switch (platform_.read(arguments, i)) {
            case tk::PlatformOptions::Reading::Taken:
                break;
            case tk::PlatformOptions::Reading::NotQts:
                refuse(QStringLiteral("option inconnue %1").arg(quoted(argument)));
                break;
            case tk::PlatformOptions::Reading::MissingValue:
                refuse(QStringLiteral("l'option %1 attend une valeur").arg(quoted(argument)));
                break;
            }
        }
    }
}

void CommandLine::refuse(const QString &reason)
{
    request_ = Request::Refuse;
    // Both values go in through one arg() call, so a "%2" typed by the user and quoted in the
    // reason stays as text; chained calls would substitute into it.
    refusal_ = QStringLiteral("%1 : %2 (voir %1 --help).\n").arg(programName(), reason);
}

std::optional<int> CommandLine::answer() const
{
    switch (request_) {
    case Request::OpenWindows:
        break;
    case Request::Help:
        print(stdout, usage());
        return 0;
    case Request::Version:
        print(stdout, version() + u'\n');
        return 0;
    case Request::Refuse:
        print(stderr, refusal_);
        return 2;
    }
    return std::nullopt;
}

std::optional<int> CommandLine::checkDisplay() const
{
    const QString failure = platform_.displayFailure();
    if (failure.isEmpty())
        return std::nullopt;
    print(stderr, QStringLiteral("%1 : %2\n").arg(programName(), failure));
    return 1;
}

QString CommandLine::usage()
{
    return QStringLiteral(
        "Utilisation : lucimal [OPTION]\n"
        "Leçons et exercices sur l'afficheur sept segments. Sans option, ouvre le menu\n"
        "principal ; les images et les énoncés sont lus dans le dossier courant, où\n"
        "lucimal-launcher se place avant de lancer le logiciel.\n"
        "\n"
        "  -h, --help     affiche cette aide et termine\n"
        "  -v, --version  affiche la version et termine\n"
        "\n"
        "Les options communes aux programmes Qt (-platform, -display, -session...) sont\n"
        "laissées à Qt. Sans affichage graphique, le logiciel le dit et termine (état 1) ;\n"
        "une option inconnue termine avec l'état 2.\n");
}

QString CommandLine::version()
{
    // LUCIMAL_VERSION must be defined as a quoted string literal, since QStringLiteral builds the
    // text at compile time.
    return programName() + u' ' + QStringLiteral(LUCIMAL_VERSION);
}

} // namespace startup
