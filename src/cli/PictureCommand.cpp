/*
 * Runs the picture command. After loading the show context it refuses a PNG sent to a terminal and
 * an -o that names an input, then loads the item, decodes its inventory or ground frame field and
 * maps the stored value to a name in that field's list. ItemPictures turns the name into an image,
 * PngWriter encodes it and OutputFile writes it. Each failure is told through the notifier under
 * the item file's name and ends with Failed, while a clash with an input ends with UsageError.
 */
#include "cli/PictureCommand.h"

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ErrorNotifier.h"
#include "cli/ItemLoader.h"
#include "cli/ItemSource.h"
#include "cli/OutputFile.h"
#include "cli/PngWriter.h"
#include "cli/ShowContext.h"
#include "fields/FieldValues.h"
#include "gamefiles/GameFiles.h"
#include "pictures/ItemPictures.h"

#include <QDir>

#include <algorithm>
#include <memory>
#include <optional>

int PictureCommand::run(const CommandLine &line)
{
    ErrorNotifier notifier;
    const std::optional<ShowContext> context = ShowContext::load(line, notifier);
    if (!context)
        return CommandLine::UsageError;
    // A PNG's bytes would reach the terminal as controls.
    if (line.output == u"-" && Console::outputIsTerminal()) {
        Console::error(CommandLine::programName()
                       + QStringLiteral(": -o -: standard output is a terminal; give a file, or send it to a pipe"));
        return CommandLine::UsageError;
    }
    const QString itemFile = line.files.first();
    const ItemSource source = ItemSource::of(itemFile, context->gameFiles().get());
    // The context's sources plus the item's own disk path are the inputs; an archived item adds an
    // empty path, which notAnInput skips.
    if (!OutputFile::notAnInput(line.output, context->sources() << source.path()))
        return CommandLine::UsageError;
    notifier.setFile(itemFile);
    const std::optional<ItemLoader::Item> item = source.load(notifier, context->itemTest());
    if (!item)
        return CommandLine::Failed;

    const bool inven = *line.picture == ItemPictures::Kind::Inventory;
    const FieldId field = inven ? FieldId::InventoryFrame : FieldId::GroundFrame;
    const FieldValues::Decoded decoded = FieldValues::decode(item->buffer, item->kind, context->lists());
    const auto value = std::find_if(decoded.values.begin(), decoded.values.end(),
                                    [field](const FieldValues::Value &shown) { return shown.field == field; });
    // With no such field among the decoded values there is no stored frame to pick a picture by.
    if (value == decoded.values.end()) {
        notifier.notice(QStringLiteral("no picture: %1 can not be read").arg(QLatin1StringView(designName(field))));
        return CommandLine::Failed;
    }
    // -1 is a list with nothing picked: a position, but no entry.
    const QStringList &names = context->lists().list(field).texts;
    // Only a listed value whose position lies inside the list names a picture: position 7 in a
    // list of 7 names fails, and the notice gives the stored number.
    if (value->listing != FieldValues::Listing::Listed || value->position < 0 || value->position >= names.size()) {
        notifier.notice(QStringLiteral("no picture: %1 = %2 has no entry in %3")
                            .arg(QLatin1StringView(designName(field)))
                            .arg(value->stored)
                            .arg(inven ? GameData::invenList() : GameData::groundList()));
        return CommandLine::Failed;
    }

    const QString name = names.at(value->position);
    ItemPictures pictures(context->gameFiles());
    const Result<PictureImage> image = pictures.image(*line.picture, name);
    if (!image) {
        notifier.notice(QStringLiteral("no picture: %1: %2: %3")
                            .arg(QDir::toNativeSeparators(image.failure().path),
                                 QLatin1StringView(Failure::stepName(image.failure().step)), image.failure().reason));
        return CommandLine::Failed;
    }
    const std::optional<QByteArray> png = PngWriter::encode(*image);
    if (!png) {
        notifier.notice(QStringLiteral("no picture: the PNG could not be made"));
        return CommandLine::Failed;
    }
    const GameFiles &files = *context->gameFiles();
    // Checked only now, since the picture and palette files depend on the name just found.
    const QStringList pictureFiles = {files.find(ItemPictures::pathOf(*line.picture, name)).loosePath,
                                      files.find(ItemPictures::palettePath()).loosePath};
    if (!OutputFile::notAnInput(line.output, pictureFiles))
        return CommandLine::UsageError;
    if (!OutputFile::write(line.output, *png))
        return OutputFile::isStandardOutput(line.output) ? CommandLine::OutputFailed : CommandLine::Failed;
    return CommandLine::Success;
}
