<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CommandLine</name>
    <message>
        <source>cannot open the display</source>
        <translation>die Anzeige kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>cannot open the display %1</source>
        <translation>die Anzeige %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unerwartetes Argument »%1«</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; requires an argument</source>
        <translation>die Option »%1« verlangt ein Argument</translation>
    </message>
    <message>
        <source>unrecognized option &apos;%1&apos;</source>
        <translation>unbekannte Option »%1«</translation>
    </message>
    <message>
        <source>no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set</source>
        <translation>keine Anzeige zum Öffnen: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt</translation>
    </message>
    <message>
        <source>%1: %2; try &apos;%1 --help&apos;</source>
        <translation>%1: %2; siehe »%1 --help«</translation>
    </message>
    <message>
        <source>Usage: %1 [OPTION]... [FILE|FOLDER]...
Show every installed font family, each name written in its own typeface.
Given font files or folders, show the families of those files instead,
without installing them; folders are searched into their sub-folders.

  -h, --help          display this help and exit
      --version       output version information and exit

The options of the Qt toolkit are accepted as well, among them:
  -platform NAME      use the window system platform NAME (xcb, wayland, offscreen)
  -display DISPLAY    use the X display DISPLAY instead of $DISPLAY
  -style STYLE        draw the windows in the widget style STYLE
  -reverse            lay the windows out from right to left

Exit status: 0 when all went well, 1 when no display could be opened,
2 for a wrong command line.
</source>
        <translation>Aufruf: %1 [OPTION]... [DATEI|ORDNER]...
Zeigt jede installierte Schriftfamilie, jeden Namen in seiner eigenen Schrift.
Mit Schriftdateien oder Ordnern stattdessen die Familien dieser Dateien,
ohne sie zu installieren; Ordner werden samt Unterordnern durchsucht.

  -h, --help          diese Hilfe anzeigen und beenden
      --version       Versionsinformation anzeigen und beenden

Auch die Optionen des Qt-Toolkits werden angenommen, darunter:
  -platform NAME      die Fenstersystem-Plattform NAME verwenden (xcb, wayland, offscreen)
  -display DISPLAY    die X-Anzeige DISPLAY statt $DISPLAY verwenden
  -style STIL         die Fenster im Widget-Stil STIL zeichnen
  -reverse            die Fenster von rechts nach links anordnen

Rückgabewert: 0, wenn alles gut ging, 1, wenn keine Anzeige geöffnet werden konnte,
2 bei einer falschen Befehlszeile.
</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>Find Font</source>
        <translation>Schrift suchen</translation>
    </message>
    <message>
        <source>Font name</source>
        <translation>Schriftname</translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation>Weitersuchen</translation>
    </message>
    <message>
        <source>Find Previous</source>
        <translation>Zurücksuchen</translation>
    </message>
    <message>
        <source>Close the Find Bar</source>
        <translation>Suchleiste schließen</translation>
    </message>
    <message>
        <source>Wrapped to the first font</source>
        <translation>Weiter bei der ersten Schrift</translation>
    </message>
    <message>
        <source>Wrapped to the last font</source>
        <translation>Weiter bei der letzten Schrift</translation>
    </message>
    <message>
        <source>No font named like “%1”</source>
        <translation>Keine Schrift mit einem Namen wie „%1“</translation>
    </message>
</context>
<context>
    <name>FontInfoText</name>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>a name and its web address</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Stil</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Face in File</source>
        <translation>Schnitt in der Datei</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <comment>face of a collection</comment>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Designer</source>
        <translation>Gestalter</translation>
    </message>
    <message>
        <source>Manufacturer</source>
        <translation>Hersteller</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>Licence</source>
        <translation>Lizenz</translation>
    </message>
    <message>
        <source>Licence Address</source>
        <translation>Lizenzadresse</translation>
    </message>
    <message>
        <source>Vendor</source>
        <translation>Anbieter</translation>
    </message>
    <message>
        <source>Embedding</source>
        <translation>Einbettung</translation>
    </message>
    <message>
        <source>Glyphs</source>
        <translation>Glyphen</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>Zeichen</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Axes</source>
        <translation>Achsen</translation>
    </message>
    <message>
        <source>Bitmap (PCF)</source>
        <translation>Bitmap (PCF)</translation>
    </message>
    <message>
        <source>Bitmap (BDF)</source>
        <translation>Bitmap (BDF)</translation>
    </message>
    <message>
        <source>%1, variable</source>
        <comment>font format</comment>
        <translation>%1, variabel</translation>
    </message>
    <message>
        <source>Editable</source>
        <translation>Bearbeitbar</translation>
    </message>
    <message>
        <source>Preview &amp; Print</source>
        <translation>Vorschau &amp; Druck</translation>
    </message>
    <message>
        <source>Restricted</source>
        <translation>Eingeschränkt</translation>
    </message>
    <message>
        <source>Installable</source>
        <translation>Installierbar</translation>
    </message>
    <message>
        <source>No subsetting</source>
        <translation>Keine Teilmengen</translation>
    </message>
    <message>
        <source>Bitmap only</source>
        <translation>Nur Bitmaps</translation>
    </message>
    <message>
        <source>The quick brown fox jumps over the lazy dog 0123456789</source>
        <translation>Franz jagt im komplett verwahrlosten Taxi quer durch Bayern 0123456789</translation>
    </message>
</context>
<context>
    <name>FontInstall</name>
    <message>
        <source>it has no file name</source>
        <translation>sie hat keinen Dateinamen</translation>
    </message>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>frmFonts</name>
    <message>
        <source>Viewing Fonts</source>
        <translation>Schriftenansicht</translation>
    </message>
    <message>
        <source>&amp;Sample This Font</source>
        <translation>Diese Schrift &amp;ausprobieren</translation>
    </message>
    <message>
        <source>Font &amp;Information…</source>
        <translation>Schrift&amp;informationen…</translation>
    </message>
</context>
<context>
    <name>frmHelp</name>
    <message>
        <source>Help Contents: Typorama</source>
        <translation>Hilfethemen: Typorama</translation>
    </message>
    <message>
        <source>Select a Topic Below</source>
        <translation>Wählen Sie unten ein Thema</translation>
    </message>
    <message>
        <source>Help topic</source>
        <translation>Hilfethema</translation>
    </message>
    <message>
        <source>Help text</source>
        <translation>Hilfetext</translation>
    </message>
</context>
<context>
    <name>frmInfo</name>
    <message>
        <source>Copy Details</source>
        <translation>Angaben kopieren</translation>
    </message>
    <message>
        <source>Copy the details of this style as text</source>
        <translation>Die Angaben zu diesem Stil als Text kopieren</translation>
    </message>
    <message>
        <source>Show File</source>
        <translation>Datei zeigen</translation>
    </message>
    <message>
        <source>Open the folder of this style&apos;s file</source>
        <translation>Den Ordner der Datei dieses Stils öffnen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Styles</source>
        <translation>&amp;Stile</translation>
    </message>
    <message>
        <source>Styles</source>
        <translation>Stile</translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation>&amp;Angaben</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Angaben</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>&amp;Waterfall</source>
        <translation>&amp;Wasserfall</translation>
    </message>
    <message>
        <source>Waterfall</source>
        <translation>Wasserfall</translation>
    </message>
    <message>
        <source>Font Information – %1</source>
        <translation>Schriftinformationen – %1</translation>
    </message>
    <message>
        <source>%1 pt</source>
        <translation>%1 pt</translation>
    </message>
    <message>
        <source>%1 points</source>
        <translation>%1 Punkt</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Choose Page to View Below</source>
        <translation>Wählen Sie unten die Seite</translation>
    </message>
    <message>
        <source>Earlier Pages</source>
        <translation>Frühere Seiten</translation>
    </message>
    <message>
        <source>Later Pages</source>
        <translation>Spätere Seiten</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Print This Page</source>
        <translation>Diese Seite &amp;drucken</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Reset Labels</source>
        <translation>Beschriftungen &amp;zurücksetzen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Normal Display</source>
        <translation>&amp;Normale Ansicht</translation>
    </message>
    <message>
        <source>&amp;Printable Display</source>
        <translation>&amp;Druckansicht</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>Software Version</source>
        <translation>&amp;Softwareversion</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Über</translation>
    </message>
    <message>
        <source>About Quillfeld</source>
        <translation>Über &amp;Quillfeld</translation>
    </message>
    <message>
        <source>&amp;View Our Other Products</source>
        <translation>&amp;Weitere Produkte ansehen</translation>
    </message>
    <message>
        <source>&amp;Find Font…</source>
        <translation>Schrift &amp;suchen…</translation>
    </message>
    <message>
        <source>&amp;Only Fonts That Have the Text</source>
        <translation>Nur Schriften mit dem &amp;Text</translation>
    </message>
    <message>
        <source>Font &amp;Information…</source>
        <translation>Schrift&amp;informationen…</translation>
    </message>
    <message>
        <source>&amp;Open Font Files…</source>
        <translation>Schriftdateien ö&amp;ffnen…</translation>
    </message>
    <message>
        <source>Show &amp;Installed Fonts</source>
        <translation>&amp;Installierte Schriften zeigen</translation>
    </message>
    <message>
        <source>Install for &amp;Me</source>
        <translation>Für &amp;mich installieren</translation>
    </message>
</context>
<context>
    <name>frmSample</name>
    <message>
        <source>Compare with Another Font</source>
        <translation>Zweite Schrift vergleichen</translation>
    </message>
    <message>
        <source>Close Compare</source>
        <translation>Vergleich schließen</translation>
    </message>
    <message>
        <source>Try this Text with a Different Font</source>
        <translation>Diesen Text mit einer anderen Schrift ausprobieren</translation>
    </message>
    <message>
        <source>Clear Text in Sample Area</source>
        <translation>Text im Musterbereich löschen</translation>
    </message>
    <message>
        <source>Sampling Font</source>
        <translation>Schriftmuster</translation>
    </message>
    <message>
        <source>I</source>
        <comment>italic</comment>
        <translation>K</translation>
    </message>
    <message>
        <source>B</source>
        <comment>bold</comment>
        <translation>F</translation>
    </message>
    <message>
        <source>Sample Text with All Labels</source>
        <translation>Auf alle Beschriftungen</translation>
    </message>
    <message>
        <source>Clear Text</source>
        <translation>Text löschen</translation>
    </message>
    <message>
        <source>Change Sample Font Size Here</source>
        <translation>Hier die Schriftgröße des Musters ändern</translation>
    </message>
    <message>
        <source>Enter Text Below</source>
        <translation>Text unten eingeben</translation>
    </message>
    <message>
        <source>Current Font Size</source>
        <translation>Aktuelle Schriftgröße</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>Sampling %1</source>
        <translation>Muster: %1</translation>
    </message>
    <message>
        <source>The quick brown fox jumps over the lazy dog.</source>
        <translation>Victor jagt zwölf Boxkämpfer quer über den großen Sylter Deich.</translation>
    </message>
    <message>
        <source>Sample text</source>
        <translation>Mustertext</translation>
    </message>
    <message>
        <source>Second sample text</source>
        <translation>Zweiter Mustertext</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Font Information…</source>
        <translation>Schriftinformationen…</translation>
    </message>
</context>
<context>
    <name>modCommonFunctions</name>
    <message>
        <source>%1<byte value="xd"/>
An error occurred in %2.<byte value="xd"/>
Error Number: %3<byte value="xd"/>
Error Description: %4<byte value="xd"/>
<byte value="xd"/>
</source>
        <translation>%1<byte value="xd"/>
In %2 ist ein Fehler aufgetreten.<byte value="xd"/>
Fehlernummer: %3<byte value="xd"/>
Fehlerbeschreibung: %4<byte value="xd"/>
<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Program Error</source>
        <translation>Programmfehler</translation>
    </message>
    <message>
        <source>Object required</source>
        <translation>Objekt erforderlich</translation>
    </message>
    <message>
        <source>Division by zero</source>
        <translation>Division durch null</translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation>Überlauf</translation>
    </message>
</context>
<context>
    <name>modFontInfo</name>
    <message>
        <source>Could not connect to the link %1.</source>
        <translation>Die Verbindung zu %1 konnte nicht hergestellt werden.</translation>
    </message>
    <message>
        <source>Could not open the folder %1.</source>
        <translation>Der Ordner %1 konnte nicht geöffnet werden.</translation>
    </message>
</context>
<context>
    <name>modFonts</name>
    <message>
        <source>%1: Click to Sample</source>
        <translation>%1: Klicken für ein Muster</translation>
    </message>
    <message numerus="yes">
        <source>There are %n pages containing %1 installed fonts.</source>
        <translation>
            <numerusform>Es gibt %n Seite mit %1 installierten Schriften.</numerusform>
            <numerusform>Es gibt %n Seiten mit %1 installierten Schriften.</numerusform>
        </translation>
    </message>
    <message>
        <source>No installed font has every character of the text.</source>
        <translation>Keine installierte Schrift hat alle Zeichen des Textes.</translation>
    </message>
    <message numerus="yes">
        <source>There are %n pages containing %1 of %2 installed fonts.</source>
        <translation>
            <numerusform>Es gibt %n Seite mit %1 von %2 installierten Schriften.</numerusform>
            <numerusform>Es gibt %n Seiten mit %1 von %2 installierten Schriften.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>There are %n pages containing %1 fonts from %2 files.</source>
        <translation>
            <numerusform>Es gibt %n Seite mit %1 Schriften aus %2 Dateien.</numerusform>
            <numerusform>Es gibt %n Seiten mit %1 Schriften aus %2 Dateien.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>modHelp</name>
    <message>
        <source>Brief Description</source>
        <translation>Kurzbeschreibung</translation>
    </message>
    <message>
        <source>When you start the program, all of your computer&apos;s installed fonts are loaded and displayed as labels. Depending on the number of fonts, there may be more than 1 page generated. The different pages are accessed by clicking on their corresponding page button near the top of the window.<byte value="xd"/>
<byte value="xd"/>
The program was designed to view only installed fonts - if you want to view other fonts, you&apos;ll need to install them first and then restart the program.<byte value="xd"/>
<byte value="xd"/>
In the rare case that the program seems slow to respond, it&apos;s probably due to the extreme volume of fonts you have installed. Having said that, the program performs very well with hundreds of installed fonts. It has not been tested in cases where a computer contains thousands of fonts. Hopefully, we&apos;ll get some feedback regarding that issue should such a case occur.</source>
        <translation>Beim Start des Programms werden alle auf Ihrem Computer installierten Schriften geladen und als Beschriftungen angezeigt. Je nach Anzahl der Schriften kann mehr als 1 Seite entstehen. Die einzelnen Seiten erreichen Sie, indem Sie oben im Fenster auf die zugehörige Seitenschaltfläche klicken.<byte value="xd"/>
<byte value="xd"/>
Das Programm zeigt nur installierte Schriften an – wenn Sie andere Schriften ansehen möchten, müssen Sie diese zuerst installieren und das Programm dann neu starten.<byte value="xd"/>
<byte value="xd"/>
Sollte das Programm in seltenen Fällen langsam reagieren, liegt das vermutlich an einer außergewöhnlich großen Zahl installierter Schriften. Davon abgesehen arbeitet das Programm mit Hunderten installierter Schriften sehr gut. Mit Tausenden von Schriften auf einem Computer wurde es nicht getestet. Sollte ein solcher Fall eintreten, freuen wir uns über Rückmeldungen dazu.</translation>
    </message>
    <message>
        <source>Sampling a Font</source>
        <translation>Eine Schrift ausprobieren</translation>
    </message>
    <message>
        <source>You can sample any font by clicking on its corresponding label in the window. In the Sample Window, you can input any text you like or click the ABC button to view standard letters and numbers.<byte value="xd"/>
<byte value="xd"/>
With the Sample Window open, each time you click on a different label, that font will be loaded into the Sample Text Area.</source>
        <translation>Sie können jede Schrift ausprobieren, indem Sie im Fenster auf ihre Beschriftung klicken. Im Musterfenster können Sie beliebigen Text eingeben oder auf die Schaltfläche ABC klicken, um die Standardbuchstaben und Ziffern zu sehen.<byte value="xd"/>
<byte value="xd"/>
Solange das Musterfenster geöffnet ist, wird bei jedem Klick auf eine andere Beschriftung deren Schrift in den Mustertextbereich geladen.</translation>
    </message>
    <message>
        <source>Comparing 2 Fonts</source>
        <translation>2 Schriften vergleichen</translation>
    </message>
    <message>
        <source>To compare 2 different fonts:<byte value="xd"/>
1. Click on a label to open the Sample Window.<byte value="xd"/>
2. In the Sample Window, click the button labeled &quot;Compare with Another Font&quot;.<byte value="xd"/>
3. Click on another label to load that font in the second Sample Text Area.<byte value="xd"/>
<byte value="xd"/>
At this point, clicking on any label will load the corresponding font into the sample area that has the &quot;focus&quot;. Setting the &quot;focus&quot; is established by clicking in the sample area of choice.</source>
        <translation>So vergleichen Sie 2 verschiedene Schriften:<byte value="xd"/>
1. Klicken Sie auf eine Beschriftung, um das Musterfenster zu öffnen.<byte value="xd"/>
2. Klicken Sie im Musterfenster auf die Schaltfläche „Zweite Schrift vergleichen“.<byte value="xd"/>
3. Klicken Sie auf eine andere Beschriftung, um deren Schrift in den zweiten Mustertextbereich zu laden.<byte value="xd"/>
<byte value="xd"/>
Ab jetzt lädt ein Klick auf eine beliebige Beschriftung die zugehörige Schrift in den Musterbereich, der den „Fokus“ hat. Den „Fokus“ setzen Sie, indem Sie in den gewünschten Musterbereich klicken.</translation>
    </message>
    <message>
        <source>Sampling Text With All Fonts</source>
        <translation>Text mit allen Schriften ansehen</translation>
    </message>
    <message>
        <source>To compare similar text with all fonts:<byte value="xd"/>
1. Click on a label to open the Sample Window.<byte value="xd"/>
2. In the Sample Window, enter your desired text and click the button labeled &quot;Sample Text with All Labels&quot;.<byte value="xd"/>
<byte value="xd"/>
This will load all labels with the same text and minimize the Sample Window so that it doesn&apos;t interfere with the view. Loading the labels with extremely long text will slow the process down. The shorter the sample text, the faster the process will complete.</source>
        <translation>So vergleichen Sie einen Text in allen Schriften:<byte value="xd"/>
1. Klicken Sie auf eine Beschriftung, um das Musterfenster zu öffnen.<byte value="xd"/>
2. Geben Sie im Musterfenster den gewünschten Text ein und klicken Sie auf die Schaltfläche „Auf alle Beschriftungen“.<byte value="xd"/>
<byte value="xd"/>
Damit erhalten alle Beschriftungen denselben Text, und das Musterfenster wird minimiert, damit es die Ansicht nicht verdeckt. Ein sehr langer Text verlangsamt das Laden der Beschriftungen. Je kürzer der Mustertext, desto schneller ist der Vorgang abgeschlossen.</translation>
    </message>
    <message>
        <source>Resetting Labels</source>
        <translation>Beschriftungen zurücksetzen</translation>
    </message>
    <message>
        <source>To reset the labels back to their original Font Names, under &quot;Edit&quot;, click &quot;Reset Labels&quot;.</source>
        <translation>Um die Beschriftungen wieder auf ihre ursprünglichen Schriftnamen zurückzusetzen, klicken Sie unter „Bearbeiten“ auf „Beschriftungen zurücksetzen“.</translation>
    </message>
    <message>
        <source>Printing the Displayed Page</source>
        <translation>Die angezeigte Seite drucken</translation>
    </message>
    <message>
        <source>To print the displayed page:<byte value="xd"/>
1. Under &quot;View&quot;, click &quot;Printable Display&quot;.<byte value="xd"/>
2. Under &quot;File&quot;, click &quot;Print this Page&quot;.<byte value="xd"/>
<byte value="xd"/>
Depending on your printer and printer settings, the printed page may or may not look exactly as the screen, but it should be close enough to retain as an acceptable reference.</source>
        <translation>So drucken Sie die angezeigte Seite:<byte value="xd"/>
1. Klicken Sie unter „Ansicht“ auf „Druckansicht“.<byte value="xd"/>
2. Klicken Sie unter „Datei“ auf „Diese Seite drucken“.<byte value="xd"/>
<byte value="xd"/>
Je nach Drucker und Druckereinstellungen sieht die gedruckte Seite vielleicht nicht genau wie der Bildschirm aus, sollte ihm aber nahe genug kommen, um als brauchbare Vorlage zu dienen.</translation>
    </message>
</context>
<context>
    <name>modInfo</name>
    <message>
        <source>Could not connect to the link %1.</source>
        <translation>Die Verbindung zu %1 konnte nicht hergestellt werden.</translation>
    </message>
    <message>
        <source>%1<byte value="xd"/>
Version %2.%3.%4</source>
        <translation>%1<byte value="xd"/>
Version %2.%3.%4</translation>
    </message>
</context>
<context>
    <name>modInstall</name>
    <message numerus="yes">
        <source>Installed %n font files for you.</source>
        <translation>
            <numerusform>%n Schriftdatei für Sie installiert.</numerusform>
            <numerusform>%n Schriftdateien für Sie installiert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n font files were installed already.</source>
        <translation>
            <numerusform>%n Schriftdatei war schon installiert.</numerusform>
            <numerusform>%n Schriftdateien waren schon installiert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n installed font files were kept as they were.</source>
        <translation>
            <numerusform>%n installierte Schriftdatei blieb, wie sie war.</numerusform>
            <numerusform>%n installierte Schriftdateien blieben, wie sie waren.</numerusform>
        </translation>
    </message>
    <message>
        <source>These font files could not be installed:</source>
        <translation>Diese Schriftdateien konnten nicht installiert werden:</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weitere</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>Replace the installed %1?</source>
        <translation>Die installierte Datei %1 ersetzen?</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>modNoCase</name>
    <message>
        <source>Error encountered during Events Folder check.<byte value="xd"/>
Error Number: %1<byte value="xd"/>
Error Description: %2</source>
        <translation>Fehler bei der Prüfung des Ordners.<byte value="xd"/>
Fehlernummer: %1<byte value="xd"/>
Fehlerbeschreibung: %2</translation>
    </message>
    <message>
        <source>Path/File access error</source>
        <translation>Fehler beim Zugriff auf Pfad oder Datei</translation>
    </message>
</context>
<context>
    <name>modOpenFiles</name>
    <message>
        <source>Font files (%1)</source>
        <translation>Schriftdateien (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>None of these files is a font Typorama can show:</source>
        <translation>Keine dieser Dateien ist eine Schrift, die Typorama zeigen kann:</translation>
    </message>
    <message>
        <source>These files are not fonts Typorama can show:</source>
        <translation>Diese Dateien sind keine Schriften, die Typorama zeigen kann:</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weitere</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>No font files were found there.</source>
        <translation>Dort wurden keine Schriftdateien gefunden.</translation>
    </message>
    <message>
        <source>Only the first %1 files were read.</source>
        <translation>Nur die ersten %1 Dateien wurden gelesen.</translation>
    </message>
    <message>
        <source>The installed fonts are shown.</source>
        <translation>Die installierten Schriften werden gezeigt.</translation>
    </message>
    <message>
        <source>Open Font Files</source>
        <translation>Schriftdateien öffnen</translation>
    </message>
</context>
<context>
    <name>modPrint</name>
    <message>
        <source>User Cancelled Print</source>
        <translation>Druck vom Benutzer abgebrochen</translation>
    </message>
    <message>
        <source>Printer Error</source>
        <translation>Druckerfehler</translation>
    </message>
</context>
</TS>
