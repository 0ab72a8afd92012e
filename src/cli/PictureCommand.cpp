#include "cli/PictureCommand.h"

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/ErrorNotifier.h"
#include "cli/ItemLoader.h"
#include "cli/PngWriter.h"
#include "cli/ShowContext.h"
#include "core/FileReport.h"
#include "core/SafeFileWriter.h"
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
    notifier.setFile(line.files.first());
    const std::optional<ItemLoader::Item> item =
        ItemLoader::load(line.files.first(), notifier, context->highestItemNumber());
    if (!item)
        return CommandLine::Failed;

    const bool inven = *line.picture == ItemPictures::Kind::Inventory;
    const FieldId field = inven ? FieldId::InventoryFrame : FieldId::GroundFrame;
    const FieldValues::Decoded decoded = FieldValues::decode(item->buffer, item->kind, context->lists());
    const auto value = std::find_if(decoded.values.begin(), decoded.values.end(),
                                    [field](const FieldValues::Value &shown) { return shown.field == field; });
    if (value == decoded.values.end()) {
        notifier.notice(QStringLiteral("no picture: %1 can not be read").arg(QLatin1StringView(designName(field))));
        return CommandLine::Failed;
    }
    if (value->listing != FieldValues::Listing::Listed) {
        notifier.notice(QStringLiteral("no picture: %1 = %2 has no entry in %3")
                            .arg(QLatin1StringView(designName(field)))
                            .arg(value->stored)
                            .arg(inven ? GameData::invenList() : GameData::groundList()));
        return CommandLine::Failed;
    }

    const QString name = context->lists().list(field).texts.at(value->position);
    ItemPictures pictures(std::make_shared<const GameFiles>(GameFiles::open(line.dataFolder)));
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
    if (const Result<void> written = SafeFileWriter::replace(line.output, *png); !written) {
        FileReport::report(written.failure(), FileAction::Save);
        notifier.setFile(line.output);
        notifier.failed(written.failure(), FileAction::Save);
        return CommandLine::Failed;
    }
    return CommandLine::Success;
}
