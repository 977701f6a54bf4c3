// SPDX-License-Identifier: MIT
#include "FontSet.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// Builds a folder of test fonts by running a Python script, writes a fontconfig configuration
// beside them, and points the process at it through FONTCONFIG_FILE. Installing creates the set
// first and switches the environment only if creation returned an empty error text. The queries
// look at a finished folder from outside, through fc-list and a second script, so they leave this
// process's own fontconfig state alone. The installed set's temporary folder is owned here and is
// deleted when this pointer is replaced or destroyed at exit.
std::unique_ptr<QTemporaryDir> g_dir;

// The three-argument arg() fills all places in one pass, so a folder name that itself contains
// "%2" is left as it is. Escaping keeps a path with "&" or "<" valid XML.
QString configText(const QString &folder, bool userFolder)
{
    // As the distributions' configurations do: light hinting, "sans-serif" appended to every
    // request, and the generic families meaning a real face (here all the broad fallback face).
    return QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>%1</dir>%3
  <cachedir>%2</cachedir>
  <match target="pattern">
    <edit name="hintstyle" mode="append"><const>hintslight</const></edit>
  </match>
  <match target="pattern">
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <alias>
    <family>sans-serif</family>
    <prefer><family>DejaVu Sans</family><family>Liberation Sans</family></prefer>
  </alias>
  <alias>
    <family>serif</family>
    <prefer><family>DejaVu Sans</family><family>Liberation Sans</family></prefer>
  </alias>
  <alias>
    <family>monospace</family>
    <prefer><family>DejaVu Sans</family><family>Liberation Sans</family></prefer>
  </alias>
</fontconfig>
)")
        .arg(FontSet::fontsPath(folder).toHtmlEscaped(),
             QDir(folder).filePath(QStringLiteral("cache")).toHtmlEscaped(),
             userFolder ? QStringLiteral("\n  <dir prefix=\"xdg\">fonts</dir>") : QString());
}

// Repeats the option before each value: "--broken" with {"A", "B"} adds --broken A --broken B. An
// empty list adds nothing.
void addEach(QStringList &args, const char *option, const QStringList &values)
{
    for (const QString &v : values)
        args << QString::fromLatin1(option) << v;
}
} // namespace

QString FontSet::configPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("fonts.conf"));
}

QString FontSet::infoManifestPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("info-manifest.json"));
}

QString FontSet::fontsPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("fonts"));
}

QString FontSet::create(const QString &folder, const FontSetOptions &options)
{
    QStringList args {QStringLiteral(TYPORAMA_FIXTURES_DIR "/make_fontset.py"),
                      fontsPath(folder),
                      QStringLiteral("--count"),
                      QString::number(options.count),
                      QStringLiteral("--seed"),
                      QString::number(options.seed)};
    // Names go through a file: an empty name or one starting with "-" is no command-line option.
    if (!options.names.isEmpty()) {
        // One name per line, so an empty name becomes an empty line and a name cannot itself
        // contain a line break. The folder may not exist yet, hence mkpath before opening.
        const QString namesFile = QDir(folder).filePath(QStringLiteral("names.txt"));
        QDir().mkpath(folder);
        QFile f(namesFile);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("cannot write %1").arg(namesFile);
        for (const QString &n : options.names)
            f.write(n.toUtf8() + '\n');
        f.close();
        args << QStringLiteral("--names-file") << namesFile;
    }
    if (!options.infoFonts.isEmpty()) {
        const QString listFile = QDir(folder).filePath(QStringLiteral("info-fonts.json"));
        QDir().mkpath(folder);
        QFile f(listFile);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || f.write(options.infoFonts) != options.infoFonts.size())
            return QStringLiteral("cannot write %1").arg(listFile);
        // Closing flushes the list to disk before the script reads it.
        f.close();
        args << QStringLiteral("--info-fonts") << listFile << QStringLiteral("--info-manifest")
             << infoManifestPath(folder);
    }
    addEach(args, "--broken", options.broken);
    addEach(args, "--symbol", options.symbol);
    addEach(args, "--no-family-name", options.noFamilyName);
    addEach(args, "--styled", options.styled);
    addEach(args, "--vanished", options.vanished);
    addEach(args, "--copy", options.copies);
    addEach(args, "--color", options.color);
    addEach(args, "--collection", options.collection);
    addEach(args, "--variable", options.variable);
    addEach(args, "--huge-advance", options.hugeAdvance);
    addEach(args, "--zero-advance", options.zeroAdvance);
    addEach(args, "--inverted", options.inverted);
    // As one argument: the value is no option even where it starts with "-".
    for (const QString &cover : options.cover)
        args << QStringLiteral("--cover=") + cover;
    addEach(args, "--bitmap", options.bitmap);
    if (options.fallback)
        args << QStringLiteral("--fallback");
    if (!options.base.isEmpty())
        args << QStringLiteral("--base") << options.base;

    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedChannels);
    python.start(QStringLiteral(TYPORAMA_PYTHON), args);
    // Waits up to five minutes. A script that cannot start also makes waitForFinished() return
    // false, and one still running after that time is killed when `python` is destroyed. The
    // script's own messages have already gone to the test's console through the forwarded
    // channels.
    if (!python.waitForFinished(300000) || python.exitStatus() != QProcess::NormalExit
        || python.exitCode() != 0)
        return QStringLiteral("make_fontset.py failed: %1").arg(python.errorString());

    QFile conf(configPath(folder));
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("cannot write %1").arg(conf.fileName());
    // The XML header names no encoding, which means UTF-8.
    conf.write(configText(folder, options.userFolder).toUtf8());
    conf.close();

    if (!options.vanished.isEmpty()) {
        // Let fontconfig cache the set as it is, then empty the files behind its back: the folder's
        // time stays the same, so the cache keeps listing them.
        FcConfig *config = FcConfigCreate();
        const QByteArray confPath = QFile::encodeName(configPath(folder));
        const bool cached = config
            && FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8 *>(confPath.constData()), FcTrue)
            && FcConfigBuildFonts(config);
        // Freed before the result is looked at, so the error return below does not leak it.
        if (config)
            FcConfigDestroy(config);
        if (!cached)
            return QStringLiteral("fontconfig could not cache %1").arg(folder);
        const QDir fonts(fontsPath(folder));
        for (const QString &name : fonts.entryList({QStringLiteral("v*.ttf")}, QDir::Files)) {
            // Truncating in place leaves the folder's entries alone. Deleting or replacing the
            // file would change the folder's modification time, and fontconfig would scan it again
            // instead of trusting its cache.
            QFile f(fonts.filePath(name));
            if (!f.open(QIODevice::ReadWrite) || !f.resize(0))
                return QStringLiteral("cannot empty %1").arg(f.fileName());
        }
    }
    return {};
}

QStringList FontSet::families(const QString &folder)
{
    // A child process with its own environment: the set in `folder` can be listed even if this
    // process uses another configuration or has already loaded one.
    QProcess fcList;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), configPath(folder));
    fcList.setProcessEnvironment(env);
    fcList.start(QStringLiteral("fc-list"), {QStringLiteral(":"), QStringLiteral("family")});
    if (!fcList.waitForFinished(30000) || fcList.exitStatus() != QProcess::NormalExit
        || fcList.exitCode() != 0)
        return {};
    const QStringList listed =
        QString::fromUtf8(fcList.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The set drops repeated lines but has no useful order, so sorting has to follow.
    QStringList families = QSet<QString>(listed.begin(), listed.end()).values();
    // The order of the program's font list: letter case ignored.
    std::sort(families.begin(), families.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return families;
}

QStringList FontSet::familiesWithText(const QString &folder, const QString &text)
{
    // The text travels as the hex of its UTF-8 bytes ("é" becomes "c3a9"), so blanks, controls or
    // a leading "-" cannot upset the command line. Only stderr is forwarded, because stdout
    // carries the answer. A failure returns one entry that holds a message, which a test can tell
    // from "no family has the text".
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(QStringLiteral(TYPORAMA_PYTHON),
                 {QStringLiteral(TYPORAMA_FIXTURES_DIR "/families_with_text.py"), fontsPath(folder),
                  QString::fromLatin1(text.toUtf8().toHex())});
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit
        || python.exitCode() != 0)
        return {QStringLiteral("families_with_text.py failed")};
    const QStringList found =
        QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList ordered;
    // Walking families() gives the result its order and leaves out what fontconfig does not list.
    for (const QString &family : families(folder)) {
        if (found.contains(family))
            ordered << family;
    }
    return ordered;
}

void FontSet::use(const QString &folder)
{
    qputenv("FONTCONFIG_FILE", QFile::encodeName(configPath(folder)));
}

void FontSet::install(const FontSetOptions &options)
{
    // A second call replaces the pointer and so deletes the earlier set's folder.
    g_dir = std::make_unique<QTemporaryDir>();
    QString error = g_dir->isValid() ? create(g_dir->path(), options) : g_dir->errorString();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "FontSet: %s\n", qPrintable(error));
        // exit() still runs static destructors, so the temporary folder is removed on this path
        // too.
        std::exit(2);
    }
    use(g_dir->path());
}

QString FontSet::installedFolder()
{
    return g_dir ? g_dir->path() : QString();
}
