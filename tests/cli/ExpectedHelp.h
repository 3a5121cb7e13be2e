// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The companion's help as users read it (and as its manual page is made from),
// written out once: the help is put together from the command and option
// tables, so a change of a table that changes the help shows here.

#include <string_view>

namespace valdorinka::clitest {

inline constexpr std::string_view kExpectedHelp =
    R"help(valdorinka-cli: a Valdorinka nyilvántartás parancssori társprogramja

Használat:
  valdorinka-cli export FÁJL [--sort OSZLOP] [--tax N] [--password-stdin]
                 [--salvage] [--plain] [--output KIMENET] [--archive]
  valdorinka-cli import CSV FÁJL [--password-stdin] [--no-backup]
                 [--allow-empty] [--force]
  valdorinka-cli totals FÁJL [--date DÁTUM] [--today DÁTUM] [--by CSOPORT]
                 [--guarantee] [--euro-rate ÁRFOLYAM] [--plain] [--tax N]
                 [--password-stdin]
  valdorinka-cli schedule FÁJL [--from ÉÉÉÉ.HH] [--months N] [--tax N]
                 [--password-stdin] [--plain]
  valdorinka-cli value FÁJL [--date DÁTUM] [--tax N] [--password-stdin]
                 [--plain]
  valdorinka-cli taxyear FÁJL [--year ÉV] [--tax N] [--password-stdin] [--plain]
  valdorinka-cli calendar FÁJL [--output KIMENET] [--alarm-days N]
                 [--password-stdin]
  valdorinka-cli help | --help | -h
  valdorinka-cli --version

Parancsok:
  export   Megnyitja az adatfájlt úgy, ahogy a program "Megnyitás..." parancsa
           (fájlfej, jelszó, újraszámolás), és a nyilvántartást CSV formában a
           szabványos kimenetre írja. Sérült fájlnál (a végén egy rekordnál
           rövidebb darab) semmit sem ír ki, hanem hibával áll meg; ilyenkor
           a --salvage kapcsoló menti ki az ép tételeket. A --archive a
           lejárt tételek archívumát írja ki.
  import   Beolvassa a CSV fájl, vagy .xlsx és .ods munkafüzet esetén a
           "Nyilvántartás" nevű (ha nincs ilyen, az első) munkalap öt bevitt
           oszlopát (Megnevezés, Névérték, Kamat, Hó, Indul; ha az első sor az
           oszlopcímeket tartalmazza, a címük szerint, bármilyen sorrendben, az
           ismeretlen oszlopokat megnevezve kihagyja), minden cellát úgy
           ellenőriz és alakít át, ahogy a
           táblázat cellaszerkesztője, és a nyilvántartást a FÁJL-ba menti:
           .vny kiterjesztésnél a saját nyilvántartás-formába (a tételek
           részleteivel, jelszóval titkosítva), különben adatfájlba. A tételek
           részleteit (Fajta, Bank, Tulajdonos, Adó, Megjegyzés) az oszlopcímük
           szerint olvassa és ellenőrzi; az adatfájl nem tárolja őket, így ha a
           CSV-ben van ilyen, az adatfájlba mentést megnevezve elutasítja. Az
           első elutasított értéknél a sor számával és az okkal megáll, és
           semmit sem ír; a csak tájékoztató üzenetek (például egy
           30 karakterre rövidített név) a sor számával megjelennek, és a
           beolvasás folytatódik. Legfeljebb 999 tétel lehet, és nem maradhat
           félig kitöltött sor. A korábbi fájl a beállítás szerint .bak
           másolatként megmarad. Meglévő, jelszóval védett fájlt csak a saját
           jelszavával lehet felülírni, és az új fájl is azt kapja; ami nem
           adatfájl, azt nem írja felül. A Névérték és a Hó mezőben csak egész
           szám állhat (amit a cellaszerkesztő szó nélkül 0-ra cserélne, azt
           az import elutasítja), és a CSV fájl legfeljebb 4 MiB lehet. Az a
           CSV fájl, amelyben egyetlen tétel sincs (üres, vagy csak az
           oszlopcímek, üres sorok állnak benne), --allow-empty nélkül
           hibával áll meg, és semmit sem ír. Azt a FÁJL-t, amelyet a program
           egy ablaka nyitva tart, --force nélkül nem írja felül: megnevezi,
           ki és mióta tartja nyitva, és a kilépési kód 1.
  totals   Kiírja az összesítés négy sorát (Tételek száma, Összes alaptőke,
           Ősszes hozam, Összes kifizetés) minden tételre, vagy --date esetén a
           megadott napon lejáró tételekre, majd a mai napra eső hozamot.
           --by esetén bankonként, tulajdonosonként vagy fajtánként, --guarantee
           esetén a betétbiztosítás szerint (betétek bankonként és
           tulajdonosonként) összesít, CSV formában.
  help     Ez a leírás.
  schedule Megnyitja az adatfájlt, mint az export, és a várható kifizetéseket
           hónaponként CSV formában a szabványos kimenetre írja: "Hónap;
           Tételek;Névérték;Hozam;Kifizetés", egy "Lejárt" sor az első hónap
           előtt lejárt tételekkel (ha vannak), majd hónaponként egy sor
           (2027.03; a kifizetés nélküli hónapok nullákkal).
  value    Megnyitja az adatfájlt, mint az export, és kiírja, mennyit ér
           a --date napján (alapesetben ma) minden tétel, CSV formában:
           "Megnevezés;Névérték;Felhalmozott hozam;Érték", tételenként egy
           sor a táblázat sorrendjében, végül az "Összesen" sor. A
           felhalmozott hozam a hozam a futamidő napjaira egyenlően osztva
           (a kezdőnaptól a napig eltelt napok aránya), forintra kerekítve;
           a lejárat napjától a teljes hozam.
  taxyear  Megnyitja az adatfájlt, mint az export, és a kamatot és a
           kamatadót a kifizetés (a lejárat) éve szerint CSV formában írja
           ki: "Év;Tételek;Bruttó kamat;Kamatadó;Nettó hozam", évenként egy
           sor (minden adókulcs együtt), év szerint. A saját
           nyilvántartás-formájú (.vny) fájlnál minden év sora után
           adókulcsonként egy sor következik, adókulcs szerint, az Év
           mezőben az évvel és az adókulccsal: "2026 (15,00 %)" (--plain
           esetén "2026 (15.00 %)"). Az adókulcs a tétel saját Adó értéke,
           ha van, különben a --tax (vagy a beállításfájl) szerinti; a
           bruttó kamat a hozam adó nélkül, a nettó hozam a tétel Hozam
           értéke, a kamatadó a kettő különbsége. --year esetén csak annak
           az évnek a sorai.
  calendar Megnyitja az adatfájlt, mint az export, és a tételek lejáratait
           iCalendar (RFC 5545) naptárként a szabványos kimenetre vagy az
           --output fájlba írja, amelyet egy naptárprogram importálhat: minden
           tétel egy egész napos esemény a lejárata napján, "Lejár:
           <megnevezés>, <kifizetés> Ft" címmel, a tétel adataival a
           leírásában, és emlékeztetővel, alapesetben 7 nappal előtte
           (--alarm-days). Az esemény azonosítója (UID) a megnevezésből és a
           kezdőnapból készül, így egy újabb naptár importja rendezés vagy
           módosítás után is ugyanazt az eseményt frissíti, és nem vesz fel
           újat.

Kapcsolók:
  --sort OSZLOP     Rendezés az OSZLOP (1..8) szerint, ahogy a "Rendezés" menü:
                    1 Megnevezés, 2 Névérték, 3 Kamat, 4 Hó, 5 Indul, 6 Lejár,
                    7 Hozam, 8 Kifizetés. A szöveg- és dátumoszlopok növekvő, a
                    számoszlopok csökkenő sorrendbe kerülnek.
  --tax N           A kamatadó mértéke százalékban, 0..50. Nélküle a program
                    beállításfájljának (valdorinka.ini a valdorinka-cli
                    mappájában, telepített programnál a ~/.config/valdorinka
                    mappában) Kamatado értéke, ha nincs ilyen fájl: 0.
  --date DÁTUM      A totals csak a DÁTUM (éééé.hh.nn) napján lejáró tételeket
                    összesíti; a value a DÁTUM napján mért értéket írja ki
                    (alapesetben a mai napét).
  --today DÁTUM     A mai hozam ehhez a naphoz; nélküle a mai nap.
  --by CSOPORT      Az összesítés csoportonként, CSV formában: CSOPORT bank (a
                    Bank), owner (a Tulajdonos) vagy kind (a Fajta szerint). Az
                    első sor a címsor, például "Bank;Tételek;Névérték;
                    Kifizetés", utána csoportonként egy sor; a csoportok a
                    szövegoszlopok rendezése szerint, a megadatlan érték
                    "(nincs megadva)" néven utolsóként áll.
  --guarantee       A "Betét" fajtájú tételek bankonként és tulajdonosonként,
                    a betétbiztosítás szerint, CSV formában: "Bank;Tulajdonos;
                    Tételek;Névérték;Kifizetés;Euróban;100 000 € felett". Az
                    utolsó mezőben "igen" áll, ha a kifizetés az --euro-rate
                    árfolyamán 100 000 eurónál több. Csak az --euro-rate
                    kapcsolóval együtt használható.
  --euro-rate ÁRFOLYAM Az euró árfolyama forintban, legfeljebb két tizedessel
                    (például 402,50 vagy 402.5); ehhez méri a --guarantee a
                    100 000 eurós határt.
  --password-stdin  A jelszó a szabványos bemenet első sora (a sorvég nélkül).
                    Importnál az új fájl ezzel a jelszóval védett lesz (1..8
                    karakter).
  --no-backup       Import esetén nem készül .bak biztonsági másolat, akármit
                    mond a beállításfájl Backup értéke.
  --salvage         Export esetén a sérült fájl minden ép tételét kiírja, és a
                    szabványos hibakimeneten megmondja, hány bájt nem
                    olvasható a fájl végén; ilyenkor a kilépési kód 1. Ép
                    fájlnál ugyanaz, mint a kapcsoló nélkül. A tételt, amelynek
                    lejárata nem számítható ki, a számított mezők nélkül írja
                    ki, és a szabványos hibakimeneten megnevezi; a kilépési kód
                    ekkor is 1.
  --archive         Export esetén a nyilvántartás helyett a saját
                    nyilvántartás-formájú (.vny) fájl archívumát (a lejárt,
                    archivált tételeket) írja ki, az archiválás sorrendjében.
  --allow-empty     Import esetén a tétel nélküli CSV fájl is beolvasható: üres
                    nyilvántartást ment a FÁJL helyére.
  --force           Import esetén a FÁJL akkor is felülíródik, ha a program egy
                    ablakában meg van nyitva (a mellette álló .FÁJL.vdk-lock
                    zárfájl szerint). Az ablak következő mentése az import
                    változatát külön másolatként megtartja.
  --from ÉÉÉÉ.HH    A schedule első hónapja (például 2027.03); alapesetben a
                    mostani hónap.
  --months N        A schedule hónapjainak száma (1..600); alapesetben 12.
  --year ÉV         A taxyear csak ennek az évnek (1..9999) a sorait írja ki.
  --alarm-days N    A calendar eseményeinek emlékeztetője N nappal a lejárat
                    előtt jelez (0..365; 0: nincs emlékeztető); alapesetben 7.
  --plain           Export, schedule, value, taxyear és a totals --by és
                    --guarantee listája esetén a CSV a programoknak szóló,
                    egyszerű alakban készül: a mezőket "," választja el, a
                    számok ezres csoportok nélkül, tizedesponttal, a dátumok
                    éééé-hh-nn, a hónapok éééé-hh alakban állnak.
  --output KIMENET  Export esetén a kimenet nem a szabványos kimenetre, hanem a
                    KIMENET fájlba kerül, amelyet úgy cserél le, mint egy
                    adatfájlt. Ha a neve .xlsx-re végződik, táblázatkezelő
                    munkafüzet (Excel, LibreOffice Calc) készül: a tételek a
                    Nyilvántartás munkalap táblázatában, a számok számként, a
                    kamat százalékként, a dátumok dátumként, az összesítés az
                    Összesítés munkalapon. A bemeneti fájlt (más néven, kemény
                    vagy szimbolikus linken át sem) és a program más fájljait
                    (adatfájl, .bak másolat) nem írja felül. A calendar
                    ugyanígy írja a naptárat a KIMENET fájlba.
  --version         Egyedül, parancs nélkül: a program verziószáma.
  --                Utána minden argumentum fájlnév.

Jelszó:
  A jelszót a program soha nem veszi át a parancssorból, és soha nem írja ki.
  Jelszóval védett fájlnál --password-stdin nélkül a terminálon kéri be,
  visszhang nélkül; ha a szabványos bemenet nem terminál, hibával áll meg.

Kilépési kód:
  0  siker
  1  elutasítás vagy hiba (az ok a szabványos hibakimeneten), és --salvage
     esetén az is, ha a fájl végén olvashatatlan darab maradt
  2  hibás használat: ismeretlen parancs vagy kapcsoló, hiányzó vagy hibás
     érték, rossz számú fájlnév; ilyenkor semmit sem olvas és semmit sem ír

CSV formátum:
  UTF-8 szöveg bájtsorrend-jel (BOM) nélkül; importnál a BOM megengedett.
  A mezőket ";" választja el, minden sor CRLF-fel végződik (importnál az LF
  is jó). Az a mező, amelyben ";", ",", tabulátor, idézőjel, CR vagy LF áll,
  idézőjelek közé kerül, a benne álló idézőjelek megkettőzve (RFC 4180), így
  a táblázatkezelő akkor is a jó oszlopokat kapja, ha a vesszőt és a
  tabulátort is elválasztónak veszi.
  Az első sor a nyolc oszlopcím:
    Megnevezés;Névérték;Kamat;Hó;Indul;Lejár;Hozam;Kifizetés
  és ha valamelyik tételnek van részlete, utánuk a részletek öt oszlopcíme:
    Fajta;Bank;Tulajdonos;Adó;Megjegyzés
  Utána a táblázat minden nem üres sora egy sor, minden mező pontosan úgy,
  ahogy a táblázat mutatja: az összegek ezres csoportjai között nem törő
  szóköz (U+00A0) áll, a kamat két tizedesjegyű, tizedesvesszővel, a dátumok
  éééé.hh.nn alakúak.
  Az a megnevezés és részlet (az Adó kivételével), amelyet egy táblázatkezelő
  képletként futtatna (=, +, -, @, tabulátor vagy CR az elején), egy elé írt
  "'" jellel kerül a fájlba, és így kerül az is, amelyik "'" jellel kezdődik;
  az import ezt a jelet leveszi.
  Importnál az első sor kimarad, ha az első öt mezője az oszlopcímek; a
  hatodik mezőtől kezdve minden mező figyelmen kívül marad (a program
  kiszámítja), kivéve a részleteket: a Fajta, Bank, Tulajdonos, Adó és
  Megjegyzés címet (kis- és nagybetűtől függetlenül, bármilyen sorrendben)
  az oszlopcímek sorában keresi, és azt a mezőt úgy ellenőrzi, ahogy a
  táblázat. Kimarad minden sor, amelynek első öt mezője üres.
  Az import azt is beolvassa, amit a táblázatkezelők írnak: az elválasztó
  ";", "," vagy tabulátor (az oszlopcímek sorából), a dátum 2023-03-15 vagy
  2023. 03. 15. alakú is lehet, az összegben szóköz, nem törő szóköz vagy
  egyértelmű "." illetve "," tagolás és a végén " Ft", a kamat után "%"
  állhat. Ami kétféleképpen olvasható (például 1.000), azt elutasítja;
  minden elutasítás megnevezi a sort, az oszlopot és a szöveget.
  A --plain alakban a mezőket "," választja el, a számok tagolás nélkül,
  tizedesponttal, a dátumok éééé-hh-nn alakban állnak.

Üzenetek:
  A fájlokból és a parancssorból származó szövegben (fájlnév, CSV cella) a
  vezérlőkarakterek és a nem UTF-8 bájtok \x1b alakban jelennek meg, hogy ne
  vezérelhessék a terminált; a fordított perjel változatlan marad.
)help";

}  // namespace valdorinka::clitest
