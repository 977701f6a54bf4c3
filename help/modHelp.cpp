// SPDX-License-Identifier: MIT
#include "modHelp.h"

#include <QComboBox>
#include <QCoreApplication>

// Holds the texts of the help window and puts their titles into its topic list. Both arrays start
// out with empty strings and get their contents in LoadHelpTopics, because a translation looked up
// before the program's translators are installed would come back untranslated. The help window
// calls it while loading and reads entry 0 right after, so the filling has to come first. Title,
// text and list row share one index, and a picked row is used directly to fetch its text.
std::array<QString, kHelpTopicCount> HelpTopicTitles;
// frmHelp rules out -1 and then indexes with the row as it is, so the list must not have more rows
// than there are texts here.
std::array<QString, kHelpTopicCount> HelpTopicTexts;

// Expects an empty list: the arrays are overwritten but the rows are appended, so a second call on
// the same box would add rows 6 to 11 with no topic behind them.
void LoadHelpTopics(QComboBox &cmbHelp)
{
    // Topic 0 is what the window opens with, before the user has picked anything.
    HelpTopicTitles[0] = QCoreApplication::translate("modHelp", "Brief Description");
    // The adjacent literals form one string, and that whole string is the key of its translation.
    // Changing a single character, a line break included, means the old translation is no longer
    // found.
    HelpTopicTexts[0] = QCoreApplication::translate(
        "modHelp",
        "When you start the program, all of your computer's installed fonts are loaded and displayed as "
        "labels. Depending on the number of fonts, there may be more than 1 page generated. The different "
        "pages are accessed by clicking on their corresponding page button near the top of the window.\r\n"
        "\r\n"
        "The program was designed to view only installed fonts - if you want to view other fonts, you'll "
        "need to install them first and then restart the program.\r\n"
        "\r\n"
        "In the rare case that the program seems slow to respond, it's probably due to the extreme volume of "
        "fonts you have installed. Having said that, the program performs very well with hundreds of "
        "installed fonts. It has not been tested in cases where a computer contains thousands of fonts. "
        "Hopefully, we'll get some feedback regarding that issue should such a case occur.");
    HelpTopicTitles[1] = QCoreApplication::translate("modHelp", "Sampling a Font");
    HelpTopicTexts[1] = QCoreApplication::translate(
        "modHelp",
        "You can sample any font by clicking on its corresponding label in the window. In the Sample Window, "
        "you can input any text you like or click the ABC button to view standard letters and numbers.\r\n"
        "\r\n"
        "With the Sample Window open, each time you click on a different label, that font will be loaded "
        "into the Sample Text Area.");
    HelpTopicTitles[2] = QCoreApplication::translate("modHelp", "Comparing 2 Fonts");
    // Button and menu names are quoted here as fixed text, so a renamed button or command has to
    // be changed in these topics too.
    HelpTopicTexts[2] = QCoreApplication::translate(
        "modHelp",
        "To compare 2 different fonts:\r\n"
        "1. Click on a label to open the Sample Window.\r\n"
        "2. In the Sample Window, click the button labeled \"Compare with Another Font\".\r\n"
        "3. Click on another label to load that font in the second Sample Text Area.\r\n"
        "\r\n"
        "At this point, clicking on any label will load the corresponding font into the sample area that has "
        "the \"focus\". Setting the \"focus\" is established by clicking in the sample area of choice.");
    HelpTopicTitles[3] = QCoreApplication::translate("modHelp", "Sampling Text With All Fonts");
    HelpTopicTexts[3] = QCoreApplication::translate(
        "modHelp",
        "To compare similar text with all fonts:\r\n"
        "1. Click on a label to open the Sample Window.\r\n"
        "2. In the Sample Window, enter your desired text and click the button labeled \"Sample Text with "
        "All Labels\".\r\n"
        "\r\n"
        "This will load all labels with the same text and minimize the Sample Window so that it doesn't "
        "interfere with the view. Loading the labels with extremely long text will slow the process down. "
        "The shorter the sample text, the faster the process will complete.");
    HelpTopicTitles[4] = QCoreApplication::translate("modHelp", "Resetting Labels");
    HelpTopicTexts[4] = QCoreApplication::translate(
        "modHelp",
        "To reset the labels back to their original Font Names, under \"Edit\", click \"Reset Labels\".");
    HelpTopicTitles[5] = QCoreApplication::translate("modHelp", "Printing the Displayed Page");
    // Index 5 is the last one that fits. operator[] of std::array does not check its index, so a
    // further topic needs a higher kHelpTopicCount first.
    HelpTopicTexts[5] = QCoreApplication::translate(
        "modHelp",
        "To print the displayed page:\r\n"
        "1. Under \"View\", click \"Printable Display\".\r\n"
        "2. Under \"File\", click \"Print this Page\".\r\n"
        "\r\n"
        "Depending on your printer and printer settings, the printed page may or may not look exactly as the "
        "screen, but it should be close enough to retain as an acceptable reference.");

    // Runs over the arrays in order, which makes row i topic i. Adding rows does not emit
    // activated, so cmbHelp_Click does not run here.
    for (const QString &title : HelpTopicTitles)
        cmbHelp.addItem(title);
}
