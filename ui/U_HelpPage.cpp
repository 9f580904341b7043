/*
 * Shows a modal help dialog made of one fixed HTML text and a close button. The text has a single
 * gap, filled with the path of the rule file whenever the page is opened, and a text browser
 * scrolls what does not fit. Nothing is kept between calls: the dialog and its children live as
 * long as the call does.
 */
#include "ui/U_HelpPage.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const char HelpText[] = R"(<h2>Kurzanleitung</h2>
<h3>Formumwandler</h3>
<p>Ein Term wird als eine Zeile geschrieben: <b>[</b> und <b>]</b> umschließen ein Kreuz, Kreuze
lassen sich schachteln, jedes andere Zeichen ist eine Variable. Beim Tippen wird <b>(</b> oder
<b>-</b> zu <b>[</b> und <b>)</b> oder <b>/</b> zu <b>]</b>. Die Zeile „Eingabe“ zeigt den Term
gezeichnet: jedes Kreuz als Strich darüber mit einem Haken am rechten Ende.</p>
<p><b>Enter</b> formt den Term Schritt für Schritt um, bis sich nichts mehr ändert; jede Zeile
nennt den Schritt („C5“ oder den Namen einer Regel) und den Term danach, die letzte heißt
„Ende“. Enter wirkt nur, wenn der Term gleich viele öffnende wie schließende Kreuze hat und
keines geschlossen wird, bevor es geöffnet ist; sonst sagt die Statuszeile, warum nichts
geschieht. <b>Esc</b> oder „Abbrechen“ in der Statuszeile bricht eine lange Umformung ab. Von
einer Umformung mit mehr als 100.000 Schritten zeigt das Raster die ersten und den letzten;
die Zeile „...“ dazwischen sagt, wie viele ausgelassen sind.</p>
<p>Hinter dem Term können Ersetzungen stehen: <code>;x=[a]</code> setzt überall <code>[a]</code>
für <code>x</code> ein.</p>
<p><b>Strg+C</b> oder „Kopieren“ im Kontextmenü einer Zeile legt deren Term als Text und als Bild
in die Zwischenablage.</p>
<p>Das Menü <b>Ansicht</b> wählt, wie die Formen erscheinen: als Überstrich mit Haken, als
ineinander liegende Kästen, als Kreise und Ovale oder als Text in Klammern, etwa
<code>((a)b)</code>. Die Wahl gilt auch für das kopierte Bild und jeden Export und bleibt für den
nächsten Start. In Klammern wird ein Term mit „(“ oder „)“ als Variable nicht kopiert, da sein
Text sich nicht wieder lesen ließe.</p>
<p>„Umformung exportieren...“ schreibt die ganze Umformung als SVG, PDF, PNG, Text oder LaTeX:
als Dokument für pdflatex oder als Ausschnitt zum <code>\input</code> in ein eigenes Dokument,
mit dem Paket <code>kreuzform.sty</code> daneben (<code>\usepackage{kreuzform}</code>; es bietet
auch <code>\kfcross{...}</code> für Marken im Text).</p>
<h3>Rätsel</h3>
<p><b>Merkmale</b>: Ja/Nein-Eigenschaften mit den Buchstaben a bis z und A bis Z;
„Hinzufügen“ (oder Einfg) legt eines an, der Name wird in der Zeile geschrieben.</p>
<p><b>Funktionen</b>: Vorlagen wie <code>&lt;1|{a}&gt;</code> mit einer Beschreibung wie
„nur 1 aus {a}“. Ein Klick auf die ausgewählte Zelle oder <b>F2</b> bearbeitet sie.</p>
<p><b>Bedingungen</b>: Ein Doppelklick auf eine Funktion, oder die Funktion auf die Liste ziehen,
macht daraus eine Bedingung. Dann zieht man Merkmale an ihrem Buchstaben oder Namen auf die
hellblauen Platzhalter der Bedingung. „Löschen“ (oder Entf) löscht die ausgewählte Bedingung,
auch eine, die man auf „Löschen“ zieht; „Alle entfernen“ leert die Liste (nach einer Rückfrage).
Nur angehakte Bedingungen zählen. Das Kontextmenü (rechte Maustaste oder Menütaste) bietet
dasselbe, auch das Binden eines Platzhalters ohne Maus.</p>
<p><b>Strg+Z</b> nimmt die letzte Änderung am Rätsel zurück, <b>Strg+Umschalt+Z</b> stellt sie
wieder her (Menü „Bearbeiten“).</p>
<p><b>Lösen...</b> (F9) baut aus den Bedingungen einen Term, formt ihn um und zeigt jede Lösung
als Zeile der wahren Merkmale auf der Seite „Lösung“. „Term“ stellt den Term in den
Formumwandler, um seine Umformung Schritt für Schritt zu verfolgen.</p>
<p>Rätsel werden als INI-Dateien gespeichert und geladen (Menü „Datei“); „Beispiele“ öffnet die
mitgelieferten Rätsel.</p>
<h3>Regeldatei</h3>
<p>Die Regeln stehen in <code>%1</code>: im Abschnitt
<code>[Regeln]</code> eine Regel je Zeile als <code>Name=Muster=Ersetzung</code>, im Abschnitt
<code>[Zeichen]</code> die Kreuzzeichen der Regeln (<code>StartCross</code>,
<code>EndCross</code>). Die Regeln werden der Reihe nach versucht; die Datei wird bei jeder
Umformung neu gelesen.</p>)";

} // namespace

void ShowHelpPage(QWidget* Parent, const QString& RuleFile) {
  QDialog dialog(Parent);
  dialog.setObjectName(QStringLiteral("Kurzanleitung"));
  dialog.setWindowTitle(QStringLiteral("Kurzanleitung - kreuzform"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* text = new QTextBrowser(&dialog);
  // The text is decoded as UTF-8, so this source must stay in that encoding for the umlauts to
  // survive. Just the path is escaped, not the page with its tags: a folder named "a&b" goes in as
  // "a&amp;b" and is shown as "a&b" again.
  text->setHtml(QString::fromUtf8(HelpText).arg(RuleFile.toHtmlEscaped()));
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  // Close has the reject role, so the box emits rejected and not accepted; without this connection
  // the button would do nothing.
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(560, 520);
  // exec returns when the page is closed. Until then the local dialog stays alive, and its
  // destructor then deletes the layout, browser and buttons created with new.
  dialog.exec();
}
