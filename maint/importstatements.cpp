#include "importstatements.h"

#include <QStringList>

namespace {

// The statements as the collection's import has always written them; {src} is the link's name.
const char16_t kAddIllustrationsTopics[]
    = u"SELECT [{src}].[Topics] FROM [{src}]  WHERE [{src}].[MorvaneID] NOT IN (SELECT [Illustrations].[MorvaneID] "
      u"FROM [{src}] INNER JOIN [Illustrations] ON [{src}].[MorvaneID]=[Illustrations].[MorvaneID])";

const char16_t kAddIllustrations[]
    = u"INSERT INTO [Illustrations] ([Topics],[Text],[Hard copy],[Source],[Title],[Author], "
      u"[Page],[Date],[Typist],[Entered],[Last Modified],[Illustration], [MorvaneID],[Typist2],[Mod_illust],"
      u"[Replaced]) SELECT [Topics],[Text],[Hard copy],[Source],[Title],[Author], [Page],[Date],[Typist],[Entered],"
      u"[Last Modified],[Illustration], [MorvaneID],[Typist2],[Mod_illust],[Replaced] FROM [{src}] WHERE "
      u"[{src}].[MorvaneID] NOT IN (SELECT [Illustrations].[MorvaneID] FROM [{src}] INNER JOIN [Illustrations] ON "
      u"[{src}].[MorvaneID]=[Illustrations].[MorvaneID])";

const char16_t kAddSermons[]
    = u"INSERT INTO [Sermons] ([SermonID],[Preacher],[Note],[Type],[BibleBook],[BeginChapter], "
      u"[BeginVerse],[EndChapter],[EndVerse],[Main Text],[Secondary Text], [Series],[Title],[KeyIdeas],"
      u"[DatePreached],[Location],[Sermon], [Date Entered],[Morv-serm-ID],[Last_modified],[Typist]) SELECT "
      u"[SermonID],[Preacher],[Note],[Type],[BibleBook],[BeginChapter], [BeginVerse],[EndChapter],[EndVerse],"
      u"[Main Text],[Secondary Text], [Series],[Title],[KeyIdeas],[DatePreached],[Location],[Sermon], "
      u"[Date Entered],[Morv-serm-ID],[Last_modified],[Typist] FROM [{src}] WHERE [{src}].[Morv-serm-ID] NOT IN "
      u"(SELECT [Sermons].[Morv-serm-ID] FROM [{src}] INNER JOIN [Sermons] ON "
      u"[{src}].[Morv-serm-ID]=[Sermons].[Morv-serm-ID])";

// The update registers the incoming topics, the names the records hold once the update is done.
const char16_t kUpdateIllustrationsTopics[]
    = u"SELECT [{src}].[Topics] FROM [{src}] INNER JOIN [Illustrations] ON [{src}].[MorvaneID] = "
      u"[Illustrations].[MorvaneID] WHERE [Illustrations].[do_not_update] IS NULL";

const char16_t kUpdateIllustrations[]
    = u"UPDATE [Illustrations] INNER JOIN [{src}] ON [Illustrations].[MorvaneID]=[{src}].[MorvaneID] SET  "
      u"[Illustrations].[Topics]=[{src}].[Topics], [Illustrations].[Text]=[{src}].[Text], "
      u"[Illustrations].[Hard copy]=[{src}].[Hard copy], [Illustrations].[Source]=[{src}].[Source], "
      u"[Illustrations].[Title]=[{src}].[Title], [Illustrations].[Author]=[{src}].[Author], "
      u"[Illustrations].[Page]=[{src}].[Page], [Illustrations].[Date]=[{src}].[Date], "
      u"[Illustrations].[Typist]=[{src}].[Typist], [Illustrations].[Entered]=[{src}].[Entered], "
      u"[Illustrations].[Last Modified]=[{src}].[Last Modified], [Illustrations].[Illustration]=[{src}]."
      u"[Illustration], [Illustrations].[Typist2]=[{src}].[Typist2], [Illustrations].[Mod_illust]=[{src}]."
      u"[Mod_illust], [Illustrations].[Replaced]=[{src}].[Replaced] WHERE [Illustrations].[do_not_update] IS NULL";

const char16_t kUpdateSermons[]
    = u"UPDATE [Sermons] INNER JOIN [{src}] ON [Sermons].[Morv-serm-ID]=[{src}].[Morv-serm-ID] SET  "
      u"[Sermons].[SermonID]=[{src}].[SermonID], [Sermons].[Preacher]=[{src}].[Preacher], "
      u"[Sermons].[Note]=[{src}].[Note], [Sermons].[Type]=[{src}].[Type], [Sermons].[BibleBook]=[{src}]."
      u"[BibleBook], [Sermons].[BeginChapter]=[{src}].[BeginChapter], [Sermons].[BeginVerse]=[{src}]."
      u"[BeginVerse], [Sermons].[EndChapter]=[{src}].[EndChapter], [Sermons].[EndVerse]=[{src}].[EndVerse], "
      u"[Sermons].[Main Text]=[{src}].[Main Text], [Sermons].[Secondary text]=[{src}].[Secondary text], "
      u"[Sermons].[Series]=[{src}].[Series], [Sermons].[Title]=[{src}].[Title], [Sermons].[KeyIdeas]=[{src}]."
      u"[KeyIdeas], [Sermons].[Location]=[{src}].[Location], [Sermons].[Sermon]=[{src}].[Sermon], "
      u"[Sermons].[Date entered]=[{src}].[Date entered], [Sermons].[Last_modified]=[{src}].[Last_modified], "
      u"[Sermons].[Typist]=[{src}].[Typist] WHERE [Sermons].[do_not_update] IS NULL";

const char16_t kDeleteIllustrationsTopics[]
    = u"SELECT [Illustrations].[Topics] FROM [{src}] INNER JOIN [Illustrations] ON [{src}].[MorvaneID] = "
      u"[Illustrations].[MorvaneID] WHERE [Illustrations].[do_not_update] IS NULL";

const char16_t kDeleteIllustrations[]
    = u"DELETE FROM [Illustrations] WHERE [Illustrations].[MorvaneID] IN (SELECT [Illustrations].[MorvaneID] FROM "
      u"[{src}] INNER JOIN [Illustrations] ON [{src}].[MorvaneID] = [Illustrations].[MorvaneID] WHERE "
      u"[Illustrations].[do_not_update] IS NULL)";

const char16_t kDeleteSermons[]
    = u"DELETE FROM [Sermons] WHERE [Sermons].[Morv-serm-ID] IN (SELECT [Sermons].[Morv-serm-ID] FROM [{src}] "
      u"INNER JOIN [Sermons] ON [{src}].[Morv-serm-ID] = [Sermons].[Morv-serm-ID] WHERE "
      u"[Sermons].[do_not_update] IS NULL)";

QString withSource(const char16_t *statement, const QString &src)
{
    return QString::fromUtf16(statement).replace(QLatin1String("{src}"), src);
}

} // namespace

std::optional<ImportCommand> importCommandOf(const QString &command)
{
    if (command == QLatin1String("AddRecords"))
        return ImportCommand::AddRecords;
    if (command == QLatin1String("UpdateRecords"))
        return ImportCommand::UpdateRecords;
    if (command == QLatin1String("DeleteRecords"))
        return ImportCommand::DeleteRecords;
    return std::nullopt;
}

std::optional<RecordKind> importDestinationOf(const QString &destName)
{
    if (destName == QLatin1String("Illustrations") || destName == QLatin1String("Morvane's Illustrations"))
        return RecordKind::Illustrations;
    if (destName == QLatin1String("Sermons"))
        return RecordKind::Sermons;
    return std::nullopt;
}

QString importRowRefusal(const QString &srcName, const QString &destName)
{
    if (!importDestinationOf(destName))
        return QStringLiteral("SKIPPED: \"%1\" is neither Illustrations nor Sermons").arg(destName);
    if (srcName.trimmed().isEmpty())
        return QStringLiteral("SKIPPED: No source table is named for %1").arg(destName);
    const QStringList collectionTables
        = {QStringLiteral("Illustrations"), QStringLiteral("Sermons"), QStringLiteral("tblIllTopics")};
    if (collectionTables.contains(srcName, Qt::CaseInsensitive))
        return QStringLiteral("SKIPPED: The source table \"%1\" has the name of a collection table").arg(srcName);
    if (srcName.contains(QLatin1Char(']')))
        return QStringLiteral("SKIPPED: The source table name \"%1\" holds \"]\"").arg(srcName);
    return {};
}

ImportLogLines importLogLines(ImportCommand command)
{
    switch (command) {
    case ImportCommand::AddRecords:
        return {QStringLiteral("EVENT: Adding Topic records"), QStringLiteral("EVENT: Adding records"),
            "RESULT: Added %d records"};
    case ImportCommand::UpdateRecords:
        return {QStringLiteral("EVENT: Updating Topic records"), QStringLiteral("EVENT: Updating records"),
            "RESULT: Updated %d records"};
    case ImportCommand::DeleteRecords:
        break;
    }
    return {QStringLiteral("EVENT: Deleting Topic records"), QStringLiteral("EVENT: Deleting records"),
        "RESULT: Deleted %d records"};
}

ImportStatements importStatements(ImportCommand command, RecordKind destination, const QString &src)
{
    const bool illustrations = destination == RecordKind::Illustrations;
    switch (command) {
    case ImportCommand::AddRecords:
        return illustrations
            ? ImportStatements {withSource(kAddIllustrationsTopics, src), withSource(kAddIllustrations, src), {}}
            : ImportStatements {{}, withSource(kAddSermons, src), {}};
    case ImportCommand::UpdateRecords:
        return illustrations
            ? ImportStatements {withSource(kUpdateIllustrationsTopics, src), withSource(kUpdateIllustrations, src), {}}
            : ImportStatements {{}, withSource(kUpdateSermons, src), {}};
    case ImportCommand::DeleteRecords:
        break;
    }
    ImportStatements statements = illustrations
        ? ImportStatements {withSource(kDeleteIllustrationsTopics, src), withSource(kDeleteIllustrations, src), {}}
        : ImportStatements {{}, withSource(kDeleteSermons, src), {}};
    const QString table = illustrations ? QStringLiteral("[Illustrations]") : QStringLiteral("[Sermons]");
    const QString key = illustrations ? QStringLiteral("[Number]") : QStringLiteral("[SermAuto]");
    statements.deletedKeysQuery = statements.mainStatement;
    statements.deletedKeysQuery.replace(
        QStringLiteral("DELETE FROM %1").arg(table), QStringLiteral("SELECT %1.%2 FROM %1").arg(table, key));
    return statements;
}
