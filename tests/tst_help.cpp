// SPDX-License-Identifier: MIT
// The help window and its topics, the version message and the two web pages of the About menu.
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "FontSet.h"
#include "TestSupport.h"
#include "fonts/frmMain.h"
#include "help/frmHelp.h"
#include "help/modHelp.h"
#include "shell/Forms.h"
#include "shell/Twips.h"
#include "shell/ViewState.h"

namespace {

// Stands in for the browser: QDesktopServices hands it every address of the site's scheme.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Keeps each address in the order received, so a test can tell one opening from two.
    QList<QUrl> urls;
public slots:
    // This must stay a slot with this name: QDesktopServices is given the name as a string and
    // calls it through the meta-object, so a rename would still compile but catch nothing.
    void openUrl(const QUrl &url) { urls.append(url); }
};

QString siteScheme()
{
    // The handler is set and unset by scheme, and both sides take it from here so that they agree.
    // The macro must be a string literal for QStringLiteral to accept it.
    return QUrl(QStringLiteral(TYPORAMA_SITE_URL)).scheme();
}

QString sitePage(const QString &page)
{
    QString site = QStringLiteral(TYPORAMA_SITE_URL);
    // Trailing slashes are dropped so that exactly one stands before the page: "site//" and
    // "about.htm" give "site/about.htm".
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site + QLatin1Char('/') + page;
}

// The text box shows a topic with its CR LF line breaks as plain line breaks.
QString shown(const QString &topicText)
{
    // Works on a copy, as replace() changes the string it is called on. "a\r\n\r\nb" becomes
    // "a\n\nb", so blank lines stay.
    return QString(topicText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void triggerMenu(const char *name)
{
    QAction *a = frmMain::instance()->findChild<QAction *>(QLatin1String(name));
    // A missing entry fails the test, but the macro returns only from this helper. Callers
    // therefore check what the entry should have brought about.
    QVERIFY2(a, name);
    a->trigger();
}

int loadedHelpWindows()
{
    // Looks through all loaded forms rather than asking frmHelp::instance(), which could not show
    // that a second window exists.
    int n = 0;
    for (int i = 0; i < Forms::count(); ++i)
        n += dynamic_cast<frmHelp *>(Forms::at(i)) ? 1 : 0;
    return n;
}

frmHelp *openHelp()
{
    triggerMenu("mnuHelpContents");
    frmHelp *f = frmHelp::instance();
    // Null means either that no window was loaded or that it did not become active in time. Focus
    // and key checks need an active window, so each test verifies the result first.
    if (f && !QTest::qWaitForWindowActive(f))
        return nullptr;
    return f;
}

// Picks a topic as a user does: from the opened list with the mouse, or with the arrow keys
// on the closed list.
enum class Pick { Mouse, Keys };

void pickTopic(QComboBox *c, int topic, Pick how)
{
    if (how == Pick::Keys) {
        // The sign gives the direction: from topic 0 to 2 is two presses of Down, from 5 to 1 four
        // of Up. Choosing the current topic takes no steps and so changes nothing.
        const int steps = topic - c->currentIndex();
        // The keys are sent to the box itself, so the second step still arrives after the first
        // choice has moved the focus to the text.
        for (int i = 0; i < qAbs(steps); ++i)
            QTest::keyClick(c, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        return;
    }
    c->showPopup();
    // The list opens in a window of its own, which must be on screen before it is clicked.
    // visualRect() is in the viewport's coordinates, and so the click goes to the viewport and not
    // to the view.
    QAbstractItemView *v = c->view();
    QVERIFY(QTest::qWaitForWindowExposed(v->window()));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(topic, 0)).center());
    // Waits for the list to close, so that the choice is finished before the caller looks at the
    // window.
    QTRY_VERIFY(!v->isVisible());
}

} // namespace

// Needed for Pick as a data column. The macro specializes a Qt template and so has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Pick)

class TestHelp : public QObject {
    Q_OBJECT
public:
    // Every case loads the frame, and with it the font window.
    static void initMain()
    {
        FontSetOptions options;
        options.count = 10;
        FontSet::install(options);
    }

private slots:
    void init();
    void cleanup();
    void topicTexts_data();
    void topicTexts();
    void openingShowsTopicZero();
    void controlsAreNamedForScreenReaders();
    void openingTwiceKeepsOneWindow();
    void closingAndReopeningShowsTopicZero();
    void choosingATopic_data();
    void choosingATopic();
    void versionMessage();
    void webPages_data();
    void webPages();
    void webPageFailureIsReported_data();
    void webPageFailureIsReported();
};

void TestHelp::init()
{
    resetProgramState();
    // The scale comes before the frame is loaded, so that everything laid out from here on uses 15
    // twips to the pixel.
    viewState.TwipsPerPixelX = 15;
    viewState.TwipsPerPixelY = 15;
    frmMain::load();
}

void TestHelp::cleanup()
{
    // Also covers a test that ended early. Unsetting a scheme that has no handler does nothing.
    QDesktopServices::unsetUrlHandler(siteScheme());
    resetProgramState();
}

void TestHelp::topicTexts_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("title");
    // One entry is one line of the topic, and an empty entry is a blank line. Neighbouring
    // literals join into one entry, so a missing comma would merge two lines without a compile
    // error.
    QTest::addColumn<QStringList>("lines");

    // The texts are written out here rather than taken from the program, so a change of wording
    // has to be made in both places.
    QTest::addRow("0") << 0 << QStringLiteral("Brief Description")
                       << QStringList {
                              "When you start the program, all of your computer's installed fonts are loaded "
                              "and displayed as labels. Depending on the number of fonts, there may be more "
                              "than 1 page generated. The different pages are accessed by clicking on their "
                              "corresponding page button near the top of the window.",
                              "",
                              "The program was designed to view only installed fonts - if you want to view "
                              "other fonts, you'll need to install them first and then restart the program.",
                              "",
                              "In the rare case that the program seems slow to respond, it's probably due to "
                              "the extreme volume of fonts you have installed. Having said that, the program "
                              "performs very well with hundreds of installed fonts. It has not been tested "
                              "in cases where a computer contains thousands of fonts. Hopefully, we'll get "
                              "some feedback regarding that issue should such a case occur."};
    QTest::addRow("1") << 1 << QStringLiteral("Sampling a Font")
                       << QStringList {"You can sample any font by clicking on its corresponding label in "
                                       "the window. In the Sample Window, you can input any text you like or "
                                       "click the ABC button to view standard letters and numbers.",
                                       "",
                                       "With the Sample Window open, each time you click on a different "
                                       "label, that font will be loaded into the Sample Text Area."};
    QTest::addRow("2")
        << 2 << QStringLiteral("Comparing 2 Fonts")
        << QStringList {"To compare 2 different fonts:",
                        "1. Click on a label to open the Sample Window.",
                        "2. In the Sample Window, click the button labeled \"Compare with Another Font\".",
                        "3. Click on another label to load that font in the second Sample Text Area.",
                        "",
                        "At this point, clicking on any label will load the corresponding font into the "
                        "sample area that has the \"focus\". Setting the \"focus\" is established by "
                        "clicking in the sample area of choice."};
    QTest::addRow("3")
        << 3 << QStringLiteral("Sampling Text With All Fonts")
        << QStringList {
               "To compare similar text with all fonts:", "1. Click on a label to open the Sample Window.",
               "2. In the Sample Window, enter your desired text and click the button labeled \"Sample Text "
               "with All Labels\".",
               "",
               "This will load all labels with the same text and minimize the Sample Window so that it "
               "doesn't interfere with the view. Loading the labels with extremely long text will slow the "
               "process down. The shorter the sample text, the faster the process will complete."};
    QTest::addRow("4") << 4 << QStringLiteral("Resetting Labels")
                       << QStringList {"To reset the labels back to their original Font Names, under "
                                       "\"Edit\", click \"Reset Labels\"."};
    // choosingATopic() relies on this topic having five lines with the fourth one empty.
    QTest::addRow("5")
        << 5 << QStringLiteral("Printing the Displayed Page")
        << QStringList {
               "To print the displayed page:", "1. Under \"View\", click \"Printable Display\".",
               "2. Under \"File\", click \"Print this Page\".", "",
               "Depending on your printer and printer settings, the printed page may or may not look exactly "
               "as the screen, but it should be close enough to retain as an acceptable reference."};
}

void TestHelp::topicTexts()
{
    QFETCH(int, topic);
    QFETCH(QString, title);
    QFETCH(QStringList, lines);

    // A plain combo box is enough to test the loading, with no help window open.
    QComboBox list;
    LoadHelpTopics(list);
    QCOMPARE(HelpTopicTitles[std::size_t(topic)], title);
    // Stored texts use CR LF, unlike what the text box gives back, so this comparison does not go
    // through shown().
    QCOMPARE(HelpTopicTexts[std::size_t(topic)], lines.join(QStringLiteral("\r\n")));
    QCOMPARE(list.count(), kHelpTopicCount);
    QCOMPARE(list.itemText(topic), title);
}

void TestHelp::openingShowsTopicZero()
{
    frmHelp *f = openHelp();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QString("Help Contents: Typorama"));
    QVERIFY(f->isWindow());
    QVERIFY(!f->parentWidget()); // beside the frame, not inside it
    QVERIFY(!f->testAttribute(Qt::WA_Moved)); // placed by the window system
    QVERIFY(!f->windowIcon().isNull());
    // An icon made from a picture that cannot be loaded may still not be null, so one size is
    // actually drawn.
    QVERIFY(!f->windowIcon().pixmap(32, 32).isNull());
    QVERIFY(!(f->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(f->windowFlags() & Qt::WindowMinimizeButtonHint);
    // 7710 by 5955 twips is 514 by 397 pixels at the scale set in init().
    QCOMPARE(f->size(), QSize(Twips::toPxX(7710), Twips::toPxY(5955)));
    // Equal limits would fix the window's size, and the resizing further down would then test
    // nothing.
    QVERIFY(f->minimumSize() != f->maximumSize());

    QCOMPARE(child<QLabel>(f, "lblTopic")->text(), QString("Select a Topic Below"));
    QVERIFY(child<QComboBox>(f, "cmbHelp")->isEditable());
    QCOMPARE(child<QComboBox>(f, "cmbHelp")->currentText(), QString("Brief Description"));
    QCOMPARE(child<QPlainTextEdit>(f, "txtHelp")->toPlainText(), shown(HelpTopicTexts[0]));
    QVERIFY(!child<QPlainTextEdit>(f, "txtHelp")->isReadOnly());
    QCOMPARE(child<QPlainTextEdit>(f, "txtHelp")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(child<QPlainTextEdit>(f, "txtHelp")->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    // The controls keep their places when the window is resized.
    f->resize(f->width() + 200, f->height() + 150);
    // Each number is a multiple of 15, so it stands for whole pixels and survives the way to
    // pixels and back: 2655 is 177 and 195 is 13.
    QCOMPARE(Twips::geometry(child<QLabel>(f, "lblTopic")), QRectF(240, 180, 2655, 195));
    QCOMPARE(Twips::geometry(child<QComboBox>(f, "cmbHelp")), QRectF(180, 480, 2835, 315));
    QCOMPARE(Twips::geometry(child<QPlainTextEdit>(f, "txtHelp")), QRectF(180, 960, 7335, 4815));

    // Focus starts in the list; Tab goes to the text and back, the label takes none.
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(f, "cmbHelp"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QPlainTextEdit>(f, "txtHelp"));
    // A plain text edit by default takes Tab as a character to type. This step passes only while
    // the text box is set to let Tab move the focus on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(f, "cmbHelp"));
}

// A screen reader names each control the focus reaches: the topic box's edit field (where the
// focus is when the box has it) and the topic's text; the box itself reads as its topic's title.
void TestHelp::controlsAreNamedForScreenReaders()
{
    frmHelp *f = openHelp();
    QVERIFY(f);
    // The edit field inside the editable box is named separately, because it is a widget of its
    // own with its own accessible name.
    const QList<QPair<QWidget *, QString>> named {
        {child<QComboBox>(f, "cmbHelp")->lineEdit(), QStringLiteral("Help topic")},
        {child<QPlainTextEdit>(f, "txtHelp"), QStringLiteral("Help text")}};
    for (const auto &[widget, name] : named) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), name);
    }
    // Goes through the other widgets as well, so a control added later without a name fails here.
    for (QWidget *w : f->findChildren<QWidget *>()) {
        // Skips widgets that lie in another window, as the box's opened list does, and those that
        // Tab cannot reach.
        if (w->window() != f || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        // The class name in the message tells which kind of control lacks a name.
        QVERIFY2(!a->text(QAccessible::Name).isEmpty(), w->metaObject()->className());
    }
}

void TestHelp::openingTwiceKeepsOneWindow()
{
    frmHelp *f = openHelp();
    QVERIFY(f);
    // A topic other than the first is chosen before the window is minimized. If the entry loaded
    // the window afresh, topic 0 would show and the last check would fail.
    pickTopic(child<QComboBox>(f, "cmbHelp"), 2, Pick::Keys);
    f->showMinimized();
    QTRY_VERIFY(f->isMinimized());

    // The open window only comes to the front again, as it was.
    QCOMPARE(openHelp(), f);
    // Coming to the front includes being restored from the minimized state.
    QVERIFY(!f->isMinimized());
    QCOMPARE(loadedHelpWindows(), 1);
    QStringList titles;
    // Reads back the whole list: loading the topics a second time into the same box would give
    // twelve entries instead of six.
    for (int i = 0; i < child<QComboBox>(f, "cmbHelp")->count(); ++i)
        titles << child<QComboBox>(f, "cmbHelp")->itemText(i);
    QCOMPARE(titles, QStringList(HelpTopicTitles.begin(), HelpTopicTitles.end()));
    QCOMPARE(titles.size(), 6);
    QCOMPARE(child<QPlainTextEdit>(f, "txtHelp")->toPlainText(), shown(HelpTopicTexts[2]));
}

void TestHelp::closingAndReopeningShowsTopicZero()
{
    // A QPointer turns null when its window is deleted, so the test can see the deletion without
    // touching freed memory.
    QPointer<frmHelp> first = openHelp();
    QVERIFY(first);
    pickTopic(child<QComboBox>(first, "cmbHelp"), 3, Pick::Keys);
    first->close();
    // Closing only schedules the deletion. Its event is sent here, as no event loop runs between
    // close() and the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QCOMPARE(loadedHelpWindows(), 0);
    QVERIFY(!frmHelp::instance());

    frmHelp *f = openHelp();
    QVERIFY(f);
    // The new window starts over: six topics, the first one shown and the focus in the list, with
    // nothing kept from topic 3.
    QCOMPARE(child<QComboBox>(f, "cmbHelp")->count(), 6);
    QCOMPARE(child<QComboBox>(f, "cmbHelp")->currentText(), QString("Brief Description"));
    QCOMPARE(child<QPlainTextEdit>(f, "txtHelp")->toPlainText(), shown(HelpTopicTexts[0]));
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(f, "cmbHelp"));
}

void TestHelp::choosingATopic_data()
{
    QTest::addColumn<Pick>("how");
    QTest::addColumn<int>("topic");
    // Both rows start from topic 0, so they cover a jump over the whole list and a single step.
    QTest::addRow("last topic with the mouse") << Pick::Mouse << 5;
    QTest::addRow("next topic with the down arrow") << Pick::Keys << 1;
}

void TestHelp::choosingATopic()
{
    QFETCH(Pick, how);
    QFETCH(int, topic);

    frmHelp *f = openHelp();
    QVERIFY(f);
    pickTopic(child<QComboBox>(f, "cmbHelp"), topic, how);
    // The stored number, the title in the box and the text must all agree after a choice,
    // whichever way it was made.
    QCOMPARE(f->SelectedTopic, topic);
    QCOMPARE(child<QComboBox>(f, "cmbHelp")->currentText(), HelpTopicTitles[std::size_t(topic)]);
    QCOMPARE(child<QPlainTextEdit>(f, "txtHelp")->toPlainText(), shown(HelpTopicTexts[std::size_t(topic)]));
    // Choosing a topic hands the focus to the text, so it can be scrolled by keyboard at once.
    QCOMPARE(QApplication::focusWidget(), child<QPlainTextEdit>(f, "txtHelp"));
    // A topic with a blank line shows whether the CR LF pairs became single breaks: doubled ones
    // would give more than five lines.
    if (topic == 5) {
        const QStringList lines = child<QPlainTextEdit>(f, "txtHelp")->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines[3].isEmpty());
    }

    // What the user types into the text is not kept: choosing the topic again shows it as stored.
    QTest::keyClicks(child<QPlainTextEdit>(f, "txtHelp"), QStringLiteral("scribble"));
    QVERIFY(child<QPlainTextEdit>(f, "txtHelp")->toPlainText().contains(QStringLiteral("scribble")));
    // The mouse is used in both rows, since with the arrow keys the topic already chosen would
    // take no steps.
    pickTopic(child<QComboBox>(f, "cmbHelp"), topic, Pick::Mouse);
    QCOMPARE(child<QPlainTextEdit>(f, "txtHelp")->toPlainText(), shown(HelpTopicTexts[std::size_t(topic)]));
}

void TestHelp::versionMessage()
{
    // The recorder has to exist before the entry is triggered, so that the message goes to it.
    MessageRecorder messages;
    triggerMenu("mnuHelpVersion");
    // Exactly one message is expected, which also makes first() valid on the next line.
    QCOMPARE(messages.messages.size(), 1);
    const MsgRequest &m = messages.messages.first();
    QCOMPARE(m.text, QString("Typorama\r\nVersion 1.3.0"));
    QCOMPARE(m.title, QString("Typorama"));
    QCOMPARE(m.buttons, MsgButtons::Ok);
    QCOMPARE(m.icon, MsgIcon::None);
}

void TestHelp::webPages_data()
{
    QTest::addColumn<QString>("menu");
    // Only the last part of the address is given; sitePage() puts the site in front.
    QTest::addColumn<QString>("page");
    QTest::addRow("about the maker") << "mnuAboutUs"
                                     << "about.htm";
    QTest::addRow("other products") << "mnuMoreProducts"
                                    << "downloads.htm";
}

void TestHelp::webPages()
{
    QFETCH(QString, menu);
    QFETCH(QString, page);

    MessageRecorder messages;
    UrlCatcher browser;
    // The catcher is local to the test, so it must be unset before it is destroyed.
    QDesktopServices::setUrlHandler(siteScheme(), &browser, "openUrl");
    // Declared after the catcher and so destroyed before it. It also runs when a check fails and
    // returns early, which leaves no handler pointing at a dead object.
    const auto unsetHandler = qScopeGuard([] { QDesktopServices::unsetUrlHandler(siteScheme()); });
    triggerMenu(menu.toLatin1().constData());
    // Comparing the whole list shows that the page was opened once and nothing else was.
    QCOMPARE(browser.urls, QList<QUrl> {QUrl(sitePage(page))});
    // Compares the text too, so the address must read exactly as built from the site and the page.
    QCOMPARE(browser.urls.first().toString(), sitePage(page));
    QVERIFY(messages.texts().isEmpty());
}

void TestHelp::webPageFailureIsReported_data()
{
    // Uses the same columns and rows, so a page added there is tested for failure as well.
    webPages_data();
}

void TestHelp::webPageFailureIsReported()
{
    QFETCH(QString, menu);
    QFETCH(QString, page);

    // Nothing can open the address: no handler for its scheme, and no browser to be found (the
    // offscreen platform opens no addresses at all; on a real desktop the empty PATH hides
    // xdg-open and every browser).
    QTemporaryDir emptyBin;
    QVERIFY(emptyBin.isValid());
    // The environment belongs to the whole process, so the old values are kept for the tests that
    // run after this one.
    const QByteArray path = qgetenv("PATH");
    const QByteArray browserVar = qgetenv("BROWSER");
    const QByteArray defaultBrowserVar = qgetenv("DEFAULT_BROWSER");
    // Set up before the first change and run on any way out, failed checks included. A null value
    // means the variable was not set, and it then stays unset. PATH is restored before the
    // temporary folder is removed, since locals are destroyed in reverse order.
    const auto restoreEnvironment = qScopeGuard([&] {
        qputenv("PATH", path);
        if (!browserVar.isNull())
            qputenv("BROWSER", browserVar);
        if (!defaultBrowserVar.isNull())
            qputenv("DEFAULT_BROWSER", defaultBrowserVar);
    });
    // An existing but empty folder is used, so that looking for a program by name finds none.
    qputenv("PATH", emptyBin.path().toLocal8Bit());
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");

    MessageRecorder messages;
    triggerMenu(menu.toLatin1().constData());

    // The user must get exactly one message, with the full address in it, so that it can be opened
    // by hand.
    QCOMPARE(messages.texts(), QStringList {"Could not connect to the link " + sitePage(page) + "."});
    QCOMPARE(messages.messages.first().title, QString("Typorama"));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
