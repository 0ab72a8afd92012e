#include "ui/MainWindowControls.h"

#include <array>

namespace {

using Kind = MainWindowControls::Kind;
constexpr int Base = MainWindowControls::BaseFrame;
constexpr Kind Num = Kind::NumericBox;
constexpr Kind List = Kind::List;

// Columns: name, panel, row, label column, column, span, label, kind, length
// limit, tooltip, key flag, "%" after it, never visible.
// Rows with fewer fields let a long label run over the columns it leaves free.
constexpr std::array controlTable{
    // Base attributes: label, field, label, field, label, field; the frame
    // lists of row 4 take two columns each.
    MainWindowControls::Control{"BaseID", Base, 1, 0, 1, 1, "Item ID", Kind::CaptionLabel, 0, "item id", 0, false, false},
    MainWindowControls::Control{"BaseType", Base, 1, 2, 3, 1, "Item Type", Kind::CaptionLabel, 0, "item type", 0, false, false},
    MainWindowControls::Control{"BaseWeight", Base, 1, 4, 5, 1, "Weight", Num, 3, "item weight", 1, false, false},
    MainWindowControls::Control{"BaseName", Base, 2, 0, 1, 3, "Item Name", Kind::TextBox, 30, "item name from pro_item.msg file", 0, false, false},
    MainWindowControls::Control{"BasePrice", Base, 2, 4, 5, 1, "Price", Num, 5, "item standard price", 1, false, false},
    MainWindowControls::Control{"BaseDes", Base, 3, 0, 1, 5, "Description", Kind::DescriptionBox, 255, "item description from pro_item.msg file", 0, false, false},
    MainWindowControls::Control{"BaseInven", Base, 4, 0, 1, 2, "Inven Frame", List, 0, "which frame is shown when item in inventory,list from inven.lst file", 0, false, false},
    MainWindowControls::Control{"BaseGround", Base, 4, 3, 4, 2, "Ground Frame", List, 0, "which frame file is shown when item on ground, list from items.lst file", 0, false, false},

    // Armor: three groups of label, box and "%".
    MainWindowControls::Control{"ArDR", 0, 1, 0, 4, 1, "Normal Dmg Resistance", Num, 3, "normal dmg resistance", 1, true, false},
    MainWindowControls::Control{"ArAC", 0, 1, 6, 7, 1, "Armor Class", Num, 2, "armor class bonus", 1, false, false},
    MainWindowControls::Control{"ArDRLaser", 0, 2, 0, 1, 1, "DR Laser", Num, 3, "lase dmg resistance", 1, true, false},
    MainWindowControls::Control{"ArDRFire", 0, 2, 3, 4, 1, "DR Fire", Num, 3, "fire dmg resistance", 1, true, false},
    MainWindowControls::Control{"ArDRExp", 0, 2, 6, 7, 1, "DR Explosion", Num, 3, "explosion dmg resistance", 1, true, false},
    MainWindowControls::Control{"ArDREMP", 0, 3, 0, 1, 1, "DR EMP", Num, 3, "EMP dmg resistance", 1, true, false},
    MainWindowControls::Control{"ArDRPla", 0, 3, 3, 4, 1, "DR Plasma", Num, 3, "plasma dmg resistance", 1, true, false},
    MainWindowControls::Control{"ArDREle", 0, 3, 6, 7, 1, "DR Electrical", Num, 3, "electrical dmg resistance", 1, true, false},
    MainWindowControls::Control{"ArDT", 0, 4, 0, 4, 1, "Normal Dmg Threshold", Num, 3, "normal dmg threshold", 1, false, false},
    MainWindowControls::Control{"ArDTLaser", 0, 5, 0, 1, 1, "DT Laser", Num, 2, "laser dmg threshold", 1, false, false},
    MainWindowControls::Control{"ArDTFire", 0, 5, 3, 4, 1, "DT Fire", Num, 2, "fire dmg threshold", 1, false, false},
    MainWindowControls::Control{"ArDTExp", 0, 5, 6, 7, 1, "DT Explosion", Num, 2, "explosion dmg threshold", 1, false, false},
    MainWindowControls::Control{"ArDTEMP", 0, 6, 0, 1, 1, "DT EMP", Num, 2, "EMP dmg threshold", 1, false, false},
    MainWindowControls::Control{"ArDTPla", 0, 6, 3, 4, 1, "DT Plasma", Num, 2, "plasma dmg threshold", 1, false, false},
    MainWindowControls::Control{"ArDTEle", 0, 6, 6, 7, 1, "DT Electrical", Num, 2, "electrical dmg threshold", 1, false, false},

    // Drug, rows 1 to 3: label, stat list, then the immediate, mid-time and
    // long-time amounts under their headings.
    MainWindowControls::Control{"DID1", 2, 1, 0, 1, 1, "Effect Stat 1", List, 0, "1st stat this drug effects", 0, false, false},
    MainWindowControls::Control{"DID1Fast", 2, 1, 2, 2, 1, "", Num, 4, "", 2, false, false},
    MainWindowControls::Control{"DID1Mid", 2, 1, 3, 3, 1, "", Num, 4, "", 2, false, false},
    MainWindowControls::Control{"DID1Long", 2, 1, 4, 4, 1, "", Num, 4, "", 2, false, false},
    MainWindowControls::Control{"DID2", 2, 2, 0, 1, 1, "Effect Stat 2", List, 0, "2nd stat this drug effects", 0, false, false},
    MainWindowControls::Control{"DID2Fast", 2, 2, 2, 2, 1, "", Num, 4, "", 2, false, false},
    MainWindowControls::Control{"DID2Mid", 2, 2, 3, 3, 1, "", Num, 4, "", 2, false, false},
    MainWindowControls::Control{"DID2Long", 2, 2, 4, 4, 1, "", Num, 4, "", 2, false, false},
    MainWindowControls::Control{"DID3", 2, 3, 0, 1, 1, "Effect Stat 3", List, 0, "3rd stat this drug effects", 0, false, false},
    MainWindowControls::Control{"DID3Fast", 2, 3, 2, 2, 1, "", Num, 4, "", 2, false, false},
    MainWindowControls::Control{"DID3Mid", 2, 3, 3, 3, 1, "", Num, 4, "", 2, false, false},
    MainWindowControls::Control{"DID3Long", 2, 3, 4, 4, 1, "", Num, 4, "", 2, false, false},
    // Drug, rows 4 and 5, below the line: their own columns.
    MainWindowControls::Control{"DMidBegin", 2, 4, 0, 1, 1, "Mid-time Begin Time", Num, 5, "minutes after use this drug", 1, false, false},
    MainWindowControls::Control{"DLongBegin", 2, 4, 3, 4, 1, "Long-time Begin Time", Num, 5, "minutes after use this drug", 1, false, false},
    MainWindowControls::Control{"DAddRate", 2, 5, 0, 1, 1, "Addiction Rate", Num, 4, "addiction rate", 1, true, false},
    MainWindowControls::Control{"DAddBegin", 2, 5, 3, 4, 1, "Addiction Begin Time", Num, 5, "minutes after use this drug", 1, false, false},

    // Weapon: label, field, label, field, label, field.
    MainWindowControls::Control{"WMinDmg", 3, 1, 0, 1, 1, "Min Dmg", Num, 4, "min damage", 1, false, false},
    MainWindowControls::Control{"WMaxDmg", 3, 1, 2, 3, 1, "Max Dmg", Num, 4, "max damage", 1, false, false},
    MainWindowControls::Control{"WStrength", 3, 1, 4, 5, 1, "Strength", Num, 1, "required strength to use this weapon", 1, false, false},
    MainWindowControls::Control{"WMode1", 3, 2, 0, 1, 1, "At Mode1", List, 0, "first attack mode", 0, false, false},
    MainWindowControls::Control{"WMode1Range", 3, 2, 2, 3, 1, "Mode1 Range", Num, 3, "fire range", 1, false, false},
    MainWindowControls::Control{"WMode1Ap", 3, 2, 4, 5, 1, "Mode1 AP", Num, 1, "fire AP", 1, false, false},
    MainWindowControls::Control{"WMode2", 3, 3, 0, 1, 1, "At Mode2", List, 0, "second attack mode", 0, false, false},
    MainWindowControls::Control{"WMode2Range", 3, 3, 2, 3, 1, "Mode2 Range", Num, 2, "fire range", 1, false, false},
    MainWindowControls::Control{"WMode2Ap", 3, 3, 4, 5, 1, "Mode2 AP", Num, 1, "fire AP", 1, false, false},
    MainWindowControls::Control{"WDmgType", 3, 4, 0, 1, 1, "Dmg Type", List, 0, "", 0, false, false},
    MainWindowControls::Control{"WRound", 3, 4, 2, 3, 1, "Burst Round", Num, 3, "only effect when AT mode is burst", 1, false, false},
    // Shown and stored with the record, but the user neither sees nor edits it.
    MainWindowControls::Control{"WReloadAp", 3, 4, 4, 5, 1, "Reload AP", Num, 1, "", 0, false, true},
    MainWindowControls::Control{"WAmmoType", 3, 5, 0, 1, 1, "Ammo Type", List, 0, "which ammo used by this weapon", 0, false, false},
    MainWindowControls::Control{"WDefaultAmmo", 3, 5, 2, 3, 3, "Default Ammo", List, 0, "default used ammo file id", 0, false, false},
    MainWindowControls::Control{"WHoldFrame", 3, 6, 0, 1, 1, "Hold Frame", List, 0, "which frame is shown when weapon is in hand", 0, false, false},
    MainWindowControls::Control{"WFireEffect", 3, 6, 2, 3, 3, "Firing Frame", List, 0, "which frame is shown when weapon firing", 0, false, false},
    MainWindowControls::Control{"WCapacity", 3, 7, 0, 1, 1, "Ammo Capacity", Num, 3, "ammo capacity of weapon", 1, false, false},
    MainWindowControls::Control{"WFireSound", 3, 7, 2, 3, 1, "Fire Sound ID", Num, 3, "which sound is used when weapon firing", 1, false, false},

    // Ammo: label, field, "%", label, field; the list reaches over the "%" column.
    MainWindowControls::Control{"AmAmmoType", 4, 1, 0, 1, 2, "Ammo Type", List, 0, "ammo type", 0, false, false},
    MainWindowControls::Control{"AmCapacity", 4, 1, 3, 4, 1, "Magizine Capacity", Num, 3, "ammo numbers in one magizine", 1, false, false},
    MainWindowControls::Control{"AmAC", 4, 2, 0, 1, 1, "AC Modifier", Num, 3, "anti-AC modifier", 2, true, false},
    MainWindowControls::Control{"AmACDmg", 4, 2, 3, 4, 1, "AC Dmg Modifier", Num, 2, "anti-AC damage modifier", 1, false, false},
    MainWindowControls::Control{"AmDR", 4, 3, 0, 1, 1, "DR Modifier", Num, 3, "anti-DR modifier", 2, true, false},
    MainWindowControls::Control{"AmDRDmg", 4, 3, 3, 4, 1, "DR Dmg Modifier", Num, 2, "anti-DR damage modifier", 1, false, false},
};

} // namespace

std::span<const MainWindowControls::Control> MainWindowControls::controls()
{
    return controlTable;
}

const MainWindowControls::Control *MainWindowControls::find(QStringView objectName)
{
    for (const Control &control : controlTable) {
        if (objectName == QLatin1String(control.objectName))
            return &control;
    }
    return nullptr;
}

QStringList MainWindowControls::choiceListFillOrder()
{
    return {QStringLiteral("BaseGround"), QStringLiteral("BaseInven"), QStringLiteral("WMode1"),
            QStringLiteral("WMode2"), QStringLiteral("WDmgType"), QStringLiteral("WAmmoType"),
            QStringLiteral("WFireEffect"), QStringLiteral("WHoldFrame"), QStringLiteral("WDefaultAmmo"),
            QStringLiteral("DID1"), QStringLiteral("DID2"), QStringLiteral("DID3"),
            QStringLiteral("AmAmmoType")};
}

QStringList MainWindowControls::drugColumnHeadings()
{
    return {QStringLiteral("Immediate Effect"), QStringLiteral("Mid-time Effect"),
            QStringLiteral("Long-time Effect")};
}

QString MainWindowControls::panelNote(int panel)
{
    switch (panel) {
    case 1:
        return QStringLiteral("CONTAINTER mode is not finished yet");
    case 5:
        return QStringLiteral("MISC mode is not finished yet");
    case 6:
        return QStringLiteral("KEY mode is not finished yet");
    default:
        return QString();
    }
}
