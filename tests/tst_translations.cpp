// SPDX-License-Identifier: MIT
// The interface in the desktop's language: run once per language (TYPORAMA_RUN and LANG set by
// CTest), it loads the translations as the program does at start and reads the texts of the real
// windows, menus, captions, help and messages. English desktops (C.UTF-8, en_US) see exactly the
// texts the program always had; German ones see the German translation.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "FontSet.h"
#include "TestSupport.h"
#include "engine/FontEngine.h"
#include "fonts/FontPages.h"
#include "fonts/frmFonts.h"
#include "fonts/frmMain.h"
#include "help/frmHelp.h"
#include "help/modHelp.h"
#include "help/modInfo.h"
#include "info/frmInfo.h"
#include "info/modFontInfo.h"
#include "sample/frmSample.h"
#include "sample/modSampling.h"
#include "shell/GraphicalButton.h"
#include "shell/Translations.h"
#include "shell/ViewState.h"
#include "shell/modCommonFunctions.h"

namespace {

// Picks the expected column in every test. Each value other than "de" means English, which is why
// initTestCase() first refuses unknown values.
bool german()
{
    return qEnvironmentVariable("TYPORAMA_RUN") == QLatin1String("de");
}

// The access keys of a list of captions, lower case; "&&" is a plain ampersand.
QStringList accessKeys(const QStringList &captions)
{
    // Keys are kept in order and with duplicates, since the caller finds clashes by comparing the
    // length of this list with that of a set.
    QStringList keys;
    for (const QString &c : captions) {
        // Stops one character before the end so that c[i + 1] is always valid. An empty caption is
        // never entered, and an ampersand at the very end gives no key.
        for (qsizetype i = 0; i + 1 < c.size(); ++i) {
            if (c[i] != QLatin1Char('&'))
                continue;
            // Lower case makes "&File" and "&find" clash, as they do on the keyboard. For "A &&
            // &B" the pair gives nothing and the single ampersand gives "b".
            if (c[i + 1] != QLatin1Char('&'))
                keys << c[i + 1].toLower();
            // Steps over the character after the ampersand. Without it, the second half of "&&"
            // would be taken for the start of a new access key.
            ++i;
        }
    }
    return keys;
}

// Lists the entries of this one menu and doesn't go down into submenus. Separators are left out
// because they carry no caption to check.
QStringList captions(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        if (!a->isSeparator())
            out << a->text();
    return out;
}

} // namespace

// The windows are opened once in initTestCase() and shared by all tests, so a test sees what
// earlier ones did to them. QtTest runs the slots in the order they are declared, and the texts
// are read before helpTopics() changes the chosen topic.
class TestTranslations : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls this before it makes the application object, so the set of 30 fonts is in
    // place before Qt looks for fonts. The captions then don't depend on what the machine has
    // installed.
    static void initMain()
    {
        FontSetOptions options;
        options.count = 30;
        FontSet::install(options);
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void texts_data();
    void texts();
    void fontInformationTexts_data();
    void fontInformationTexts();
    void pageCountCaption();
    void helpTopics();
    void programErrorMessage();
    void accessKeysUniqueInEachMenu();
    void qtOwnTexts();

private:
    // Font name of the first label, read once the page is laid out. The expected captions and tool
    // tip are built from it, so no font name is fixed in the tests.
    QString m_face;
    // Lives as long as the test object, so AppFolder stays valid for every test, and what the
    // program writes there goes away with it.
    QTemporaryDir m_appFolder;
};

// Brings the program to the state the other tests read: language first, then the main window, and
// from it the sample, help and information windows. If a step fails, QtTest skips the remaining
// tests.
void TestTranslations::initTestCase()
{
    const QString run = qEnvironmentVariable("TYPORAMA_RUN");
    // A missing or misspelt value would otherwise count as English and could pass without testing
    // the language that was meant.
    QVERIFY2(run == QLatin1String("C") || run == QLatin1String("en") || run == QLatin1String("de"),
             qPrintable(run));
    // Must come before the first window is made, since a caption set earlier would have been
    // looked up without the translations.
    installTranslations();

    resetProgramState();
    // The factors must not be zero: MakeMeTopmost() reports error 11, division by zero, for a zero
    // factor, while programErrorMessage() expects error 424.
    viewState.TwipsPerPixelX = 15;
    viewState.TwipsPerPixelY = 15;
    viewState.AppFolder = m_appFolder.path() + QLatin1Char('/');
    frmMain *f = frmMain::load();
    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f));
    // The labels are read next, so the first layout has to be finished. QTRY_VERIFY keeps events
    // running while it waits.
    QTRY_VERIFY(f->firstLayoutDone());
    m_face = FontPages::instance().lblFont(0).FontName;
    // Calls the click handler directly instead of sending a mouse event. The check after it makes
    // sure that the sample window is there before texts_data() reads from it.
    lblFont_Click(0);
    QVERIFY(frmSample::instance());
    ShowHelpContents();
    QVERIFY(frmHelp::instance());
    // Opened for the same font as the label, so the window's caption can be compared with m_face.
    ShowFontInformation(m_face, QString());
    QVERIFY(frmInfo::instance());
}

// QtTest calls this once after the last test, and also when initTestCase() failed, while the
// application object still exists.
void TestTranslations::cleanupTestCase()
{
    resetProgramState();
}

// Each row holds the text a window shows now, then the English and the German wording. The shown
// texts are fetched while the table is built, before texts() runs for its first row, so all
// windows must already be open.
void TestTranslations::texts_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("deutsch");

    const frmMain *m = frmMain::instance();
    QTest::addRow("File menu") << child<QMenu>(m, "mnuFile")->title() << "&File"
                               << "&Datei";
    QTest::addRow("Print This Page") << child<QAction>(m, "mnuFilePrint")->text() << "Print This Page"
                                     << "Diese Seite &drucken";
    QTest::addRow("Edit menu") << child<QMenu>(m, "mnuEdit")->title() << "&Edit"
                               << "&Bearbeiten";
    QTest::addRow("Reset Labels") << child<QAction>(m, "mnuEditReset")->text() << "&Reset Labels"
                                  << "Beschriftungen &zurücksetzen";
    QTest::addRow("View menu") << child<QMenu>(m, "mnuView")->title() << "&View"
                               << "&Ansicht";
    QTest::addRow("Normal Display") << child<QAction>(m, "mnuViewNormal")->text() << "&Normal Display"
                                    << "&Normale Ansicht";
    QTest::addRow("Printable Display")
        << child<QAction>(m, "mnuViewPrintable")->text() << "&Printable Display"
        << "&Druckansicht";
    QTest::addRow("Only Fonts That Have the Text")
        << child<QAction>(m, "mnuViewOnlyWithText")->text() << "&Only Fonts That Have the Text"
        << "Nur Schriften mit dem &Text";
    // A shortcut is the same in both languages. PortableText is needed for that, because the
    // native form may use translated key names.
    QTest::addRow("Only Fonts That Have the Text shortcut")
        << child<QAction>(m, "mnuViewOnlyWithText")->shortcut().toString(QKeySequence::PortableText)
        << "Ctrl+Shift+T"
        << "Ctrl+Shift+T";
    QTest::addRow("Help menu") << child<QMenu>(m, "mnuHelp")->title() << "&Help"
                               << "&Hilfe";
    QTest::addRow("Contents") << child<QAction>(m, "mnuHelpContents")->text() << "&Contents"
                              << "&Inhalt";
    QTest::addRow("Software Version") << child<QAction>(m, "mnuHelpVersion")->text() << "Software Version"
                                      << "&Softwareversion";
    QTest::addRow("About menu") << child<QMenu>(m, "mnuAbout")->title() << "&About"
                                << "&Über";
    QTest::addRow("About Quillfeld") << child<QAction>(m, "mnuAboutUs")->text() << "About Quillfeld"
                                     << "Über &Quillfeld";
    QTest::addRow("Other Products") << child<QAction>(m, "mnuMoreProducts")->text()
                                    << "&View Our Other Products"
                                    << "&Weitere Produkte ansehen";
    QTest::addRow("frame caption") << m->windowTitle() << "Typorama"
                                   << "Typorama";
    QTest::addRow("page row caption")
        << child<QLabel>(m, "lblViewPage")->text() << "Choose Page to View Below"
        << "Wählen Sie unten die Seite";
    QTest::addRow("Print This Page shortcut")
        << child<QAction>(m, "mnuFilePrint")->shortcut().toString(QKeySequence::PortableText) << "Ctrl+P"
        << "Ctrl+P";
    // The font name stands in the tool tip as it is, without the isolating marks that the window
    // captions below carry.
    QTest::addRow("label tool tip") << FontPages::instance().lblFont(0).ToolTipText
                                    << m_face + ": Click to Sample" << m_face + ": Klicken für ein Muster";

    const frmSample *s = frmSample::instance();
    // U+2068 and U+2069 isolate the font name, so a name written from right to left can't reorder
    // the words around it. They are invisible but count in the comparison, so the expected text
    // must hold them too.
    const QString isolatedFace = u'\u2068' + m_face + u'\u2069';
    QTest::addRow("sample caption") << s->windowTitle() << "Sampling " + isolatedFace
                                    << "Muster: " + isolatedFace;
    QTest::addRow("Compare button") << child<QPushButton>(s, "cmdCompare")->text()
                                    << "Compare with Another Font"
                                    << "Zweite Schrift vergleichen";
    QTest::addRow("Compare tip") << child<QPushButton>(s, "cmdCompare")->toolTip()
                                 << "Try this Text with a Different Font"
                                 << "Diesen Text mit einer anderen Schrift ausprobieren";
    QTest::addRow("Sample All button")
        << child<QPushButton>(s, "cmdSampleAll")->text() << "Sample Text with All Labels"
        << "Auf alle Beschriftungen";
    QTest::addRow("bold toggle") << s->cmdBold(0)->text() << "B"
                                 << "F";
    QTest::addRow("italic toggle") << s->cmdItalic(0)->text() << "I"
                                   << "K";
    QTest::addRow("sample label") << child<QLabel>(s, "lblSample")->text() << "Enter Text Below"
                                  << "Text unten eingeben";
    QTest::addRow("size label") << child<QLabel>(s, "lblFontSize")->text() << "Current Font Size"
                                << "Aktuelle Schriftgröße";
    QTest::addRow("sample File menu") << child<QMenu>(s, "mnuFile")->title() << "&File"
                                      << "&Datei";
    QTest::addRow("sample Print") << child<QAction>(s, "mnuFilePrint")->text() << "&Print"
                                  << "&Drucken";

    const frmHelp *h = frmHelp::instance();
    QTest::addRow("help caption") << h->windowTitle() << "Help Contents: Typorama"
                                  << "Hilfethemen: Typorama";
    QTest::addRow("help label") << child<QLabel>(h, "lblTopic")->text() << "Select a Topic Below"
                                << "Wählen Sie unten ein Thema";
    // The accessible name is read from the edit field inside the combo box. An editable combo box
    // is required here, since lineEdit() is null for any other.
    QTest::addRow("help topic name") << child<QComboBox>(h, "cmbHelp")->lineEdit()->accessibleName()
                                     << "Help topic"
                                     << "Hilfethema";
    QTest::addRow("help text name") << child<QPlainTextEdit>(h, "txtHelp")->accessibleName() << "Help text"
                                    << "Hilfetext";
    // Both lists follow the order of the entries in the combo box. The loop below compares by
    // position, so a new topic needs its title at the same index in each list.
    const QStringList englishTitles {"Brief Description", "Sampling a Font",
                                     "Comparing 2 Fonts", "Sampling Text With All Fonts",
                                     "Resetting Labels",  "Printing the Displayed Page"};
    const QStringList germanTitles {"Kurzbeschreibung",
                                    "Eine Schrift ausprobieren",
                                    "2 Schriften vergleichen",
                                    "Text mit allen Schriften ansehen",
                                    "Beschriftungen zurücksetzen",
                                    "Die angezeigte Seite drucken"};
    for (int i = 0; i < 6; ++i)
        QTest::addRow("help topic %d", i)
            << child<QComboBox>(h, "cmbHelp")->itemText(i) << englishTitles[i] << germanTitles[i];
    // Expects the first topic to be chosen. This holds because the row is read before helpTopics()
    // selects others.
    QTest::addRow("help combo text") << child<QComboBox>(h, "cmbHelp")->currentText() << englishTitles[0]
                                     << germanTitles[0];
}

// Uses the same three column names as texts_data(), because fontInformationTexts() hands its rows
// to texts(), which fetches them by name.
void TestTranslations::fontInformationTexts_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("deutsch");
    const frmMain *m = frmMain::instance();
    // The dots are the single character U+2026, so three full stops in the program's text would
    // not match.
    QTest::addRow("Font Information") << child<QAction>(m, "mnuEditInfo")->text() << "Font &Information\u2026"
                                      << "Schrift&informationen\u2026";
    const frmInfo *info = frmInfo::instance();
    const QString isolatedFace = QChar(0x2068) + m_face + QChar(0x2069);
    QTest::addRow("information caption") << info->windowTitle() << "Font Information \u2013 " + isolatedFace
                                         << "Schriftinformationen \u2013 " + isolatedFace;
    QTest::addRow("Copy Details") << child<QPushButton>(info, "cmdCopy")->text() << "Copy Details"
                                  << "Angaben kopieren";
    // Column 0 of the first entry holds the name of the detail. Its value depends on the font and
    // isn't compared.
    QTest::addRow("first detail") << child<QTreeWidget>(info, "tblDetails")->topLevelItem(0)->text(0)
                                  << "Style"
                                  << "Stil";
}

void TestTranslations::fontInformationTexts()
{
    // QFETCH reads the row of the test that is running, so the call works on the rows of
    // fontInformationTexts_data(), not on those of texts_data().
    texts();
}

// The only place where the language is chosen for the rows of both tables.
void TestTranslations::texts()
{
    QFETCH(QString, shown);
    QFETCH(QString, english);
    QFETCH(QString, deutsch);
    QCOMPARE(shown, german() ? deutsch : english);
}

void TestTranslations::pageCountCaption()
{
    // LastPage counts from 0, so a last page of 4 means 5 pages.
    const int pages = viewState.LastPage + 1;
    const int fonts = FontEngine::instance().screenFontCount();
    // English keeps "There are 1 pages" even for a single page, so one pattern is enough here.
    const QString english =
        QStringLiteral("There are %1 pages containing %2 installed fonts.").arg(pages).arg(fonts);
    // German has a form of its own for one page, with the number written into the sentence. Only
    // the font count is then left to fill in, which makes it %1 there and %2 in the plural.
    const QString deutsch = pages == 1
        ? QStringLiteral("Es gibt 1 Seite mit %1 installierten Schriften.").arg(fonts)
        : QStringLiteral("Es gibt %1 Seiten mit %2 installierten Schriften.").arg(pages).arg(fonts);
    QCOMPARE(child<QLabel>(frmMain::instance(), "lblFontNum")->text(), german() ? deutsch : english);

    // Both numbers of the plural, whichever the window showed.
    const char *source = "There are %n pages containing %1 installed fonts.";
    // translate() chooses the form by its last argument and puts it in for %n, then arg() fills
    // %1. With 1 and 40, German gives "1 Seite mit 40".
    QCOMPARE(QCoreApplication::translate("modFonts", source, nullptr, 1).arg(40),
             german() ? QString("Es gibt 1 Seite mit 40 installierten Schriften.")
                      : QString("There are 1 pages containing 40 installed fonts."));
    // The plural case: 3 goes in for %n and 400 for %1. Testing both forms directly covers the one
    // that the window didn't happen to show.
    QCOMPARE(QCoreApplication::translate("modFonts", source, nullptr, 3).arg(400),
             german() ? QString("Es gibt 3 Seiten mit 400 installierten Schriften.")
                      : QString("There are 3 pages containing 400 installed fonts."));

    // Only the fonts that have the sample text shown.
    const char *some = "There are %n pages containing %1 of %2 installed fonts.";
    // Each arg() fills the lowest numbered place still open, so 37 goes to %1 and 4144 to %2.
    // Swapping the calls would swap the numbers in the sentence.
    QCOMPARE(QCoreApplication::translate("modFonts", some, nullptr, 1).arg(37).arg(4144),
             german() ? QString("Es gibt 1 Seite mit 37 von 4144 installierten Schriften.")
                      : QString("There are 1 pages containing 37 of 4144 installed fonts."));
    QCOMPARE(QCoreApplication::translate("modFonts", some, nullptr, 2).arg(370).arg(4144),
             german() ? QString("Es gibt 2 Seiten mit 370 von 4144 installierten Schriften.")
                      : QString("There are 2 pages containing 370 of 4144 installed fonts."));
    // This sentence has no number in it, so it is looked up without a count and has a single form.
    QCOMPARE(QCoreApplication::translate("modFonts", "No installed font has every character of the text."),
             german() ? QString("Keine installierte Schrift hat alle Zeichen des Textes.")
                      : QString("No installed font has every character of the text."));
}

// Checks the last topic word for word and then all six for their line structure. The order of the
// texts in HelpTopicTexts must match the order of the titles in the combo box.
void TestTranslations::helpTopics()
{
    frmHelp *h = frmHelp::instance();
    child<QComboBox>(h, "cmbHelp")->setCurrentIndex(5);
    // The handler is called directly, so the text field is up to date whether or not the change of
    // index alone would have filled it.
    h->cmbHelp_Click();
    const QString english =
        QStringLiteral("To print the displayed page:\r\n"
                       "1. Under \"View\", click \"Printable Display\".\r\n"
                       "2. Under \"File\", click \"Print this Page\".\r\n"
                       "\r\n"
                       "Depending on your printer and printer settings, the printed page may or may "
                       "not look exactly as the screen, but it should be close enough to retain as an "
                       "acceptable reference.");
    const QString deutsch =
        QStringLiteral("So drucken Sie die angezeigte Seite:\r\n"
                       "1. Klicken Sie unter „Ansicht“ auf „Druckansicht“.\r\n"
                       "2. Klicken Sie unter „Datei“ auf „Diese Seite drucken“.\r\n"
                       "\r\n"
                       "Je nach Drucker und Druckereinstellungen sieht die gedruckte Seite vielleicht "
                       "nicht genau wie der Bildschirm aus, sollte ihm aber nahe genug kommen, um als "
                       "brauchbare Vorlage zu dienen.");
    QCOMPARE(HelpTopicTexts[5], german() ? deutsch : english);
    // QPlainTextEdit gives its lines back separated by "\n" alone, so the "\r\n" breaks of the
    // stored text are changed before comparing.
    QCOMPARE(child<QPlainTextEdit>(h, "txtHelp")->toPlainText(),
             QString(HelpTopicTexts[5]).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // Every topic keeps its lines and empty lines; a German one holds no English sentence.
    const QList<int> lines {5, 3, 6, 5, 1, 5};
    // Selecting each topic in turn also runs the handler for every index. The last topic stays
    // selected afterwards.
    for (int i = 0; i < 6; ++i) {
        child<QComboBox>(h, "cmbHelp")->setCurrentIndex(i);
        h->cmbHelp_Click();
        const QString text = HelpTopicTexts[std::size_t(i)];
        // One more line than there are breaks: the printing topic above has 4 breaks, one of them
        // for its empty line, which makes the 5 at the end of the list.
        QCOMPARE(text.count(QLatin1String("\r\n")) + 1, lines[i]);
        if (german()) {
            // The blanks around "the" keep German words that contain these letters, such as
            // "Bibliothek", from matching. Case is ignored so that a word at the start of a
            // sentence is found as well.
            for (const char *english : {" the ", "click", "Sample Window", "label"})
                QVERIFY2(!text.contains(QLatin1String(english), Qt::CaseInsensitive), qPrintable(text));
        }
    }
}

// Provokes a real program error by passing no window, and checks that title, sentence, number
// label and description are all translated while the procedure name stays as it is.
void TestTranslations::programErrorMessage()
{
    MessageRecorder recorder;
    MakeMeTopmost(nullptr, true);
    QCOMPARE(recorder.messages.size(), 1);
    const MsgRequest &box = recorder.messages.front();
    QCOMPARE(box.title, german() ? QString("Programmfehler") : QString("Program Error"));
    const QStringList lines = box.text.split(QStringLiteral("\r\n"));
    // The report has 5 line breaks and so splits into 6 parts, the last two of them empty because
    // it ends in a double break.
    QCOMPARE(lines.size(), 6);
    const QStringList english {"An error occurred in MakeMeTopmost.", "Error Number: 424",
                               "Error Description: Object required"};
    const QStringList deutsch {"In MakeMeTopmost ist ein Fehler aufgetreten.", "Fehlernummer: 424",
                               "Fehlerbeschreibung: Objekt erforderlich"};
    // Takes parts 1 to 3, which are the sentence, the number and the description. The heading in
    // part 0 is left out of the comparison.
    QCOMPARE(lines.mid(1, 3), german() ? deutsch : english);

    // texts() below is compared as a whole list, so the error box must be gone from the recorder
    // first.
    recorder.clear();
    ShowSoftwareVersion();
    // The expected version is a string literal set by the build and joined at compile time. The
    // text is the same in both languages.
    QCOMPARE(recorder.texts(), QStringList {"Typorama\r\nVersion " TYPORAMA_EXPECTED_VERSION});
}

// A key used twice in one menu would no longer pick a single entry. Each menu is checked by
// itself, since the same letter may serve in different menus, and the titles in the menu bar are
// checked together.
void TestTranslations::accessKeysUniqueInEachMenu()
{
    const frmMain *m = frmMain::instance();
    QStringList bar;
    for (const QMenu *menu :
         {child<QMenu>(m, "mnuFile"), child<QMenu>(m, "mnuEdit"), child<QMenu>(m, "mnuView"),
          child<QMenu>(m, "mnuHelp"), child<QMenu>(m, "mnuAbout")}) {
        bar << menu->title();
        const QStringList keys = accessKeys(captions(menu));
        // A set drops duplicates, so the sizes differ as soon as a key repeats: "d", "d", "i"
        // gives 2 against 3. Entries without a key add nothing and are allowed.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    }
    const QStringList barKeys = accessKeys(bar);
    // Unlike the entries, the titles must all have a key: five titles have to give five keys. The
    // next check then makes sure they differ, as with d, b, a, h and ü in German.
    QCOMPARE(barKeys.size(), 5);
    QCOMPARE(QSet<QString>(barKeys.begin(), barKeys.end()).size(), 5);
}

// Without a matching translation translate() returns the source text, so the English result needs
// no catalogue. The German run is the one that shows Qt's own translations were loaded by
// installTranslations().
void TestTranslations::qtOwnTexts()
{
    // Qt's own texts, such as a text field's context menu, follow the same language.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"),
             german() ? QString("&Rückgängig") : QString("&Undo"));
}

// Makes the application object between initMain() and the first slot, so fonts are set up before
// it and windows are opened after it.
QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
