/*
 * Checks which files count as playable waves, and how the player starts, replaces and stops a
 * sound. The shipped tones are the good samples; most of the broken files are made by cutting or
 * altering the first of them. The player tests use the real sound module, except the last, which
 * names a module path that doesn't exist and collects the debug text through a sink.
 */
#include "core/platform/debug.h"
#include "gui/shell/sound_player.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nb {
namespace {

// Ring tones come before message tones, so value(0) is a ring tone if there is one; with no tones
// at all it is an empty string.
QStringList ShippedTones()
{
    QStringList tones;
    for (const char* folder : {"/sound/ring", "/sound/sms"}) {
        const QDir dir(QStringLiteral(NB_SOURCE_DATA_DIR) + QLatin1String(folder));
        for (const QString& name : dir.entryList({QStringLiteral("*.wav")}, QDir::Files))
            tones << dir.filePath(name);
    }
    return tones;
}

TEST(SoundTest, ShippedTonesArePlayableAndSmall)
{
    const QStringList tones = ShippedTones();
    // With an empty list the loop would pass without checking a file.
    ASSERT_GE(tones.size(), 4);
    for (const QString& tone : tones) {
        EXPECT_TRUE(IsPlayableWave(tone)) << tone.toStdString();
        EXPECT_LT(QFile(tone).size(), 100 * 1024) << tone.toStdString();
    }
}

TEST(SoundTest, BrokenFilesAreRefused)
{
    QTemporaryDir dir;
    // An unreadable tone gives an empty array, and the size check below then ends the test before
    // byte 20 is touched.
    const QByteArray good = [] {
        QFile file(ShippedTones().value(0));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_GT(good.size(), 100);
    QByteArray noData = good.left(36);  // header and format, no data chunk
    QByteArray compressed = good;
    // The RIFF header takes 12 bytes and the chunk header 8, so with the format chunk first its
    // tag starts at byte 20; the low byte changes from 1 (PCM) to 0x55.
    compressed[20] = 0x55;  // MPEG layer 3 format tag
    // The chunk claims 0x7fffffff bytes, stored low byte first, but the file ends after 12 + 8 =
    // 20 bytes.
    QByteArray hugeChunk = good.left(12) + QByteArray("LIST\xff\xff\xff\x7f", 8);

    const struct { const char* name; QByteArray bytes; } broken[] = {
        {"empty.wav", {}},
        {"text.wav", "this is not a sound"},
        {"truncated.wav", good.left(10)},
        {"nodata.wav", noData},
        {"compressed.wav", compressed},
        {"hugechunk.wav", hugeChunk},
    };
    for (const auto& b : broken) {
        QFile file(dir.filePath(QString::fromLatin1(b.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(b.bytes);
        // Closed first so that the buffered bytes are on disk when the check opens the file.
        file.close();
        EXPECT_FALSE(IsPlayableWave(file.fileName())) << b.name;
    }
    EXPECT_FALSE(IsPlayableWave(dir.filePath(QStringLiteral("missing.wav"))));
    EXPECT_FALSE(IsPlayableWave(dir.path()));
}

TEST(SoundTest, PlaysLoopsAndStops)
{
    CSoundPlayer player(NB_SOUND_MODULE);
    ASSERT_TRUE(player.Play(ShippedTones().value(0), true));
    EXPECT_TRUE(player.IsPlaying());
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
}

TEST(SoundTest, AFailedStartIsReportedAndStopsTheOldSound)
{
    CSoundPlayer player(NB_SOUND_MODULE);
    ASSERT_TRUE(player.Play(ShippedTones().value(0), true));
    // The looping sound would go on by itself, so IsPlaying turning false shows that the failed
    // start ended it.
    EXPECT_FALSE(player.Play(QStringLiteral("/nonexistent/ring.wav"), true));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.Play(QString(), false));
    EXPECT_FALSE(player.IsPlaying());
}

TEST(SoundTest, WithoutTheModuleNothingPlaysAndTheReasonIsSaidOnce)
{
    std::vector<std::string> said;
    SetDebugSink([&said](std::string_view text) { said.emplace_back(text); });
    CSoundPlayer player(QDir::temp().filePath(QStringLiteral("no-such-folder/nb3150-sound.so")).toStdString());
    // The missing file must be noticed before the module is tried, which is why nothing has been
    // said yet.
    EXPECT_FALSE(player.Play(QStringLiteral("/nonexistent/ring.wav"), true)) << "no file: nothing to load for";
    EXPECT_TRUE(said.empty());
    // Two tries with a good tone, one looping and one not, must both fail but leave a single
    // message between them.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(player.Play(ShippedTones().value(0), i == 0));
        EXPECT_FALSE(player.IsPlaying());
    }
    player.Stop();
    // The sink holds a reference to said, so it is removed before the ASSERT below, which can
    // leave the test early.
    SetDebugSink(nullptr);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("sound: ", 0), 0u) << said[0];
}

} // namespace
} // namespace nb
