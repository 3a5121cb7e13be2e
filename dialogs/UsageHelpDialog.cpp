// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/UsageHelpDialog.h"

#include <QStringList>
#include <array>
#include <string_view>

namespace valdorinka {
namespace {

// Wrapped by hand for a monospaced font: at most 80 characters a line, each
// heading underlined with as many "-" as it has characters, continuation
// lines of a list item indented by two spaces.
constexpr std::array<std::u16string_view, 82> kUsageLines = {
    u"A táblázat egy-egy sora egy-egy befektetés legfontosabb adatait tartalmazza; a",
    u"legfelső sorban álló mezőnevek megmutatják, melyik cellába milyen adat kerül.",
    u"",
    u"Megnevezés",
    u"----------",
    u"",
    u"A befektetés neve, legfeljebb 30 karakter. A hosszabb bejegyzést a program a",
    u"30. karakter után levágja; ha a vágás szóközre esik, a név végén maradó",
    u"szóközöket is eltávolítja.",
    u"",
    u"Névérték",
    u"--------",
    u"",
    u"A befektetett összeg forintban (Ft). Pozitív egész számként kell megadni,",
    u"tizedesjegyek nélkül.",
    u"",
    u"Kamat",
    u"-----",
    u"",
    u"Az éves kamatláb százalékban. Legfeljebb két tizedesjegy adható meg, a",
    u"tizedesjegyeket vessző választja el.",
    u"",
    u"Hó (a Futamidő rövidebb megnevezése)",
    u"------------------------------------",
    u"",
    u"A futamidő hónapokban, 0 és 255 között. Az oszlop azért kapta ezt a rövid",
    u"nevet, hogy a címe elférjen a keskeny cellában.",
    u"",
    u"Indul",
    u"-----",
    u"",
    u"Az a nap, amelytől a kamat fut; többnyire a vásárlás napja. Alakja",
    u"\"éééé.hh.nn\" (év, hónap, nap). A két pontot nem kell begépelni: a cella",
    u"beviteli maszkja beírja őket.",
    u"",
    u"Az utolsó három oszlopot a felhasználó nem tölti ki, és nem is töltheti ki.",
    u"Ezeket a program számítja ki a fenti adatokból (ha azokat helyesen adták meg),",
    u"az alábbiak szerint.",
    u"",
    u"- Lejár: a lejárat napja, amelyet a program a kezdőnapból és a futamidő",
    u"  hosszából számít ki.",
    u"- Hozam: a névértékből, a kamatlábból és a futamidőből számított hozam, a",
    u"  kamatadóval csökkentve. Egyszerű kamattal számol, nem kamatos kamattal.",
    u"- Kifizetés: a névérték és a hozam együtt, vagyis az az összeg, amelyet a",
    u"  lejáratkor kap meg.",
    u"",
    u"Néhány menüpont magyarázata:",
    u"----------------------------",
    u"",
    u"- Szerkesztés -> Sor duplázása: megduplázza a kurzor alatti sort, az utána",
    u"  következő sorokat pedig eggyel lejjebb tolja. Hasonló vagy azonos",
    u"  bejegyzéseknél megspórolja a gépelést.",
    u"- Szerkesztés -> Újraszámolás: minden kitöltött sorban kitölti az utolsó három",
    u"  cellát, és közben ellenőrzi, hogy a beírt adatok teljesek-e (gépelés közben",
    u"  a program az üres cellát nem jelzi). Ha a meglévő adatokon változtat, ezzel",
    u"  a menüponttal hozhatja naprakészre az eredményeket.",
    u"- Beállítások -> Kamatadó...: a kamatadó mértéke beállítás, mert változhat.",
    u"  Beállítása után a \"Beállítások mentése\" menüponttal tárolható.",
    u"- Adatok -> Összesítés: rövid statisztika az összes befektetés névértékének,",
    u"  hozamának és kifizetésének összegéről; egy pillantással áttekintheti vele a",
    u"  pénzügyeit.",
    u"- Adatok -> Adott napi kifizetés: ha több befektetés ugyanazon a naptári napon",
    u"  jár le, megmutatja, mekkora összeget kap aznap. Előbb álljon a kurzorral egy",
    u"  olyan sorra, amely azon a napon jár le.",
    u"- Adatok -> Mai hozam: ennyivel gyarapodnak a befektetései a mai napon. Csak a",
    u"  futamidejükön belül lévő befektetések számítanak, mert a lejárt vagy még",
    u"  el sem kezdődött futamidő aznap semmit sem hoz.",
    u"- A menüpontokon kívül a táblázat a fejlécére kattintva is rendezhető; a",
    u"  rendezés az adott oszlop adatai szerint történik.",
    u"",
    u"Billentyűk",
    u"----------",
    u"",
    u"- Ctrl+F: keresősáv a táblázat alatt. A keresés gépelés közben fut, a kurzortól",
    u"  kezdve, a nevekben és a többi cellában; a kis- és nagybetű mindegy, az ékezet",
    u"  nem. Enter vagy F3: a következő találat, Shift+F3: az előző, Esc: bezárás. A",
    u"  keresés semmit sem változtat, csak a kurzort viszi a talált cellára.",
    u"- Delete: kiüríti a kurzor alatti cellát, ha az beírható (az első öt oszlop és",
    u"  a részletek); a Ctrl+Z visszahozza a tartalmát.",
    u"- Ctrl+Shift+S: Mentés másként..., Ctrl+Q: Kilépés, F1: ez a leírás.",
    u"- F10: megnyitja a menüsor első menüjét. Alt és egy menü aláhúzott betűje",
    u"  megnyitja a menüt, a menüpont aláhúzott betűje végrehajtja a menüpontot.",
};

}  // namespace

QString UsageText() {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(kUsageLines.size()));
    for (const std::u16string_view line : kUsageLines) {
        lines.append(QString::fromUtf16(line.data(), static_cast<qsizetype>(line.size())));
    }
    return lines.join(u'\n');
}

TForm3::TForm3(QWidget* parent)
    : TextWindow(QStringLiteral("Használat"), QSize(664, 455), UsageText(), parent) {
    setObjectName(QStringLiteral("Form3"));
}

}  // namespace valdorinka
