// The key decoder and the line input on long seeded random streams, the run that always goes
// with the suite (the libFuzzer targets in tests/fuzz search further where clang is at hand).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "../fuzz/input_checks.h"

namespace recpad {
namespace {

using checks::hex;

constexpr int seeds = 8;
constexpr int streamsPerSeed = 4000;

// Bytes with the ones that matter to the decoder far more often than chance would give them.
std::string randomBytes(std::mt19937_64& random, std::size_t length) {
    static constexpr std::string_view likely = "\x1b\x1b\x1b[[O];~\a\\0123456789?PX^_ABCDHFZ\x7f";
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) {
        switch (random() % 4) {
            case 0:
                bytes += likely[random() % likely.size()];
                break;
            case 1:
                bytes += char(0x80 + random() % 0x80);  // UTF-8 leads, continuations, C1
                break;
            default:
                bytes += char(random() % 256);
        }
    }
    return bytes;
}

std::vector<std::size_t> randomCuts(std::mt19937_64& random, std::size_t length) {
    std::vector<std::size_t> cuts;
    std::size_t at = 0;
    for (int n = int(random() % 5); n > 0 && length > 0; --n) {
        at += random() % (length / 2 + 1);
        cuts.push_back(std::min(at, length));
    }
    return cuts;
}

TEST(KeyDecoderRandom, AnyBytesAreConsumedWholeIntoValidKeysHoweverTheyArrive) {
    long streams = 0, bytesDecoded = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        std::mt19937_64 random{std::uint64_t(seed)};
        for (int i = 0; i < streamsPerSeed; ++i) {
            const std::string bytes = randomBytes(random, random() % 300);
            const std::vector<std::size_t> cuts = randomCuts(random, bytes.size());
            for (int erase : {127, 8}) {
                std::string problem =
                    checks::checkDecoder(bytes, cuts, static_cast<unsigned char>(erase));
                ASSERT_EQ(problem, "") << "seed " << seed << ", stream " << i;
            }
            ++streams;
            bytesDecoded += long(bytes.size());
        }
    }
    RecordProperty("streams", std::to_string(streams));
    RecordProperty("bytes", std::to_string(bytesDecoded));
}

// Pieces with known outcomes: each unknown sequence vanishes whole, so nothing of it is typed,
// and every other piece gives exactly its keys, whole or cut off at any point.
TEST(KeyDecoderRandom, UnknownSequencesAmongKeysGiveNothingAndTheKeysSurvive) {
    long streams = 0, unknown = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        std::mt19937_64 random(std::uint64_t(seed) * 7919);
        for (int i = 0; i < streamsPerSeed; ++i) {
            const std::vector<checks::Piece> pieces =
                checks::randomPieces(random, 1 + random() % 30);
            std::string bytes;
            std::vector<Key> keys;
            for (const checks::Piece& p : pieces) {
                bytes += p.bytes;
                keys.insert(keys.end(), p.keys.begin(), p.keys.end());
                unknown += p.keys.empty() && p.bytes[0] == '\x1b';
            }
            checks::Decoding d = checks::decodeArriving(bytes, randomCuts(random, bytes.size()));
            ASSERT_EQ(d.problem, "") << "seed " << seed << ", stream " << i;
            ASSERT_EQ(d.keys, keys) << "seed " << seed << ", stream " << i << ":" << hex(bytes);

            // Cut inside its last piece: the keys before that piece stay exactly as they were.
            const std::size_t lastStart = bytes.size() - pieces.back().bytes.size();
            const std::size_t cut = lastStart + random() % pieces.back().bytes.size();
            checks::Decoding cutOff =
                checks::decodeArriving(std::string_view(bytes).substr(0, cut), {});
            ASSERT_EQ(cutOff.problem, "");
            const std::size_t before = keys.size() - pieces.back().keys.size();
            ASSERT_GE(cutOff.keys.size(), before) << hex(bytes.substr(0, cut));
            ASSERT_TRUE(std::equal(keys.begin(), keys.begin() + long(before), cutOff.keys.begin()))
                << "seed " << seed << ", stream " << i << ":" << hex(bytes.substr(0, cut));
            ++streams;
        }
    }
    EXPECT_GT(unknown, streams / 10) << "the streams held too few unknown sequences to test";
    RecordProperty("streams", std::to_string(streams));
    RecordProperty("unknownSequences", std::to_string(unknown));
}

TEST(KeyDecoderRandom, TheLineInputOnAnyKeysHoldsOnlyWhatItShows) {
    long lines = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        std::mt19937_64 random(std::uint64_t(seed) * 104729);
        for (int i = 0; i < streamsPerSeed / 4; ++i) {
            // Enough keys to fill the line past its 255 bytes now and then.
            const std::string bytes = randomBytes(random, random() % 600);
            checks::Decoding d = checks::decodeArriving(bytes, {});
            ASSERT_EQ(d.problem, "");
            // Ctrl-C breaks off the input: most streams go on without it, to their Enter.
            if (i % 4 != 0) std::erase(d.keys, Key::byte(3));
            std::string problem = checks::checkLineInput(d.keys);
            ASSERT_EQ(problem, "") << "seed " << seed << ", stream " << i << ":" << hex(bytes);
            ++lines;
        }
    }
    RecordProperty("lines", std::to_string(lines));
}

}  // namespace
}  // namespace recpad
