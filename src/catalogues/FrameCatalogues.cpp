/*
 * Holds the two frame name catalogues, one name per frame number, and turns them into the pair of
 * string lists that ChoiceEntries uses for its GroundFrame and InventoryFrame lists. framesList
 * gives those lists no item data, so an entry's position in these arrays is the frame number it
 * stands for: the ground name at position 28 is shown for ground frame 28. The comments inside
 * each array mark where each run of ten frames starts. Inserting or removing one name therefore
 * shifts every later frame onto a different name. BuildFrameCatalogues converts both tables afresh
 * on each call and keeps no state between calls.
 */
#include "catalogues/FrameCatalogues.h"

// The names follow the game's items.lst and inven.lst line by line. Some lines
// there end in blanks; the names keep them, since modders see and compare them.

const std::array<std::string_view, GroundFrameCount> groundFrameNames = {
    // frames 0-9
    "reserved.frm", "ammo.frm", "backpack.frm", "bag.frm", "battery.frm",
    "bcasefl.frm", "bigbox2.frm", "bokcas1.frm", "bokcas2.frm", "bokcas3.frm",
    // frames 10-19
    "bokcas5.frm", "bokcas6.frm", "bokcas7.frm", "book.frm", "box2.frm",
    "bpack2.frm", "club.frm", "cmbtflx.frm", "desk1.frm", "desk2.frm",
    // frames 20-29
    "dresr1.frm", "dresr2.frm", "dresr3.frm", "dynamite.frm", "flamethr.frm",
    "fridge.frm", "iceche.frm", "iceches.frm", "knife.frm", "ltharmor.frm",
    // frames 30-39
    "maxflr.frm", "minigun.frm", "motor.frm", "mtlarmor.frm", "pistol.frm",
    "pwrarmor.frm", "rifle.frm", "rlaunch.frm", "rshell.frm", "scorptal.frm",
    // frames 40-49
    "sledge.frm", "smalbox2.frm", "spear.frm", "tanks.frm", "uzi.frm",
    "bag2.frm", "flare.frm   ", "wepnbox.frm ", "chip.frm    ", "pump.frm",
    // frames 50-59
    "alien1.frm  ", "alien2.frm  ", "robe.frm", "rock.frm", "footlkr1.frm",
    "footlkr2.frm", "footlkr3.frm", "footlkr4.frm", "locker1.frm ", "locker2.frm ",
    // frames 60-69
    "locker3.frm ", "locker4.frm ", "walllkr1.frm", "walllkr2.frm", "walllkr3.frm",
    "walllkr4.frm", "bkshlf1.frm ", "bkshlf2.frm ", "bkshlf3.frm ", "bkshlf4.frm ",
    // frames 70-79
    "bkshlf5.frm ", "bkshlf6.frm ", "sttable.frm ", "sttools.frm ", "wshelv1.frm ",
    "wshelv2.frm ", "wshelv3.frm ", "wshelv4.frm ", "wshelv5.frm ", "wshelv6.frm ",
    // frames 80-89
    "bib.frm     ", "medtbl06.frm", "medtbl07.frm", "tbltop01.frm", "tbltop02.frm",
    "tbltop03.frm", "tbltop04.frm", "tbltop05.frm", "tbltop06.frm", "tbltop07.frm",
    // frames 90-99
    "tbltop08.frm", "tbltop09.frm", "tbltop10.frm", "tbltop11.frm", "tbltop12.frm",
    "crate4.frm  ", "dskglow1.frm", "dskglow2.frm", "dskglow3.frm", "dskglow4.frm",
    // frames 100-109
    "dskmilt1.frm", "dskmilt2.frm", "dskmilt3.frm", "locker5.frm ", "locker6.frm ",
    "ibox01.frm  ", "ibox02.frm  ", "ibox03.frm  ", "ibox04.frm  ", "ibox05.frm  ",
    // frames 110-119
    "ibox06.frm  ", "ibox07.frm  ", "ibox08.frm", "v13bones.frm", "gizdead1.frm",
    "gizdead2.frm", "beer.frm    ", "docbag.frm  ", "elecpic.frm ", "elvis.frm   ",
    // frames 120-129
    "flower.frm  ", "geiger.frm  ", "gernade.frm ", "motion.frm  ", "motor.frm   ",
    "plstic.frm  ", "rope.frm    ", "trophy.frm  ", "thand.frm", "arvase1.frm",
    // frames 130-139
    "arvase2.frm", "chest1.frm", "abkshlf1.frm", "abkshlf2.frm", "arvase3.frm",
    "arvase4.frm", "arbones.frm", "robtrock.frm", "robtroc2.frm", "brocflwr.frm",
    // frames 140-149
    "xander.frm", "firewood.frm", "radslimb.frm", "shovel1.frm", "rbtmelee.frm",
    "plank1.frm", "suprtool.frm", "vertibrd.frm", "grave1.frm", "grave2.frm",
    // frames 150-159
    "grave3.frm", "grave4.frm", "parmor2.frm", "plntspik.frm", "geck.frm",
    "jar.frm", "ammobox1.frm", "ammobox2.frm", "ammobox3.frm", "ammobox4.frm",
    // frames 160-169
    "dclaw1.frm", "dclaw2.frm", "grave5.frm", "grave6.frm", "grave7.frm",
    "rock2.frm", "stonhead.frm", "geckfire.frm", "ccart01.frm", "ccart02.frm",
    // frames 170-179
    "cartrunk.frm", "jcontain.frm", "boxweap1.frm", "donotuse.frm", "gunturet.frm",
    "safe.frm", "lgsafe.frm", "body.frm", "pooltbl1.frm", "pooltbl2.frm",
    // frames 180-189
    "pooltbl3.frm", "pooltbl4.frm", "pooltbl5.frm", "pooltbl6.frm", "gunautoc.frm",
    "poorbox.frm", "trekguy1.frm", "trekguy2.frm", "trekguy3.frm", "minemach.frm",
    // frames 190-191
    "boss01.frm", "boss02.frm",
};

// Inventory frames are numbered apart from ground frames, so one name may sit at different
// positions in the two tables. For example, knife.frm is ground frame 28 but inventory frame 12,
// so a value is only ever looked up in its own table. Names also repeat inside this table with
// different padding, as "knife.frm" at 12 and "knife.frm   " at 65. The blanks are kept, so the
// two show as different texts, and a record picks between them only by position.
const std::array<std::string_view, InvenFrameCount> invenFrameNames = {
    // frames 0-9
    "reserved.frm", "mtlarmor.frm", "uzi.frm", "ltharmor.frm", "pistol.frm",
    "sledge.frm", "minigun.frm", "rlaunch.frm ", "rshell.frm", "club.frm",
    // frames 10-19
    "flamethr.frm", "grifle.frm", "knife.frm", "spear.frm", "plasma.frm",
    "pwrarmor.frm", "cbtarmor.frm", "rock.frm", "magnum.frm", "crowbar.frm",
    // frames 20-29
    "brsknkls.frm", "lasergun.frm", "smgpstle.frm", "hrifle.frm", "glock.frm",
    "grenadeo.frm", "grenadep.frm", "grenadeq.frm", "shell2.frm", "stimpak.frm",
    // frames 30-39
    "10mmap.frm", "10mmjhp.frm", "14mmap.frm", "44fmj.frm", "44jhp.frm",
    "223fmj.frm", "ccells.frm", "dcells.frm", "5mmap.frm", "5mmjhp.frm",
    // frames 40-49
    "cap2.frm", "minilazr.frm", "1staid.frm  ", "drg_rad2.frm", "drug_bot.frm",
    "dxboost2.frm", "dynamit.frm ", "geiger4.frm ", "iv.frm      ", "stlthboy.frm",
    // frames 50-59
    "iceches.frm ", "bagc.frm    ", "bcase2a.frm ", "bug.frm     ", "cutter.frm  ",
    "deans.frm   ", "docbag7.frm ", "elecpic.frm ", "elvis.frm   ", "flare.frm   ",
    // frames 60-69
    "frst_bk.frm ", "fruit.frm   ", "iguana.frm  ", "key.frm     ", "keys.frm    ",
    "knife.frm   ", "lockpic2.frm", "motion.frm  ", "motor.frm   ", "pack2c.frm  ",
    // frames 70-79
    "plastic.frm ", "scout.frm   ", "syring2.frm ", "tag.frm     ", "tank.frm    ",
    "tape3.frm   ", "watch3.frm  ", "maxinv.frm ", "knife2.frm  ", "passkey1.frm",
    // frames 80-89
    "passkey2.frm", "pump2.frm", "locket.frm  ", "radio3.frm  ", "water.frm   ",
    "zip1.frm", "g&a.frm     ", "iguan2.frm  ", "science.frm ", "tape_ply.frm",
    // frames 90-99
    "scorp.frm", "ssshells.frm", "lastdrug.frm", "bottle.frm  ", "nukey.frm   ",
    "shotgun6.frm", "oknife.frm", "trophy.frm", "robeinv.frm", "thand.frm",
    // frames 100-109
    "ssledge2.frm", "flower.frm  ", "vblade.frm  ", "lrifle.frm", "jewel.frm   ",
    "ufogun.frm  ", "bullet.frm", "gizgun1.frm", "psynull.frm ", "flask.frm   ",
    // frames 110-119
    "rope.frm    ", "accard.frm  ", "bbadge.frm  ", "rbadge.frm  ", "sniper.frm  ",
    "stimx.frm   ", "bbs.frm     ", "beer.frm    ", "mola.frm    ", "rrbase.frm  ",
    // frames 120-129
    "rrspec.frm  ", "schlager.frm", "dynon.frm   ", "flareon.frm ", "geigon.frm  ",
    "motionon.frm", "plastion.frm", "stlthon.frm ", "tandi1.frm  ", "cprod3.frm  ",
    // frames 130-139
    "lpass.frm   ", "toggle.frm  ", "passkey3.frm", "beny.frm    ", "cat.frm     ",
    "chef.frm    ", "dinner.frm  ", "natr.frm    ", "bag.frm", "motivatr.frm",
    // frames 140-149
    "brsnuck.frm ", "gaunt.frm   ", "knife3.frm  ", "plas2.frm   ", "comba2a.frm ",
    "tesla.frm", "decker.frm  ", "assshot.frm ", "annabone.frm", "annalock.frm",
    // frames 150-159
    "carbatry.frm", "carturbo.frm", "daypass.frm", "fakecitz.frm", "goldwatc.frm",
    "hymgpart.frm", "jet.frm", "jetanti.frm", "jonbbgun.frm", "rubrboot.frm",
    // frames 160-169
    "slagmess.frm", "smithitm.frm", "spleathr.frm", "vicradio.frm", "vicwatrf.frm",
    "hkcaws.frm", "robotprt.frm", "robtrock.frm", "brocflwr.frm", "xander.frm",
    // frames 170-179
    "healpwdr.frm", "robtroc2.frm", "pelt1.frm", "pelt2.frm", "flint.frm",
    "neural.frm", "spear2.frm", "eye1.frm", "eye2.frm", "tommygun.frm",
    // frames 180-189
    "drymeat.frm", "radslimb.frm", "firewood.frm", "hrifle2.frm", "carfuel.frm",
    "shovel1.frm", "rbtmelee.frm", "boxglove.frm", "fakeholo.frm", "cheezy.frm",
    // frames 190-199
    "hkp90c.frm", "plank1.frm", "zipgun.frm", "springun.frm", "clipbrd.frm",
    "cards1.frm", "trans01.frm", "suprtool.frm", "talisman.frm", "gamabeer.frm",
    // frames 200-209
    "roenbeer.frm", "reqform1.frm", "magnum2.frm", "condombl.frm", "condomgr.frm",
    "condomrd.frm", "cosmetic.frm", "hypo01.frm", "switchbd.frm", "spear3.frm",
    // frames 210-219
    "brain1.frm", "brain2.frm", "brain3.frm", "brain4.frm", "dice1.frm",
    "dice2.frm", "eastregg.frm", "mag8ball.frm", "mutasyrm.frm", "catpaw2.frm",
    // frames 220-229
    "greasegn.frm", "heartpil.frm", "poison.frm", "docpaper.frm", "prespass.frm",
    "ranger1.frm", "ranger2.frm", "parmor2.frm", "bozar.frm", "fnfal.frm",
    // frames 230-239
    "hkg11.frm", "indweap.frm", "jackhamr.frm", "lightsup.frm", "voicemod.frm",
    "2mmec.frm", "45cal.frm", "4_7mm.frm", "9mm.frm", "hnapcart.frm",
    // frames 240-249
    "hncart.frm", "762mm.frm", "plntspik.frm", "geck.frm", "dclaw1.frm",
    "dclaw2.frm", "v15comp.frm", "cookie1.frm", "mtlarmr2.frm", "cbtarmr2.frm",
    // frames 250-259
    "ltharmr2.frm", "faid2.frm", "44mspeed.frm", "aminigun.frm", "assrifl2.frm",
    "catprod2.frm", "deagle2.frm", "docbag2.frm", "elockpk2.frm", "exlockpk.frm",
    // frames 260-269
    "flmfuel2.frm", "fnfallow.frm", "gaussptl.frm", "hkg11e.frm", "iflameth.frm",
    "lrifle2.frm", "m60.frm", "m72gauss.frm", "mlaspist.frm", "mpwrfist.frm",
    // frames 270-279
    "needler.frm", "phazer.frm", "plaspst2.frm", "pulsepst.frm", "pulserif.frm",
    "shiv.frm", "slugger.frm", "solarscr.frm", "soshotgn.frm", "vminigun.frm",
    // frames 280-289
    "wrench.frm", "oilcan.frm", "idbadge.frm", "glasses.frm", "jet2.frm",
    "oxygncan.frm", "poisncan.frm", "minepart.frm", "minescrp.frm", "holygren.frm",
    // frames 290-299
    "exchip.frm", "rock2.frm", "rock3.frm", "rock4.frm", "geckfire.frm",
    "bagd.frm", "goldtoth.frm", "howshell.frm", "rambox1.frm", "rambox2.frm",
    // frames 300-309
    "sunglass.frm", "cards2.frm", "cards3.frm", "keyprim.frm", "jar.frm",
    "pocklint.frm", "donotuse.frm", "raidmap.frm", "sbadge.frm", "vertipln.frm",
    // frames 310-319
    "acountbk.frm", "tpaper1.frm", "tpaper2.frm", "tpaper3.frm", "tpaper4.frm",
    "key2.frm", "clipbrd2.frm", "smitfood.frm", "key3.frm", "key4.frm",
    // frames 320-329
    "key5.frm", "gutrot.frm", "ballgag.frm", "beckbook.frm", "toe.frm",
    "pot.frm", "disk1.frm", "disk2.frm", "disk3.frm", "disk4.frm",
    // frames 330-339
    "disk5.frm", "disk6.frm", "disk7.frm", "idbadge2.frm", "paper1.frm",
    "pwpaper.frm", "paper2.frm", "navcom.frm", "boxglov2.frm", "bonusagl.frm",
    // frames 340-349
    "bonusint.frm", "bonusstr.frm", "v2hintbk.frm", "ear1.frm", "ear2.frm",
    "boxweap1.frm", "nixon.frm", "tankrfob.frm", "kokoweef.frm", "pres_key.frm",
    // frames 350-359
    "gunturet.frm", "pipling.frm", "chipblu.frm", "chipgre.frm", "chipred.frm",
    "chipyel.frm", "body.frm", "rubrbod1.frm", "rubrbod2.frm", "pipmed.frm",
    // frames 360-366
    "jknife.frm", "gunautoc.frm", "botlcaps.frm", "wknife.frm", "fedhypo.frm",
    "boss01.frm", "boss02.frm",
};

// Returns two new string lists built from the tables in table order, so ground[i] names ground
// frame i and inven[i] names inventory frame i. Each list's size is its array's size. If
// GroundFrameCount or InvenFrameCount were larger than the number of names written out, the
// remaining array elements would be empty string views and would come through as empty strings.
// More names than the count would not compile.
FrameCatalogues BuildFrameCatalogues()
{
    // Both lists start empty, so after the loops each holds exactly its table's entries and
    // nothing more.
    FrameCatalogues catalogues;
    // Sized to the table so the appends below never reallocate; this sets capacity only and adds
    // no entries.
    catalogues.ground.reserve(GroundFrameCount);
    // The explicit length means the view needs no terminating NUL, and each byte becomes one
    // character. Trailing blanks survive as written: "flare.frm   " becomes a 12-character string,
    // not the 9-character "flare.frm".
    for (std::string_view name : groundFrameNames)
        catalogues.ground.append(QString::fromLatin1(name.data(), qsizetype(name.size())));

    // Filled independently of the ground list, with no entries shared or cross-checked between the
    // two catalogues.
    catalogues.inven.reserve(InvenFrameCount);
    // The same byte-for-byte conversion as for the ground names: "rlaunch.frm " keeps its single
    // blank and becomes 12 characters long.
    for (std::string_view name : invenFrameNames)
        catalogues.inven.append(QString::fromLatin1(name.data(), qsizetype(name.size())));
    // Returned by value, so the caller owns both lists, and a later call builds a fresh pair from
    // the same tables.
    return catalogues;
}
