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

namespace {

struct Arguments
{
    QString dataFolder;
    std::optional<ItemPictures::Kind> kind;
    QString item;
    QString output;
};

// The value of "--name=value" or of "--name value"; nullopt when argument
// is not that option.
std::optional<QString> optionValue(const QStringList &arguments, qsizetype &i, QStringView name)
{
    const QString &argument = arguments.at(i);
    if (argument == name)
        return ++i < arguments.size() ? arguments.at(i) : QString();
    if (argument.startsWith(name) && argument.size() > name.size() && argument.at(name.size()) == u'=')
        return argument.mid(name.size() + 1);
    return std::nullopt;
}

std::optional<Arguments> parse(const QStringList &arguments, QString &error)
{
    Arguments parsed;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-") {
            if (!parsed.item.isEmpty()) {
                error = QStringLiteral("picture takes one item file");
                return std::nullopt;
            }
            parsed.item = argument;
        } else if (argument == u"--") {
            optionsEnded = true;
        } else if (argument == u"--inven" || argument == u"--ground") {
            const ItemPictures::Kind kind =
                argument == u"--inven" ? ItemPictures::Kind::Inventory : ItemPictures::Kind::Ground;
            if (parsed.kind && *parsed.kind != kind) {
                error = QStringLiteral("picture takes one of --inven and --ground");
                return std::nullopt;
            }
            parsed.kind = kind;
        } else if (const std::optional<QString> data = optionValue(arguments, i, u"--data")) {
            if (data->isEmpty()) {
                error = QStringLiteral("--data needs a folder");
                return std::nullopt;
            }
            parsed.dataFolder = *data;
        } else if (const std::optional<QString> output = optionValue(arguments, i, u"-o")) {
            if (output->isEmpty()) {
                error = QStringLiteral("-o needs a file");
                return std::nullopt;
            }
            parsed.output = *output;
        } else {
            error = QStringLiteral("unknown option for picture: ") + argument;
            return std::nullopt;
        }
    }
    if (parsed.dataFolder.isEmpty())
        error = QStringLiteral("picture needs --data DIR");
    else if (!parsed.kind)
        error = QStringLiteral("picture needs --inven or --ground");
    else if (parsed.item.isEmpty())
        error = QStringLiteral("no item file given");
    else if (parsed.output.isEmpty())
        error = QStringLiteral("picture needs -o FILE.png");
    if (!error.isEmpty())
        return std::nullopt;
    return parsed;
}

} // namespace

QString PictureCommand::usage()
{
    return QStringLiteral("Usage: protowright-cli picture --data DIR (--inven|--ground) ITEM.pro -o FILE.png\n"
                          "Writes the item's inventory (--inven) or ground (--ground) picture, the first\n"
                          "frame of art/inven/NAME or art/items/NAME in the colours of color.pal, as a\n"
                          "PNG at its own size, transparent where the colour index is 0. Exit status 1\n"
                          "when the item has no picture, with the reason on standard error.\n");
}

int PictureCommand::run(const QStringList &arguments)
{
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        Console::out(usage().toUtf8());
        return CommandLine::Success;
    }
    QString error;
    const std::optional<Arguments> given = parse(arguments, error);
    if (!given) {
        Console::error(CommandLine::programName() + QStringLiteral(": ") + error);
        Console::error(QStringLiteral("Try '%1 picture --help'.").arg(CommandLine::programName()));
        return CommandLine::UsageError;
    }

    ErrorNotifier notifier;
    const std::optional<ShowContext> context = ShowContext::load(QString(), given->dataFolder, notifier);
    if (!context)
        return CommandLine::UsageError;
    notifier.setFile(given->item);
    const std::optional<ItemLoader::Item> item = ItemLoader::load(given->item, notifier, context->highestItemNumber());
    if (!item)
        return CommandLine::Failed;

    const bool inven = *given->kind == ItemPictures::Kind::Inventory;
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
    ItemPictures pictures(std::make_shared<const GameFiles>(GameFiles::open(given->dataFolder)));
    const Result<PictureImage> image = pictures.image(*given->kind, name);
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
    if (const Result<void> written = SafeFileWriter::replace(given->output, *png); !written) {
        FileReport::report(written.failure(), FileAction::Save);
        notifier.setFile(given->output);
        notifier.failed(written.failure(), FileAction::Save);
        return CommandLine::Failed;
    }
    return CommandLine::Success;
}
