#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>

#include "platform/Crypto.h"
#include "platform/ZipArchive.h"

namespace {

platform::ByteBuffer Buffer(const std::string& bytes) {
    platform::ByteBuffer buffer(bytes.size());
    std::copy(bytes.begin(), bytes.end(), buffer.Data());
    return buffer;
}

std::string Build(const std::vector<std::pair<std::string, std::string>>& entries) {
    platform::ZipWriter writer;
    std::string error;
    for (const auto& [name, bytes] : entries)
        EXPECT_TRUE(writer.Add(name, bytes, name.ends_with(".png") ? platform::ZipWriter::Method::Store
                                                                   : platform::ZipWriter::Method::Deflate, error)) << error;
    auto archive = writer.Finish(error);
    EXPECT_TRUE(archive) << error;
    return archive.value_or("");
}

TEST(ZipArchive, WrittenArchiveReadsBackFromMemory) {
    std::string big(100000, 'x');
    std::string zip = Build({{"a.xml", "<a/>"}, {"中文.csv", "一,二\n"}, {"big.txt", big}, {"pic.png", "\x89PNG"}, {"empty.txt", ""}});
    std::string error;
    auto archive = platform::ZipArchive::Open(Buffer(zip), error);
    ASSERT_TRUE(archive) << error;
    EXPECT_EQ(archive->Names(), (std::vector<std::string>{"a.xml", "中文.csv", "big.txt", "pic.png", "empty.txt"}));
    EXPECT_EQ(archive->Read("中文.csv", error).value(), "一,二\n");
    EXPECT_EQ(archive->Read("big.txt", error).value(), big);
    EXPECT_EQ(archive->Read("empty.txt", error).value(), "");
    EXPECT_FALSE(archive->Contains("A.xml"));  // names are exact
    EXPECT_FALSE(archive->Read("missing", error).has_value());
}

// Pinning the zone for the archives' entry times keeps local time what it was, and a zone the
// environment names already stays.
TEST(ZipArchive, PinningTheTimeZoneKeepsLocalTime) {
    const char* before = std::getenv("TZ");
    const std::string named = before ? before : "";
    const std::time_t instants[] = {0, 1767225600 /* new year 2026 */, 1782864000 /* a summer day of 2026 */};
    std::vector<std::tm> local;
    for (std::time_t t : instants) {
        std::tm tm{};
        localtime_r(&t, &tm);
        local.push_back(tm);
    }
    platform::ZipArchive::PinLocalTimeZone();
    ASSERT_NE(std::getenv("TZ"), nullptr);
    if (before) {
        EXPECT_EQ(std::getenv("TZ"), named);
    }
    for (size_t i = 0; i < local.size(); ++i) {
        std::tm tm{};
        localtime_r(&instants[i], &tm);
        EXPECT_EQ(tm.tm_hour, local[i].tm_hour) << i;
        EXPECT_EQ(tm.tm_mday, local[i].tm_mday) << i;
        EXPECT_EQ(tm.tm_gmtoff, local[i].tm_gmtoff) << i;
    }
}

TEST(ZipArchive, SameEntriesGiveSameBytes) {
    auto entries = std::vector<std::pair<std::string, std::string>>{{"x.txt", "one"}, {"y.png", "two"}};
    EXPECT_EQ(Build(entries), Build(entries));
}

TEST(ZipArchive, RefusesBytesThatAreNoArchive) {
    std::string error;
    EXPECT_FALSE(platform::ZipArchive::Open(Buffer("certainly not a zip archive"), error));
    EXPECT_FALSE(error.empty());
    // A damaged entry fails its CRC check when read.
    std::string zip = Build({{"a.txt", "hello world hello world"}});
    size_t at = zip.find("a.txt") + 5;  // first byte of the stored/deflated data
    zip[at] ^= 0x55;
    auto archive = platform::ZipArchive::Open(Buffer(zip), error);
    ASSERT_TRUE(archive) << error;
    EXPECT_FALSE(archive->Read("a.txt", error).has_value());
}

TEST(ZipArchive, WriterRefusesDuplicateNames) {
    platform::ZipWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Add("a.txt", "1", platform::ZipWriter::Method::Store, error));
    EXPECT_FALSE(writer.Add("a.txt", "2", platform::ZipWriter::Method::Store, error));
}

}  // namespace

namespace {

// An entry whose headers claim far more bytes than the archive could hold is refused as
// damaged, without trying to allocate what it claims.
TEST(ZipArchive, EntryClaimingAHugeSizeIsRefused) {
    std::string zip = Build({{"a.png", "hello"}});  // stored, so only the size fields lie
    auto patch = [&zip](const std::string& signature, size_t sizeOffset) {
        size_t at = zip.find(signature);
        ASSERT_NE(at, std::string::npos);
        for (int i = 0; i < 4; ++i) zip[at + sizeOffset + static_cast<size_t>(i)] = i == 0 ? '\xF0' : '\xFF';
    };
    patch(std::string("PK\x03\x04", 4), 22);
    patch(std::string("PK\x01\x02", 4), 24);
    std::string error;
    auto archive = platform::ZipArchive::Open(Buffer(zip), error);
    ASSERT_TRUE(archive) << error;
    EXPECT_FALSE(archive->Read("a.png", error).has_value());
    EXPECT_NE(error.find("claims"), std::string::npos) << error;
}

// The size fields of the one entry of an archive, in its local and its central header.
void PatchEntry(std::string& zip, uint32_t size, std::optional<uint32_t> crc = std::nullopt) {
    auto put = [&zip](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) zip[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    size_t local = zip.find(std::string("PK\x03\x04", 4));
    size_t central = zip.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(local, std::string::npos);
    ASSERT_NE(central, std::string::npos);
    put(local + 22, size);
    put(central + 24, size);
    if (crc) {
        put(local + 14, *crc);
        put(central + 16, *crc);
    }
}

// A small bundle may declare an entry of any size: above the limit of one asset it is refused
// before anything is allocated, even where the archive could in principle inflate that far.
TEST(ZipArchive, EntryClaimingMoreThanAnyAssetIsRefused) {
    std::string noise(300000, '\0');
    uint32_t state = 1;
    for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    std::string zip = Build({{"a.png", noise}});  // stored: 300 KB, so 1,032 times that is ~300 MB
    PatchEntry(zip, 100u << 20);
    std::string error;
    auto archive = platform::ZipArchive::Open(Buffer(zip), error);
    ASSERT_TRUE(archive) << error;
    EXPECT_FALSE(archive->Read("a.png", error).has_value());
    EXPECT_NE(error.find("claims 104857600 bytes"), std::string::npos) << error;
}

// An entry that inflates to more than it declared is damaged, even with a checksum that matches
// the declared bytes.
TEST(ZipArchive, EntryInflatingBeyondItsDeclaredSizeIsRefused) {
    std::string text(200000, 'x');
    std::string zip = Build({{"a.txt", text}});
    PatchEntry(zip, 1000, platform::Crc32(std::string_view(text).substr(0, 1000)));
    std::string error;
    auto archive = platform::ZipArchive::Open(Buffer(zip), error);
    ASSERT_TRUE(archive) << error;
    EXPECT_FALSE(archive->Read("a.txt", error).has_value());
    EXPECT_NE(error.find("damaged entry a.txt"), std::string::npos) << error;
}

}  // namespace

namespace {

void Put(std::string& zip, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) zip[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Damage to the directory or to a local header is refused with a reason, never read past the
// bytes; what is refused at opening and what only when the entry is read.
TEST(ZipArchive, DamagedDirectoriesAreRefused) {
    const std::string good = Build({{"a.txt", "hello world hello world"}, {"b.png", "picture"}});
    const size_t end = good.rfind(std::string("PK\x05\x06", 4));
    const size_t central = good.find(std::string("PK\x01\x02", 4));
    const size_t local = good.find(std::string("PK\x03\x04", 4));
    ASSERT_NE(end, std::string::npos);
    ASSERT_NE(central, std::string::npos);
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        bool opens;  // refused only when a.txt is read
    };
    const std::vector<Case> cases{
        {"no end record", [](std::string& z) { z.resize(z.size() - 1); }, false},
        {"comment longer than the bytes", [&](std::string& z) { Put(z, end + 20, 5, 2); }, false},
        {"directory beyond the archive", [&](std::string& z) { Put(z, end + 16, static_cast<uint32_t>(z.size()), 4); }, false},
        {"directory larger than the archive", [&](std::string& z) { Put(z, end + 12, 0xFFFFFFF0u, 4); }, false},
        {"more entries than the directory holds", [&](std::string& z) { Put(z, end + 8, 3, 2), Put(z, end + 10, 3, 2); }, false},
        {"entries on another disk", [&](std::string& z) { Put(z, end + 4, 1, 2); }, false},
        {"zip64 marker", [&](std::string& z) { Put(z, end + 16, 0xFFFFFFFFu, 4); }, false},
        {"directory entry without its signature", [&](std::string& z) { z[central] = 'X'; }, false},
        {"name running past the directory", [&](std::string& z) { Put(z, central + 28, 0xFFFF, 2); }, false},
        {"local header beyond the data", [&](std::string& z) { Put(z, central + 42, static_cast<uint32_t>(central), 4); }, true},
        {"local header without its signature", [&](std::string& z) { z[local] = 'X'; }, true},
        {"local name running into the directory", [&](std::string& z) { Put(z, local + 26, 0xFFFF, 2); }, true},
        {"data running into the directory", [&](std::string& z) { Put(z, central + 20, static_cast<uint32_t>(central), 4); }, true},
        {"encrypted entry", [&](std::string& z) { Put(z, central + 8, 1, 2); }, true},
        {"unknown method", [&](std::string& z) { Put(z, central + 10, 12, 2); }, true},
    };
    for (const Case& c : cases) {
        std::string zip = good;
        c.damage(zip);
        std::string error;
        auto archive = platform::ZipArchive::Open(Buffer(zip), error);
        if (!c.opens) {
            EXPECT_FALSE(archive) << c.what;
            EXPECT_FALSE(error.empty()) << c.what;
            continue;
        }
        ASSERT_TRUE(archive) << c.what << ": " << error;
        EXPECT_FALSE(archive->Read("a.txt", error).has_value()) << c.what;
        EXPECT_NE(error.find("a.txt"), std::string::npos) << c.what << ": " << error;
    }
    // Every cut of the archive is refused or reads nothing wrong.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        std::string error;
        auto archive = platform::ZipArchive::Open(Buffer(good.substr(0, cut)), error);
        if (cut == 0) {
            ASSERT_TRUE(archive);  // the writer's form of no entries
            EXPECT_TRUE(archive->Names().empty());
        } else {
            EXPECT_FALSE(archive) << cut;
        }
    }
}

// A comment after the end record, and a first entry of a name standing for both.
TEST(ZipArchive, CommentsAndRepeatedNames) {
    std::string zip = Build({{"a.txt", "first"}, {"b.txt", "second"}});
    const size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    std::string commented = zip + "a comment PK\x05\x06 that holds a signature";
    Put(commented, end + 20, static_cast<uint32_t>(commented.size() - zip.size()), 2);
    std::string error;
    auto archive = platform::ZipArchive::Open(Buffer(commented), error);
    ASSERT_TRUE(archive) << error;
    EXPECT_EQ(archive->Read("b.txt", error).value_or(""), "second") << error;

    const size_t second = zip.find(std::string("PK\x01\x02", 4), zip.find(std::string("PK\x01\x02", 4)) + 4);
    zip[second + 46] = 'a';  // the second entry's name becomes a.txt
    archive = platform::ZipArchive::Open(Buffer(zip), error);
    ASSERT_TRUE(archive) << error;
    EXPECT_EQ(archive->Names(), (std::vector<std::string>{"a.txt", "a.txt"}));
    EXPECT_EQ(archive->Read("a.txt", error).value_or(""), "first") << error;
}

}  // namespace
