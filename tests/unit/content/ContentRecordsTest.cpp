/*
 * Checks the two XML records of the content system, the version information and the asset index.
 * Each is written to an exact text, read back, and then tried with input that must be refused.
 * FromXml gives an empty result for a refused document, so callers have to test it before use.
 */
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "content/AssetBundleConfig.h"
#include "content/VersionInfo.h"

namespace {

using namespace content_test;

TEST(VersionInfo, WritesTheDocumentedFormAndReadsItBack) {
    VersionInfo info{true, "", "1.2.3", "http://127.0.0.1:8080/cdn", {{"ui_", "0123456789abcdef0123456789abcdef", 1024}}};
    // Whitespace and attribute order are part of the comparison. The whole text is pinned here, so
    // comparing the XML again after reading covers every written field.
    EXPECT_EQ(info.ToXml(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<VersionInfo Enable=\"true\" DownloadUrl=\"\" Version=\"1.2.3\" HotFixUrl=\"http://127.0.0.1:8080/cdn\">\n"
              "  <Patches Name=\"ui_\" MD5=\"0123456789abcdef0123456789abcdef\" Size=\"1024\" />\n"
              "</VersionInfo>\n");
    auto back = VersionInfo::FromXml(info.ToXml(), "test").value();
    EXPECT_EQ(back.ToXml(), info.ToXml());
}

TEST(VersionInfo, ReadsHandWrittenFilesAndRefusesUnorderableVersions) {
    auto info = VersionInfo::FromXml("<VersionInfo Enable='false' Version='2.0' HotFixUrl='h'>"
                                     "<Patches Name='a' MD5='m' Size='1.5'/><Patches Name='b'/></VersionInfo>",
                                     "test");
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->Enable);
    ASSERT_EQ(info->Patches.size(), 2u);
    EXPECT_FLOAT_EQ(info->Patches[0].Size, 1.5f);
    // The second patch lacks the MD5 and Size attributes; a missing MD5 reads as empty and does
    // not make the record invalid.
    EXPECT_EQ(info->Patches[1].MD5, "");
    LogCapture log;
    // The versions fail for a part that is no number, for having no parts, for an empty part
    // between dots, and for a number too big for 32 bits. The last three texts have a wrong root
    // element or are no XML document.
    for (const char* text : {"<VersionInfo Version='1.x'/>", "<VersionInfo Version=''/>", "<VersionInfo Version='1..2'/>",
                             "<VersionInfo Version='99999999999'/>", "<Other Version='1.0'/>", "not xml", ""})
        EXPECT_FALSE(VersionInfo::FromXml(text, "remote")) << text;
    EXPECT_TRUE(log.HasContaining("cannot read VersionInfo from remote"));
}

TEST(AssetBundleConfig, WritesTheDocumentedFormAndRefusesBadKeys) {
    // The first checksum is above 2147483647 and would not survive a signed 32-bit field. The
    // second entry has no dependencies and is therefore written as a self-closing element.
    AssetBundleConfig config{"1.0.0", {{"Assets/UI/Prefab/GameDialog.prefab", 2999844297u, "ui_", "GameDialog.prefab", {"image_"}},
                                       {"Assets/Game/Csv/Prop.csv", 1u, "csv_Prop", "Prop.csv", {}}}};
    EXPECT_EQ(config.ToXml(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<AssetBundleConfig Version=\"1.0.0\">\n"
              "  <ABList Path=\"Assets/UI/Prefab/GameDialog.prefab\" Crc=\"2999844297\" ABName=\"ui_\" AssetName=\"GameDialog.prefab\">\n"
              "    <ABDependce>image_</ABDependce>\n"
              "  </ABList>\n"
              "  <ABList Path=\"Assets/Game/Csv/Prop.csv\" Crc=\"1\" ABName=\"csv_Prop\" AssetName=\"Prop.csv\" />\n"
              "</AssetBundleConfig>\n");
    auto back = AssetBundleConfig::FromXml(config.ToXml(), "test").value();
    EXPECT_EQ(back.ABList[0].ABDependce, std::vector<std::string>{"image_"});
    EXPECT_EQ(back.ABList[0].Crc, 2999844297u);
    LogCapture log;
    // 4294967296 is 2^32, one more than the largest 32-bit checksum. Trailing letters are refused
    // too: "12a" must not be read as 12. One bad entry rejects the whole index.
    for (const char* crc : {"-1", "4294967296", "12a", ""}) {
        std::string text = std::string("<AssetBundleConfig><ABList Path='p' Crc='") + crc + "' ABName='a' AssetName='p'/></AssetBundleConfig>";
        EXPECT_FALSE(AssetBundleConfig::FromXml(text, "index")) << crc;
    }
}

}  // namespace
