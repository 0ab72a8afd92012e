#include "app/FontSystemWarmUp.h"
#include "ui/ProgramFont.h"

#include <QApplication>
#include <QFontInfo>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// The probe: sets fontconfig up the way start-up does (or leaves it to Qt),
// says when that is done, then makes the window's font and names its family.
int probe(int argc, char *argv[], bool warm)
{
    std::optional<FontSystemWarmUp> warmUp;
    if (warm) {
        warmUp.emplace();
        warmUp->wait();
    }
    std::printf("set up\n");
    std::fflush(stdout);
    QApplication app(argc, argv);
    std::printf("family %s\n", qPrintable(QFontInfo(ProgramFont::timesNewRoman(10.5)).family()));
    return 0;
}

struct ProbeRun
{
    QStringList loads; // the configuration files fontconfig read, in order
    int setUpAt = -1;  // how many of them it had read when the probe said "set up"
    QString family;
};

std::optional<ProbeRun> runProbe(const char *mode)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("FC_DEBUG"), QStringLiteral("1024")); // each configuration file read
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe"), QLatin1String(mode)});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    ProbeRun run;
    const QString prefix = QStringLiteral("\tLoading config file from ");
    for (const QString &line : QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(prefix) && !line.endsWith(QStringLiteral(" done")))
            run.loads.append(line.mid(prefix.size()));
        else if (line == QStringLiteral("set up"))
            run.setUpAt = int(run.loads.size());
        else if (line.startsWith(QStringLiteral("family ")))
            run.family = line.mid(7);
    }
    return run;
}

} // namespace

class TstFontSystem : public QObject
{
    Q_OBJECT

private slots:
    void warmUpReadsTheConfigurationOnceAhead();
};

// Set up ahead, fontconfig reads the same configuration as Qt would have it
// read, once, before anything makes a font; the window's font is the same.
void TstFontSystem::warmUpReadsTheConfigurationOnceAhead()
{
#if !defined(__unix__) || defined(__APPLE__)
    QSKIP("fonts do not come from fontconfig here");
#endif
    const std::optional<ProbeRun> plain = runProbe("plain");
    const std::optional<ProbeRun> warm = runProbe("warm");
    QVERIFY(plain && warm);
    QVERIFY2(!plain->loads.isEmpty(), "fontconfig said nothing of its configuration");
    QCOMPARE(plain->setUpAt, 0);
    QCOMPARE(warm->loads, plain->loads);
    QCOMPARE(warm->setUpAt, int(warm->loads.size()));
    QVERIFY(!plain->family.isEmpty());
    QCOMPARE(warm->family, plain->family);
}

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--probe") == 0) {
        int probeArgc = 1;
        return probe(probeArgc, argv, std::strcmp(argv[2], "warm") == 0);
    }
    QApplication app(argc, argv);
    TstFontSystem test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_font_system.moc"
