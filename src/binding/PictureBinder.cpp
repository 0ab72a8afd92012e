/*
 * Ties the two frame lists to the item's two picture views and to small pictures in their
 * drop-downs. A pick in either list redraws both views through showSelected, which skips a view
 * whose position and text did not change. Thumbnails are drawn on demand by a delegate installed
 * the first time each drop-down opens. Pictures are looked up in m_pictures by the entry's text,
 * and positions past the game's own entry count are shown as having no picture.
 */
#include "binding/PictureBinder.h"

#include "catalogues/ChoiceEntries.h"
#include "catalogues/GameData.h"
#include "gamefiles/GameFiles.h"
#include "ui/FormMainLayout.h"
#include "ui/ItemPictureView.h"
#include "ui/PictureItemDelegate.h"
#include "ui/TagComboBox.h"

#include <QDir>
#include <QListView>

PictureBinder::PictureBinder(std::shared_ptr<const GameFiles> files, const ChoiceEntries &lists, FormMainLayout &ui,
                             QWidget *form)
    : QObject(form), m_pictures(std::move(files)), m_lists(lists), m_ui(ui)
{
    ui.addItemPictures(form);
    for (TagComboBox *list : {ui.BaseInven, ui.BaseGround})
        connect(list, &TagComboBox::picked, this, [this] { showSelected(); });
    addThumbnails(FieldId::InventoryFrame, ui.BaseInven);
    addThumbnails(FieldId::GroundFrame, ui.BaseGround);
}

void PictureBinder::addThumbnails(FieldId field, TagComboBox *list)
{
    // Made at the first opening: a drop-down's view costs start-up time.
    auto *connection = new QMetaObject::Connection;
    *connection = connect(list, &TagComboBox::popupAboutToShow, this, [this, field, list, connection] {
        disconnect(*connection);
        delete connection;
        if (auto *view = qobject_cast<QListView *>(list->view()))
            view->setUniformItemSizes(true);
        list->setItemDelegate(new PictureItemDelegate(
            [this, field](int row, QSize size, qreal ratio) { return thumbnail(field, row, size, ratio); }, list));
    });
}

QImage PictureBinder::thumbnail(FieldId field, int row, QSize size, qreal pixelRatio)
{
    // Rows outside the game's own entries, such as an extra entry, get a null image.
    if (row < 0 || row >= m_lists.count(field))
        return QImage();
    // Counted before reading, so a row whose picture cannot be read still counts and gets a null
    // image.
    ++m_thumbnailsMade;
    const bool inven = field == FieldId::InventoryFrame;
    const Result<PictureImage> picture = m_pictures.image(
        inven ? ItemPictures::Kind::Inventory : ItemPictures::Kind::Ground, m_lists.list(field).texts.at(row));
    QImage small;
    if (picture) {
        const QImage image = ItemPictureView::imageOf(*picture);
        const ItemPictureView::Placement placed = ItemPictureView::placement(image.size(), size, pixelRatio);
        // Scaled to the placement's device-pixel size, smoothly or fast as the placement decides.
        small = image.scaled(placed.devicePixels.size(), Qt::IgnoreAspectRatio,
                             placed.smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
    }
    return small;
}

void PictureBinder::showSelected()
{
    showSelected(FieldId::InventoryFrame, m_ui.BaseInven, m_ui.InvenPicture, m_inven);
    showSelected(FieldId::GroundFrame, m_ui.BaseGround, m_ui.GroundPicture, m_ground);
}

void PictureBinder::showSelected(FieldId field, TagComboBox *list, ItemPictureView *view, Shown &shown)
{
    const int position = list->currentIndex();
    // A position of -1 means no selection and pairs with an empty text.
    const QString text = position < 0 ? QString() : list->itemText(position);
    // Both are compared: another record's extra entry, put at the same position by
    // showExtraEntries, differs only in its text.
    if (position == shown.position && text == shown.text)
        return;
    shown = {position, text};
    if (position < 0) {
        view->clear();
        return;
    }
    const bool inven = field == FieldId::InventoryFrame;
    // Positions at or past the game's count belong to extra entries added for a record's unlisted
    // values.
    if (position >= m_lists.count(field)) {
        view->showNoPicture(
            QStringLiteral("%1 has no entry in %2").arg(text, inven ? GameData::invenList() : GameData::groundList()));
        return;
    }
    const Result<PictureImage> picture =
        m_pictures.image(inven ? ItemPictures::Kind::Inventory : ItemPictures::Kind::Ground, text);
    if (!picture) {
        const Failure &failure = picture.failure();
        // The message names the file, the step that failed and the reason.
        view->showNoPicture(QStringLiteral("%1: %2: %3")
                                .arg(QDir::toNativeSeparators(failure.path),
                                     QLatin1StringView(Failure::stepName(failure.step)), failure.reason));
        return;
    }
    // The caption is the entry's text without surrounding spaces.
    view->showPicture(ItemPictureView::imageOf(*picture), text.trimmed());
}
