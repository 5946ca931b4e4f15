/*
 * Checks that secrets are stored encrypted under a key file and can be revealed with that same
 * key. Stored text carries the prefix "ENC1:", which separates protected values from ones typed by
 * hand. Each test works in its own folder, which is absent at the start, so the protector has to
 * create both the folder and the key.
 */
#include "settings/secret_protection.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using settings::SecretError;
using settings::SecretProtector;

namespace {

class SecretProtectionTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("esocial-secrets-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()) +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since an old key file would hide a failure
        // to create one.
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_F(SecretProtectionTest, ProtectsUnderAnOwnerOnlyKeyAndRevealsAgain) {
    const SecretProtector protector(folder_ / "chave.bin");
    const std::string stored = protector.protect("s3nh@ do certificado");

    EXPECT_TRUE(stored.starts_with("ENC1:"));
    EXPECT_EQ(stored.find("s3nh"), std::string::npos);
    EXPECT_NE(protector.protect("s3nh@ do certificado"), stored);  // a fresh nonce each time
    EXPECT_EQ(protector.reveal(stored), "s3nh@ do certificado");
    // An empty secret stays empty in both directions, without prefix or encryption.
    EXPECT_EQ(protector.protect(""), "");
    EXPECT_EQ(protector.reveal(""), "");
    // The mask keeps the permission bits, and equality demands exactly owner read and write: one
    // extra bit for group or others fails.
    EXPECT_EQ(fs::status(folder_ / "chave.bin").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SecretProtectionTest, ADamagedValueOrAnotherKeyIsAClearError) {
    const SecretProtector protector(folder_ / "chave.bin");
    const SecretProtector other(folder_ / "outra.bin");
    std::string stored = protector.protect("segredo");

    EXPECT_THROW(other.reveal(stored), SecretError);
    // Cut short, lengthened, undecodable and empty after the prefix: each form must raise the same
    // error type instead of returning some text.
    for (const std::string& damaged : {stored.substr(0, stored.size() - 4), stored + "AAAA",
                                      std::string("ENC1:!!!!"), std::string("ENC1:")}) {
        EXPECT_THROW(protector.reveal(damaged), SecretError) << damaged;
    }
    // Index 10 lies behind the five characters of "ENC1:", so the payload is altered and not the
    // marker. Choosing between A and B guarantees that the character really changes.
    stored[10] = stored[10] == 'A' ? 'B' : 'A';
    EXPECT_THROW(protector.reveal(stored), SecretError);
}

TEST_F(SecretProtectionTest, AValueWrittenByHandIsTakenAsItIs) {
    const SecretProtector protector(folder_ / "chave.bin");
    // Text without the prefix is returned unchanged, which lets a user type a password straight
    // into the settings file.
    EXPECT_EQ(protector.reveal("digitada"), "digitada");
}

}  // namespace
