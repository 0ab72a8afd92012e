#pragma once

#include "pictures/ItemPictures.h"
#include "record/FieldId.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

class ChoiceEntries;
class FormMainLayout;
class GameFiles;
class ItemPictureView;
class TagComboBox;

// The item's two pictures follow the frame lists' selections: a pick, a
// record shown, Reset. An entry that no list of the game holds (the extra
// "[n]" entry) and a picture that cannot be read show "no picture". Nothing
// is read before a record is shown.
class PictureBinder : public QObject
{
    Q_OBJECT

public:
    // Adds the pictures to the window.
    PictureBinder(std::shared_ptr<const GameFiles> files, const ChoiceEntries &lists, FormMainLayout &ui,
                  QWidget *form);

    // Shows the pictures of the lists' selections, where they changed.
    void showSelected();

    ItemPictures &pictures() { return m_pictures; }

    // The small picture of a list's row in its drop-down, scaled to fit size
    // at pixelRatio (in device pixels); null for none. The drop-down keeps
    // what it is given.
    QImage thumbnail(FieldId field, int row, QSize size, qreal pixelRatio);
    // How many small pictures have been made.
    qsizetype thumbnailCount() const { return m_thumbnailsMade; }

private:
    struct Shown
    {
        int position = -1;
        QString text;
    };
    void showSelected(FieldId field, TagComboBox *list, ItemPictureView *view, Shown &shown);
    // Gives a list's drop-down its small pictures, the first time it opens.
    void addThumbnails(FieldId field, TagComboBox *list);

    ItemPictures m_pictures;
    const ChoiceEntries &m_lists;
    FormMainLayout &m_ui;
    Shown m_inven;
    Shown m_ground;
    qsizetype m_thumbnailsMade = 0;
};
